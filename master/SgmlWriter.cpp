/*
 * Turns an element tree into SGML text by way of a small stream of events. writeElement walks the
 * tree recursively and sends a start tag, text and end tag for each element to event, which does
 * all the writing to out_. The flag afterText_ carries over from one event to the next and decides
 * whether an end tag starts a new line, so events must arrive in document order.
 */
#include "master/SgmlWriter.h"

#include "master/AsciiCase.h"
#include "master/CharacterEntities.h"
#include "master/ElementTable.h"
#include "master/Para.h"

namespace tamrin {

namespace {

bool inlineElement(int n) { return (n >= 49 && n <= 52) || (n >= 57 && n <= 62) || n == 167 || n == 168; }

// Text as SGML: markup characters and bytes with a table row as references.
std::string escaped(std::string_view text)
{
    std::string plain;
    for (char c : text) {
        if (c == '&') plain += "&amp;";
        else if (c == '<') plain += "&lt;";
        else if (c == '>') plain += "&gt;";
        else plain.push_back(c);
    }
    // The markup characters are replaced before this step; the other way round, the ampersand of
    // each new reference would be escaped again.
    return encodeEntities(plain);
}

} // namespace

std::string sgmlTagName(int n)
{
    switch (n) {
    case 32: return "APRVLDT";
    case 35: return "execution";
    case 39: return "SubPara";
    case 40: return "SpecNote";
    case 43: return "snsupport";
    case el::PARENTrf: return {};
    default: break;
    }
    std::string name = asciiLower(elementName(n));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

void SgmlWriter::event(int kind, int element, std::string_view text, const std::string* attributes)
{
    if (kind == 3) {
        std::size_t i = 0;
        // A leading 0xB6 takes back one blank already written: "a " followed by 0xB6 and "b" gives
        // "ab". Other 0xB6 bytes are dropped and 0xB7 becomes a blank.
        if (!text.empty() && static_cast<unsigned char>(text[0]) == 0xB6 && !out_.empty() && out_.back() == ' ')
            out_.pop_back();
        std::string piece;
        for (; i < text.size(); ++i) {
            const auto b = static_cast<unsigned char>(text[i]);
            if (b == 0xB6) continue;
            piece.push_back(b == 0xB7 ? ' ' : text[i]);
        }
        out_ += escaped(piece);
        afterText_ = true;
        return;
    }
    if (kind == 0) {
        afterText_ = false;
        return;
    }
    const std::string name = sgmlTagName(element);
    if (name.empty()) return;
    if (kind == 1) {
        if (!inlineElement(element)) out_ += "\n";
        out_ += "<" + name;
        if (attributes) out_ += *attributes;
        out_ += ">";
        afterText_ = false;
        return;
    }
    // Elements the tag table marks as empty get no end tag, and afterText_ stays as their start
    // tag left it.
    if (lookupTag(name).empty) return;
    if (!afterText_ && !inlineElement(element)) out_ += "\n";
    out_ += "</" + name + ">";
    afterText_ = false;
}

void SgmlWriter::writeElement(const Tag& element)
{
    std::string attributes;
    for (const ElementAttribute& a : element.attributes()) {
        attributes += " " + a.name;
        if (!a.value.empty()) attributes += "=\"" + escaped(a.value) + "\"";
    }
    const int n = element.tagNumber();
    event(1, n, {}, &attributes);
    if (const auto* para = dynamic_cast<const Para*>(&element))
        for (const auto& title : para->titleElements())
            if (title) writeElement(*title);
    if (const BackList* children = element.children()) {
        for (const TreeChild& child : *children) {
            if (child.isText()) {
                event(3, 0, child.text->view());
            } else if (child.tag) {
                writeElement(*child.tag);
                // The break clears afterText_, so the end tag of the enclosing element goes on its
                // own line unless more text follows.
                if (child.tag->tagNumber() == el::TextEl) event(0, 0, {});
            }
        }
    }
    event(2, n, {});
}

} // namespace tamrin
