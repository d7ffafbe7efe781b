/*
 * Reads a section body into child elements and puts it out in three forms: laid-out lines,
 * word-processor callbacks and SGML. Construction does all the reading: it files references in the
 * section's maps, takes the approval date out of the content and sums the statistics of PARTs and
 * notes. The output methods then work from the finished children, the first two taking number,
 * title and date from the caller.
 */
#include "master/tree/SectCon.h"

#include "master/tree/CalsTable.h"
#include "master/tree/EFText.h"
#include "master/parser/ElementTable.h"
#include "master/layout/LayoutEngine.h"
#include "master/tree/MajorTag.h"
#include "master/parser/SGMLParser.h"
#include "master/layout/SectionTitleBlock.h"
#include "master/tree/TagContent.h"
#include "sectiontext/util/BlankTrim.h"

namespace tamrin {

SectCon::SectCon(SGMLParser& parser, int number, int parentElement, int language, bool fileReferences)
    : Tag(parser, nullptr, false, Plain{}), maps_(language, fileReferences)
{
    number_ = number;
    level_ = sectionLevelOf(parentElement);
    const NumberingRecord numbering;
    readTagsToEnd(true, [&](int n) {
        // A blank date leaves approvalDate_ null. The date is not appended as a child, so
        // writeSectionSGML has to write it itself.
        if (n == el::Aprvldt) {
            Tag date(*parser_, n, nullptr, false);
            const std::string text = std::string(trimBlanks(collectFirstText(date, 0, 0, true)->view()));
            if (!text.empty()) approvalDate_ = std::make_unique<Text>(std::string_view(text));
        } else if (n >= el::General && n <= el::Executio) {
            // The offset from General gives both the paragraph's number and its statistics record:
            // General itself gives 1, which is Part1. The figures are added before the move, after
            // which part is null.
            auto part = makeParagraph(*parser_, n, nullptr, numbering, n - el::General + 1, &maps_);
            addStatisticsTo(area_.records[static_cast<std::size_t>(n - el::General + 1)], *part);
            appendChild(std::move(part));
        } else if (n >= el::SpecNote && n <= el::Infosht) {
            auto note = makeParagraph(*parser_, n, nullptr, numbering, 0, &maps_);
            addStatisticsTo(area_.records[SectionStatisticsArea::Notes], *note);
            appendChild(std::move(note));
        } else if (n == el::Table) {
            // Section-level tables capture their references like paragraphs.
            appendChild(makeTable(*parser_, n, nullptr, &maps_));
        } else {
            createChild(n);
        }
        return true;
    });
    // Summed from the PART and note records, so section-level tables, which have no record, are
    // not counted.
    SectionStatistics& total = area_.records[SectionStatisticsArea::Total];
    for (int r = SectionStatisticsArea::Part1; r <= SectionStatisticsArea::Notes; ++r)
        addBlock(total, area_.records[static_cast<std::size_t>(r)]);
    for (const TagStatistics& s : total.records) {
        area_.standardRefTotal += s.standardRefs;
        area_.sectionRefTotal += s.sectionRefs;
    }
}

void SectCon::outputTo(int language, std::string_view number, std::string_view title, std::string_view date,
                       bool capDate, int style, const OutputCallback& cb)
{
    LayoutEngine& engine = parser_->engine();
    engine.startParagraph(cb);
    if (engine.outputOn()) engine.flushLines(cb, 1);
    // Pushed for the whole section and popped at the end; kinds and indents start from zero
    // whatever the caller had set.
    ParaDef& pd = engine.push();
    pd.firstLineKind = pd.nextLineKind = pd.leftIndent = pd.firstRightIndent = pd.nextRightIndent = 0;

    writeSectionMarker(language, number, cb);
    writeTitleBlock(language, number, title, date, capDate, style, cb, parser_->log());

    bool first = true;
    if (children_) {
        for (TreeChild& child : *children_) {
            if (child.isText()) {
                // Text directly under the section is trimmed in place but not laid out.
                child.text->trim(true, false, true, ' ');
                continue;
            }
            Tag& t = *child.tag;
            const int n = t.tagNumber();
            if (n >= el::General && n <= el::Executio) {
                static_cast<Para&>(t).outputParagraph(first ? 1 : 0, language, cb);
                first = false;
            } else if (n >= el::SpecNote && n <= el::Infosht) {
                // A skipped note leaves first set, so the next PART or note written still counts
                // as the first. Tables do not clear it either.
                if (filteredOut(*parser_, t, ParserRunOptions::SkippedSpecNotes)) continue;
                static_cast<Para&>(t).outputParagraph(first ? 1 : 0, language, cb);
                first = false;
            } else if ((n == el::TextEl || n == el::Table) && t.children()) {
                t.outputTo(language, cb);
            }
        }
    }
    for (int k = 0; k < 2; ++k) {
        engine.startParagraph(cb);
        if (engine.outputOn()) engine.flushLines(cb, 1);
    }
    engine.pop();
}

void SectCon::outputToWordApi(int language, std::string_view number, std::string_view title, std::string_view date,
                              const WordApiCallback& a, const WordApiCallback& b)
{
    // With language 1 and number 01100 the marker is A-LUM01100++; it goes to callback a only.
    const std::string marker = std::string("A-") + (language == 1 ? "LUM" : "RIX") + std::string(number) + "++";
    NumberingRecord style;
    if (a) {
        style.styleKind = 6;
        a(&style, marker.c_str(), 1);
    }
    // The page header is written once, through b only when a is not set.
    const WordApiCallback& head = a ? a : b;
    if (head) {
        const auto paragraph = [&](int kind, const std::string& text) {
            style.styleKind = kind;
            head(&style, text.c_str(), 1);
        };
        paragraph(7, familyTitle(language));
        paragraph(8, std::string(title));
        paragraph(9, "Section   " + std::string(number));
        paragraph(11, "Page  1");
        // Text comparison orders dates written year-month-day: 2012-01-15 is shown as 2010-06-30,
        // 2009-05-01 as it is.
        if (!date.empty()) paragraph(10, std::string(date > "2010-06-30" ? "2010-06-30" : date));
    }
    Tag::outputToWordApi(language, a, b);
    callWordApi(a, b, nullptr, nullptr, 1);
}

// Every child is written, not only the PARTs, notes and tables the layout
// puts out, so a rewritten section loses nothing it held.
void SectCon::writeSectionSGML(SgmlWriter& w) const
{
    w.event(1, number_, {});
    // The date element is written even without a date, and then has no text.
    w.event(1, el::Aprvldt, {});
    if (approvalDate_) w.event(3, 0, approvalDate_->view());
    w.event(2, el::Aprvldt, {});
    w.writeContent(*this);
    w.event(2, number_, {});
}

} // namespace tamrin
