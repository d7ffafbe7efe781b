/*
 * Lists a one-section project image as text and checks the listing together with the returned
 * error. The image is built in a memory slot and dumped whole, then dumped again with its text
 * record cut, its group block damaged and its header cut short. The damage moves from the last
 * record towards the first, so what one step leaves behind cannot hide the next.
 */
#include "store/project/ProjectDump.h"
#include "store/testing/SampleProject.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tamrin {
namespace {

TEST(ProjectDump, ListsEveryRecordAndFailsOnAnyRecordThatCannotBeRead)
{
    RixPIO store;
    testing::occupyMemorySlot(store, 1);
    testing::addSampleSection(store, 1, "09910", "Peinture \x82", "text", "PAINT.SPD");
    auto bytes = testing::imageOf(store, 1);

    std::ostringstream listing;
    EXPECT_EQ(dumpProjectFile(std::make_unique<MemoryProjectFile>(bytes), listing), err::Ok);
    const std::string text = listing.str();
    for (const char* expected :
         {"header: version 2", "event record at 672: 0 entries", "group 1 at 1648: 1 records, next +0",
          "section 0x0 group 1 item 1: kind 0 source 5 level 4 number \"09910\" title \"Peinture \\x82\"",
          "text at 34800: name \"PAINT.SPD\" 4 bytes, format line none"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    // A section text that cannot be read fails the dump, though the listing
    // still names every record.
    auto cut = bytes;
    // The text record begins at 34800, so two bytes of it are left and everything before it stays
    // whole.
    cut.resize(34802);
    std::ostringstream cutListing;
    EXPECT_NE(dumpProjectFile(std::make_unique<MemoryProjectFile>(cut), cutListing), err::Ok);
    EXPECT_NE(cutListing.str().find("text at 34800: error="), std::string::npos) << cutListing.str();

    // The count word is at 22 in the block, and 65 is one more than the 64 records a block holds.
    bytes[1648 + 22] = 65;
    std::ostringstream damaged;
    EXPECT_EQ(dumpProjectFile(std::make_unique<MemoryProjectFile>(bytes), damaged), err::NotProjectFile);
    EXPECT_NE(damaged.str().find("group chain: error=-31"), std::string::npos) << damaged.str();

    // The header alone takes 672 bytes, so the dump stops there and never reaches the count
    // damaged above.
    bytes.resize(100);
    std::ostringstream tooShort;
    EXPECT_EQ(dumpProjectFile(std::make_unique<MemoryProjectFile>(bytes), tooShort), err::ShortRead);
    EXPECT_NE(tooShort.str().find("header: error=-54"), std::string::npos);
}

} // namespace
} // namespace tamrin
