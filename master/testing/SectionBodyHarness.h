#pragma once
// Reads a master into an element tree and lays the section bodies out, for
// tests and the developer tool: the least of a parse driver that the element
// tree needs to be exercised end to end. Top-level section content (sectcon)
// holds PARTs and spec notes; headers are read whole; every other top-level
// tag is passed over so its content arrives as further tags.
#include "master/parser/ElementTable.h"
#include "master/tree/Para.h"
#include "master/parser/SGMLParser.h"
#include "master/testing/LineCapture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin::testing {

class SectionBody : public Tag {
public:
    explicit SectionBody(SGMLParser& p) : Tag(p, nullptr, false, Plain{})
    {
        number_ = el::Sectcon;
        const NumberingRecord top;
        int start = 1;
        int n = 0;
        while (p.nextTag(start, n)) {
            flushPendingText();
            if (start) {
                NestingGuard guard(p);
                if (guard.ok) {
                    if (n >= el::General && n <= el::Executio)
                        appendChild(makeParagraph(p, n, nullptr, top, n - el::General + 1));
                    else if (n >= el::SpecNote && n <= el::Infosht)
                        appendChild(makeParagraph(p, n, nullptr, top, 0));
                    else
                        createChild(n);
                }
            }
            p.clearPending();
            if (!start) break;
        }
        dropEmptyChildren();
    }
    std::string_view className() const override { return "SectCon"; }
    void outputTo(int language, const OutputCallback& cb) override
    {
        LayoutEngine& engine = parser().engine();
        engine.closeParagraph(cb);
        if (!children()) return;
        for (TreeChild& c : *children()) {
            if (!c.tag) continue;
            if (c.tag->tagFamily() == 5)
                static_cast<Para&>(*c.tag).outputParagraph(1, language, cb);
            else
                c.tag->outputTo(language, cb);
        }
        engine.closeParagraph(cb);
    }
};

class DocumentRoot : public Tag {
public:
    explicit DocumentRoot(SGMLParser& p) : Tag(p, nullptr, false, Plain{})
    {
        int start = 1;
        int n = 0;
        while (p.nextTag(start, n)) {
            p.pendingText().clear();
            if (start && n == el::Sectcon)
                appendChild(std::make_unique<SectionBody>(p));
            else if (start && n == el::Header)
                appendChild(std::make_unique<Tag>(p, n, this, false));
            if (!p.tagPushedBack()) p.pool().reset();
            p.clearPending();
        }
    }
    std::string_view className() const override { return "Document"; }
    void outputTo(int language, const OutputCallback& cb) override
    {
        if (!children()) return;
        for (TreeChild& c : *children())
            if (c.tag && c.tag->tagNumber() == el::Sectcon) c.tag->outputTo(language, cb);
    }
};

// Reads sgml with parser (reset first) into a tree.
inline std::unique_ptr<DocumentRoot> readDocument(SGMLParser& parser, std::string_view sgml)
{
    parser.setInputBuffer(sgml.data(), sgml.size());
    if (!parser.startInput()) return nullptr;
    auto root = std::make_unique<DocumentRoot>(parser);
    parser.closeInputs();
    return root;
}

// Converts sgml to laid-out lines in one run of parser.
inline std::vector<CapturedLine> convertLines(SGMLParser& parser, std::string_view sgml, int language)
{
    LineCapture capture;
    capture.queryAnswer = 'r';
    auto root = readDocument(parser, sgml);
    if (root) {
        const OutputCallback cb = capture.callback();
        root->outputTo(language, cb);
        parser.engine().closeParagraph(cb);
    }
    return capture.lines;
}

// Lines as golden text: "|" and each line's characters; below a line that
// holds underlined or emphasised cells, "@" and a mark per cell ('_'
// underline, '*' a term, '+' a list term).
inline std::string goldenText(const std::vector<CapturedLine>& lines)
{
    std::string s;
    for (const CapturedLine& l : lines) {
        s += "|" + l.text + "\n";
        std::string marks;
        for (char a : l.attrs) {
            const auto u = static_cast<unsigned char>(a);
            marks.push_back((u & 0x80) ? '_' : u == 0x30 ? '*' : u == 0x50 ? '+' : ' ');
        }
        while (!marks.empty() && marks.back() == ' ') marks.pop_back();
        if (!marks.empty()) s += "@" + marks + "\n";
    }
    return s;
}

} // namespace tamrin::testing
