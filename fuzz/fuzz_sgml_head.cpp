// The head patch of a template section over hostile SGML and header texts:
// the texts' first line gives the titles, number and date, the rest is the SGML.
#include "platform/FixedField.h"
#include "store/project/StructuredText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tamrin;
    std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::size_t eol = in.find('\n');
    const std::string fields(eol == std::string_view::npos ? std::string_view("") : in.substr(0, eol));
    std::string text(eol == std::string_view::npos ? in : in.substr(eol + 1));

    HdrTexts texts;
    std::string_view rest = fields;
    auto next = [&rest]() {
        const std::size_t bar = rest.find('|');
        const std::string_view part = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? rest.substr(rest.size()) : rest.substr(bar + 1);
        return part;
    };
    copyToField(texts.sectionTitleEnglish, next());
    copyToField(texts.sectionTitleFrench, next());
    copyToField(texts.sectionNumber, next());
    copyToField(texts.date, next());

    const std::size_t before = text.size();
    const int growth = patchSgmlHead(text, texts);
    if (static_cast<long>(text.size()) - static_cast<long>(before) != growth)
        std::abort();
    return 0;
}
