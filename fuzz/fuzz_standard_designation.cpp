// Standard designations on hostile input: finding, matching, measuring,
// formatting and splitting must stay inside the text in both modes, and the
// prefix search by capital pairs must find what the search by capitals finds.
#include "sectiontext/standards/StandardDesignation.h"
#include "sectiontext/standards/StandardFinder.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tamrin;
    if (size == 0) return 0;
    const std::uint32_t rawCode = data[0] | (size > 1 ? data[1] << 8 : 0);
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (DesignationMode mode : {DesignationMode::PlainText, DesignationMode::LineFormat}) {
        std::size_t from = 0;
        while (from < text.size()) {
            char delimiter = 0;
            const std::size_t at = findStandardPrefix(text, from, text.size(), from == 0, &delimiter, mode);
            // The pair scan stops where the scan by every capital stops, also short of the end.
            char plainDelimiter = 0;
            if (findStandardPrefixByCapital(text, from, text.size(), from == 0, &plainDelimiter, mode) != at ||
                plainDelimiter != delimiter)
                __builtin_trap();
            const std::size_t limit = from + rawCode % 97;
            if (findStandardPrefix(text, from, limit, false, nullptr, mode) !=
                findStandardPrefixByCapital(text, from, limit, false, nullptr, mode))
                __builtin_trap();
            if (at >= text.size()) break;
            StandardOrgCode code;
            if (matchStandardPrefix(code, text, at, mode)) {
                int length = measureStandardDesignation(code, text, at, text.size(), mode);
                trimDesignationEnd(text, at, length);
                if (length < 0 || length > kMaxMeasuredDesignation) __builtin_trap();
                std::string formatted;
                const int n = formatStandardNumber(formatted, std::string_view(text).substr(at, static_cast<std::size_t>(length)), code);
                if (formatted.size() > static_cast<std::size_t>(kMaxFormattedLength) || n > kMaxFormattedLength + 1) __builtin_trap();
                std::string rest = text.substr(at + StandardsOrgTable::prefixForm(code).size(),
                                               static_cast<std::size_t>(length) - std::min<std::size_t>(static_cast<std::size_t>(length), StandardsOrgTable::prefixForm(code).size()));
                StandardDesignationParts parts;
                parseStandardDesignation(rest, code, parts);
                if (parts.numberLength < 0 || static_cast<std::size_t>(parts.numberLength) > rest.size()) __builtin_trap();
                parts.firstAlternative(rest);
                parts.secondAlternative(rest);
            }
            from = at + 1;
        }
    }
    // Any code, including ones outside the table, on the raw text.
    std::string formatted;
    formatStandardNumber(formatted, std::string_view(text).substr(0, std::min<std::size_t>(text.size(), 84)), StandardOrgCode{rawCode});
    std::string copy = text.substr(2 < size ? 2 : size);
    StandardDesignationParts parts;
    parseStandardDesignation(copy, StandardOrgCode{rawCode}, parts, 8);
    if (parts.numberLength < 0 || static_cast<std::size_t>(parts.numberLength) > copy.size()) __builtin_trap();
    return 0;
}
