#pragma once
// A paragraph definition: what an element tells the layout engine about the
// paragraph it is about to produce (indents, labels, spacing, fills).
#include <optional>
#include <string>
#include <utility>

namespace tamrin {

struct LineRecord;

// Everything of a paragraph definition but its label texts: plain values,
// so a push sets them all in one assignment.
struct ParaDefFields {
    int firstLineKind = 0;
    int nextLineKind = 0;
    int leftIndent = 0;
    int firstRightIndent = 0;
    int nextRightIndent = 0;
    int startPending = 0;
    int unused6 = 0;
    int labelIndent = 0; // -1 centres each label line
    int labelFill = ' ';
    int numberWidth = 0;
    int titleWidth = 0;
    int titleGap = 0;
    const LineRecord* labelBlock = nullptr; // not owned; used instead of markLabel
    int labelPad = 0;                       // below 0: width of a hanging label column
    int spaceBefore = 0;
    int spaceAfterLabel = 0; // -1: the text continues on the last label line
    int underlineRest = 0;
    int underlineMode = 1; // 0 first label line, 1 every, 2 the last
    int inherited21 = 0;
    int spaceBeforeText = 0;
    int firstTextOffset = 0; // -1 centres; 99 or more counts as 0
    int nextTextOffset = 0;
    int firstLineFill = ' ';
    int nextLineFill = ' ';
    int numberAttr = 112;
    int titleAttr = 112;
    int markAttr = 112;
};

struct ParaDef : ParaDefFields {
    std::optional<std::string> numberLabel;
    std::optional<std::string> titleLabel;
    std::optional<std::string> markLabel;

    // Every field to its default, the kinds, indents and field 21 kept from
    // the enclosing record (which may be this one: read before writing).
    void initCommon(const ParaDef& enclosing)
    {
        ParaDefFields d;
        d.firstLineKind = enclosing.firstLineKind;
        d.nextLineKind = enclosing.nextLineKind;
        d.leftIndent = enclosing.leftIndent;
        d.firstRightIndent = enclosing.firstRightIndent;
        d.nextRightIndent = enclosing.nextRightIndent;
        d.inherited21 = enclosing.inherited21;
        static_cast<ParaDefFields&>(*this) = d;
        numberLabel.reset();
        titleLabel.reset();
        markLabel.reset();
    }
};

} // namespace tamrin
