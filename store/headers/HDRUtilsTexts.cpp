// Header texts handed to the engine by a caller instead of read from a file.
#include "store/headers/HDRUtils.h"

namespace tamrin {

void HDRUtils::setHeaderTexts(std::string_view projectName, std::string_view title, std::string_view number,
                              std::string_view pageText, std::string_view dateText, const std::string_view* second,
                              int first, int secondWord, int textLanguage, int third)
{
    texts.language = textLanguage == 1 ? 1 : 0;
    texts.setProjectName(projectName, texts.language == 1);
    texts.setBits |= HdrTexts::ProjectNameSet;
    if (second)
        texts.setSecondProjectLine(*second);
    texts.setSectionTitle(title);
    texts.setSectionNumber(number);
    texts.setPageText(pageText);
    texts.setDateText(dateText);
    givenWords = {first, secondWord, third};
    textsGiven = true;
}

} // namespace tamrin
