// The quick looks a find takes before building and searching, against the
// search itself on the same input: a section the look rules out must give no
// hit, and a record text ruled out no match. The record text as the search
// compares it must map every byte as a byte-by-byte walk does, and a search
// of the record's own bytes must find what the search of that text finds,
// hit by hit. The first byte picks the find
// options, the second how many of the following bytes are the find text; the
// rest is the section text.
#include "platform/FixedField.h"
#include "sectiontext/meta/CompileMetaDataStrings.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/meta/TextMatch.h"
#include "sectiontext/testing/PlainComparedText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > (1u << 20)) return 0;
    const unsigned options = data[0];
    const std::size_t searchLength = std::min<std::size_t>(data[1] % 32, size - 2);
    const std::string search(reinterpret_cast<const char*>(data) + 2, searchLength);
    const std::string text(reinterpret_cast<const char*>(data) + 2 + searchLength, size - 2 - searchLength);

    tamrin::FindTextSettings settings;
    tamrin::copyToField(settings.findText, search);
    settings.matchCase = options & 1 ? 2 : 1;
    settings.matchSpace = options & 2 ? 2 : 1;
    settings.wholeWords = options & 4 ? 2 : 1;

    // The text as one record, with and without broken words joined.
    tamrin::TextMatch tm;
    tamrin::initTextMatch(tm);
    const std::string searched(tamrin::fieldText(settings.findText));
    tm.searchText = searched.c_str();
    tm.ignoreCase = settings.matchCase;
    tm.mode = options & 8 ? 2 : 1;
    const tamrin::TextMatchFilter filter(tm);
    for (const bool withMarks : {false, true}) {
        if (text.size() <= 1024 && !tamrin::testing::preparedMismatch(text, withMarks, options & 16).empty())
            std::abort();
        if (text.size() <= 4096 && !tamrin::testing::rawSearchMismatch(text, withMarks, tm).empty()) std::abort();
        if (filter.mayMatch(text, withMarks)) continue;
        int end = 0;
        if (tamrin::findTextMatch(text, 1, end, tm, withMarks)) std::abort();
    }

    // The text as a section.
    if (tamrin::CompileMetaDataStrings::sectionMayHold(text, settings)) return 0;
    const auto list = tamrin::buildSectionMetaList(text);
    if (!list) return 0;
    tamrin::CListTxStrElement hits;
    tamrin::CompileMetaDataStrings find(*list, &hits, nullptr, settings);
    find.exportToList(0, 1);
    if (hits.size() != 0) std::abort();
    return 0;
}
