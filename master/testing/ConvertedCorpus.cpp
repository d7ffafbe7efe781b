/*
 * Builds test sections by converting one generated master in languages 0 and 1 and pairing each
 * converted text with the master element at the same position. The output and the SGML are split
 * separately, so both splits must yield the sections in the same order. A failed conversion adds
 * no items for its language.
 */
#include "master/testing/ConvertedCorpus.h"

#include "master/driver/ParseDriver.h"
#include "master/parser/SGMLParser.h"
#include "master/testing/GeneratedMaster.h"

namespace tamrin::testing {

std::vector<std::string> splitSectionTexts(const std::string& lineText)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at + 1 < lineText.size();) {
        // A section starts at a line whose first two bytes are 0 and 3; anything before the first
        // such line is dropped.
        if (lineText[at] == '\0' && lineText[at + 1] == '\x03') starts.push_back(at);
        const std::size_t end = lineText.find('\n', at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < starts.size(); ++k)
        texts.push_back(lineText.substr(starts[k], (k + 1 < starts.size() ? starts[k + 1] : lineText.size()) - starts[k]));
    return texts;
}

std::vector<std::string> masterSectionElements(const std::string& sgml)
{
    std::vector<std::string> sections;
    for (std::size_t at = sgml.find("<sect"); at != std::string::npos; at = sgml.find("<sect", at + 1)) {
        // The trailing blank keeps out longer names such as sectcon.
        if (sgml.compare(at, 6, "<sect ") != 0 && sgml.compare(at, 8, "<sectl2 ") != 0) continue;
        // The piece stops before the end tag; without one, end is npos and substr takes the rest
        // of the text.
        const std::size_t end = sgml.find("</sectcon>", at);
        sections.push_back(sgml.substr(at, end - at));
    }
    return sections;
}

std::string convertedMaster(const std::string& sgml, int language)
{
    SGMLParser parser;
    parser.setInputBuffer(sgml.data(), sgml.size());
    std::string out;
    ProcessReport report;
    ProcessRequest request;
    request.language = language;
    request.output = &out;
    request.report = &report;
    if (processBuffer(parser, request) != 0 || !report.complete()) return {};
    return out;
}

std::vector<ConvertedSection> convertedCorpus(int sections, std::uint32_t seed)
{
    const std::string sgml = generatedMaster(sections, seed);
    const std::vector<std::string> elements = masterSectionElements(sgml);
    std::vector<ConvertedSection> corpus;
    for (int language : {0, 1}) {
        const std::vector<std::string> texts = splitSectionTexts(convertedMaster(sgml, language));
        // A text beyond the last element is paired with an empty string.
        for (std::size_t k = 0; k < texts.size(); ++k)
            corpus.push_back({texts[k], language, k < elements.size() ? elements[k] : std::string()});
    }
    return corpus;
}

} // namespace tamrin::testing
