// The find's light reading of a section against the meta list on the same
// input: every record's type, level, number, bytes and text, the paragraph
// path at each, and the walk's PART, path and title at every hit of a search.
// The first byte picks the PARTs searched, the second the kinds, the third
// the find text (one of a few); the rest is the section text.
#include "platform/FixedField.h"
#include "sectiontext/testing/FindRecordCompare.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || size > (1u << 20)) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
    const std::string records = tamrin::testing::findRecordsDifference(text);
    if (!records.empty()) {
        std::fprintf(stderr, "records: %s\n", records.c_str());
        std::abort();
    }
    static const char* const words[] = {"e", "the", "les", "a", "PART", "1.1"};
    tamrin::FindTextSettings settings;
    tamrin::copyToField(settings.findText, words[data[2] % 6]);
    settings.matchCase = data[2] & 8 ? 2 : 1;
    settings.partMask = data[0] & 15;
    settings.kindMask = data[1];
    const std::string walk = tamrin::testing::findWalkDifference(text, settings);
    if (!walk.empty()) {
        std::fprintf(stderr, "walk: %s\n", walk.c_str());
        std::abort();
    }
    return 0;
}
