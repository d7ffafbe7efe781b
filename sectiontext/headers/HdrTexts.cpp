/*
 * Fills and empties the texts of one section header. Each setter copies its text through
 * copyToField into a fixed array, and those other than the project name's also raise a bit in
 * setBits. Clearing zeroes the arrays and setBits together.
 */
#include "sectiontext/headers/HdrTexts.h"

#include "platform/FixedField.h"

namespace tamrin {

// Leaves language as it was.
void HdrTexts::clear()
{
    words = {0, 0, 1, 0, 0};
    reserved = 0;
    clearTexts();
}

void HdrTexts::clearTexts()
{
    setBits = 0;
    for (auto* field : {&projectNameEnglish, &projectNameFrench})
        field->fill(0);
    for (auto* field : {&sectionTitleEnglish, &sectionTitleFrench, &secondProjectLine})
        field->fill(0);
    sectionNumber.fill(0);
    pageText.fill(0);
    date.fill(0);
}

void HdrTexts::setProjectName(std::string_view text, bool french)
{
    copyToField(french ? projectNameFrench : projectNameEnglish, text);
}

void HdrTexts::setSectionTitle(std::string_view text)
{
    // The language held at the moment of the call picks the field, so language must be set before
    // the title.
    copyToField(language == 1 ? sectionTitleFrench : sectionTitleEnglish, text);
    setBits |= SectionTitleSet;
}

void HdrTexts::setSecondProjectLine(std::string_view text)
{
    copyToField(secondProjectLine, text);
    setBits |= SecondProjectLineSet;
}

void HdrTexts::setSectionNumber(std::string_view text)
{
    copyToField(sectionNumber, text);
    setBits |= SectionNumberSet;
}

void HdrTexts::setPageText(std::string_view text)
{
    copyToField(pageText, text);
    setBits |= PageTextSet;
}

void HdrTexts::setDateText(std::string_view text)
{
    copyToField(date, text);
    setBits |= DateSet;
}

} // namespace tamrin
