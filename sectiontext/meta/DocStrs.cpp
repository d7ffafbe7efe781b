/*
 * Splits an element's output lines into a number and a running text as they are noted, one line at
 * a time. The type derived from the element code picks the rule, and firstLineDone tells the line
 * that carries the number from those that continue it. Lines must therefore be noted in output
 * order, with restart called before the object serves another element.
 */
#include "sectiontext/meta/DocStrs.h"

#include "platform/FixedField.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/util/ExportStrings.h"

#include <algorithm>
#include <iterator>

namespace tamrin {

DocStrs::DocStrs(int elementCode_, unsigned char french_)
    : type(metaTypeOf(elementCode_)), french(french_), elementCode(elementCode_)
{
    // Most elements take a few lines: room for them at once, not by doubling.
    lines.reserve(4, 320);
}

void DocStrs::restart(int elementCode_, unsigned char french_)
{
    lines.clear();
    lastAdded = npos;
    type = metaTypeOf(elementCode_);
    french = french_;
    elementCode = elementCode_;
    contentClass = 0;
    std::fill(std::begin(elementNumber), std::end(elementNumber), '\0');
    bodyText.clear();
    firstLineDone = 0;
}

std::string_view DocStrs::number() const { return fieldText(elementNumber); }

void DocStrs::appendContinuation(std::string_view line)
{
    bodyText += ' ';
    bodyText += trimLeadingBlanks(line);
}

void DocStrs::noteNumberedLine(std::string_view line, bool skipLeadingTag)
{
    // Only the first line can hold the number; later ones join the text with one blank between.
    if (firstLineDone) {
        appendContinuation(line);
        return;
    }
    if (skipLeadingTag && !line.empty() && line[0] == '<') {
        const std::size_t close = line.find('>');
        // With "<b>1.2 Title" the tag goes to bodyText and 1.2 becomes the number. A tag that
        // never closes takes the whole line.
        const std::size_t tagEnd = close == std::string_view::npos ? line.size() : close + 1;
        bodyText.append(line.substr(0, tagEnd));
        line.remove_prefix(tagEnd);
    }
    std::string word;
    const std::size_t rest = firstWordSkipBlanks(word, line);
    copyToField(elementNumber, word);
    bodyText.append(line.substr(rest));
}

void DocStrs::noteLine(std::string_view line)
{
    switch (type) {
    case MetaCSCTtl:
    case MetaRixTtl:
        noteNumberedLine(line, true);
        break;
    case MetaPara:
        noteNumberedLine(line, false);
        break;
    case MetaPart:
        // Only a PART's first line is noted, and its text keeps the number.
        if (!firstLineDone) {
            std::string number;
            extractPartNumber(number, line, french != 0, false, false);
            copyToField(elementNumber, number);
            bodyText.assign(line);
        }
        break;
    case MetaSpecNote:
        if (firstLineDone) {
            appendContinuation(line);
        } else {
            copyToField(elementNumber, "SPEC NOTE");
            bodyText.append(trimLeadingBlanks(line));
        }
        break;
    default:
        break;
    }
    firstLineDone = 1;
}

} // namespace tamrin
