/*
 * Turns the format line at the start of a section text into reading settings, in two steps that
 * can each fail: parsing the line, then applying it to default settings.
 */
#include "sectiontext/lineformat/SectionTextFormat.h"

#include "sectiontext/lineformat/FormatLine.h"
#include "sectiontext/lineformat/FormatSettings.h"
#include "sectiontext/lineformat/SectionFormatKind.h"

namespace tamrin {

SectionTextFormat readSectionFormat(std::string_view sectionText)
{
    SectionTextFormat format;
    FormatLine formatLine;
    if (parseFormatLine(formatLine, sectionText) == 0) {
        // On either failure ok stays false and the layout, language and font members keep their
        // defaults, so callers must test ok first.
        format.error = "the text does not begin with a format line";
        return format;
    }
    FormatSettings settings = FormatSettings::makeDefault();
    if (!formatLineToSettings(settings, formatLine, 0)) {
        format.error = "the format line is marked unusable";
        return format;
    }
    format.ok = true;
    format.formatKind = sectionFormatKind(settings);
    format.language = (settings.flags & FormatSettings::kFrench) ? 1 : 0;
    format.fontName = std::string(settings.fontText());
    format.fontSize = settings.fontSize;
    return format;
}

} // namespace tamrin
