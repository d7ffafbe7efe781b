#include "store/project/StructuredText.h"

#include "master/parser/CharacterEntities.h"
#include "master/driver/ParseDriver.h"
#include "master/parser/SGMLParser.h"
#include "master/tree/SectCon.h"
#include "platform/AppSingletons.h"
#include "platform/FixedField.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/util/EscapeMarkup.h"
#include "sectiontext/lineformat/StringOps.h"
#include "store/settings/SYSIO.h"

#include <memory>

namespace tamrin {

namespace {

// The parser's own format line in front of its output.
constexpr std::size_t kParserFormatLine = 48;

// The ID value: the number's characters that an ID may hold.
std::string idFromNumber(std::string_view number)
{
    std::string id;
    for (char c : number)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
            id.push_back(c);
    return id;
}

std::string oemTitle(std::string_view ansi) { return escapeMarkup(codePages().ansiToOemText(ansi)); }

// Replaces the content between open and close within the head window; false
// when the markers are not there.
bool replaceDelimited(std::string& text, std::string_view open, std::string_view close, const std::string& content)
{
    std::string found;
    const int at = findDelimitedText(open, text, kSgmlHeadWindow, close, found);
    if (at < 0)
        return false;
    replaceRange(text, at, static_cast<int>(found.size()), content);
    return true;
}

// Replaces the content of inner inside the content of outer.
void replaceNested(std::string& text, std::string_view outer, std::string_view outerClose, std::string_view inner,
                   std::string_view innerClose, const std::string& content)
{
    std::string outerText;
    const int at = findDelimitedText(outer, text, kSgmlHeadWindow, outerClose, outerText);
    if (at < 0)
        return;
    std::string innerText;
    const int in = findDelimitedText(inner, outerText, outerText.size(), innerClose, innerText);
    if (in < 0)
        return;
    replaceRange(text, at + in, static_cast<int>(innerText.size()), content);
}

} // namespace

int patchSgmlHead(std::string& text, const HdrTexts& texts)
{
    const std::size_t before = text.size();
    const std::string_view english = fieldText(texts.sectionTitleEnglish);
    const std::string_view french = fieldText(texts.sectionTitleFrench);
    if (!english.empty())
        replaceNested(text, "<title>", "</title>", "<eng>", "</eng>", oemTitle(english));
    if (!french.empty())
        replaceNested(text, "<title>", "</title>", "<fr>", "</fr>", oemTitle(french));
    const std::string_view number = fieldText(texts.sectionNumber);
    replaceDelimited(text, "<no>", "</no>", escapeMarkup(number));
    replaceDelimited(text, "<sect ID=\"S", "\">", idFromNumber(number));
    replaceDelimited(text, "<APRVLDT>", "</APRVLDT>", escapeMarkup(fieldText(texts.date)));
    return static_cast<int>(text.size()) - static_cast<int>(before);
}

StoreError convertStructuredText(std::string& text, ParserRunOptions& options, int language, bool wantOutput,
                                 int numberFormat)
{
    // One conversion at a time runs on the application's parser; without one
    // (tools, tests) a parser of its own.
    std::unique_ptr<SGMLParser> own;
    SGMLParser* parser = appSingleton<SGMLParser>();
    if (!parser) {
        own = std::make_unique<SGMLParser>();
        parser = own.get();
    }
    parser->setInputBuffer(text.data(), text.size());
    std::string output;
    ProcessRequest request;
    request.language = language == 1 ? 1 : 0;
    request.layoutOption = numberFormat >= 1 && numberFormat <= 3 ? numberFormat : settingsNumberFormat();
    request.output = wantOutput ? &output : nullptr;
    request.runOptions = &options;
    lastStructuredStatistics() = SectionStatisticsArea{};
    request.statistics = &lastStructuredStatistics();
    ProcessReport report;
    request.report = &report;
    // Text the reader could not hold would be missing from the stored section.
    if (processBuffer(*parser, request) == kProcessFailed || report.droppedText > 0)
        return err::ConversionFailed;
    if (!wantOutput)
        return err::Ok;
    // Anything short of a format line and one record is no line text: an
    // empty edit would otherwise replace the real section.
    if (output.size() <= kParserFormatLine)
        return text.empty() ? err::Ok : err::ConversionFailed;
    text.assign(output, kParserFormatLine);
    return err::Ok;
}

SectionStatisticsArea& lastStructuredStatistics()
{
    static SectionStatisticsArea last;
    return last;
}

int settingsNumberFormat()
{
    const SYSIO* settings = appSingleton<SYSIO>();
    if (!settings || !settings->settings.HeaderSectionNumberFormatExpanded)
        return 1;
    return settings->settings.HeaderSectionNumberWidthAdjust ? 3 : 2;
}

} // namespace tamrin
