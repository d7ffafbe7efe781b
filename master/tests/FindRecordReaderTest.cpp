// The find's light reading of a section, against the meta list on what the
// program reads most: sections converted from a generated master, in both
// languages, and the sample sections of every format the fuzz seeds hold.
#include "master/testing/ConvertedCorpus.h"
#include "platform/FixedField.h"
#include "sectiontext/testing/FindRecordCompare.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tamrin {
namespace {

const std::vector<testing::ConvertedSection>& corpus()
{
    static const std::vector<testing::ConvertedSection> c = testing::convertedCorpus(160, 35);
    return c;
}

// Sections of the other formats and odd kinds, kept as fuzz seeds.
std::vector<std::string> sampleSections()
{
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(TAMRIN_SOURCE_DIR "/fuzz/seeds/fuzz_rixparser")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        texts.push_back(bytes.str());
    }
    return texts;
}

TEST(FindRecordReader, ReadsEveryRecordAsTheMetaListDoes)
{
    for (std::size_t k = 0; k < corpus().size(); ++k)
        ASSERT_EQ(testing::findRecordsDifference(corpus()[k].text), "") << "section " << k;
    const std::vector<std::string> samples = sampleSections();
    ASSERT_GE(samples.size(), 5u);
    for (const std::string& text : samples) ASSERT_EQ(testing::findRecordsDifference(text), "") << text.substr(0, 60);
}

// The walk's PART, path and title at each hit are those the search files,
// under each PART and kind selection; a search for a single letter hits
// every record the walk says is searched and holds it.
TEST(FindRecordReader, WalkStandsWhereTheSearchFilesEveryHit)
{
    struct Selection {
        std::uint16_t partMask, kindMask;
    };
    const Selection selections[] = {{15, 255}, {1, 255}, {5, 255}, {10, 6}, {15, 16}, {12, 9}};
    const std::vector<std::string> samples = sampleSections();
    for (const Selection& sel : selections) {
        for (const char* word : {"e", "the", "les"}) {
            FindTextSettings settings;
            copyToField(settings.findText, word);
            settings.partMask = sel.partMask;
            settings.kindMask = sel.kindMask;
            for (std::size_t k = 0; k < corpus().size(); ++k)
                ASSERT_EQ(testing::findWalkDifference(corpus()[k].text, settings), "")
                    << "section " << k << " '" << word << "' parts " << sel.partMask << " kinds " << sel.kindMask;
            for (const std::string& text : samples)
                ASSERT_EQ(testing::findWalkDifference(text, settings), "") << text.substr(0, 60);
        }
    }
}

} // namespace
} // namespace tamrin
