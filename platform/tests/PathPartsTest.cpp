/*
 * Checks the three ways of cutting a path at its last slash. In every row folderPart and namePart
 * join up to the whole path again, while folderOf gives a usable folder, "." when there is no
 * slash.
 */
#include "platform/PathParts.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

TEST(PathParts, SplitAtTheLastSlash)
{
    struct Case {
        std::string_view path, folderOf, folderPart, name;
    };
    const Case cases[] = {
        {"a.spp", ".", "", "a.spp"},
        {"/a.spp", "/", "/", "a.spp"},
        {"/home/w/a.spp", "/home/w", "/home/w/", "a.spp"},
        {"rel/a", "rel", "rel/", "a"},
        {"/home/w/", "/home/w", "/home/w/", ""},
        {"", ".", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(folderOf(c.path), c.folderOf) << c.path;
        EXPECT_EQ(folderPart(c.path), c.folderPart) << c.path;
        EXPECT_EQ(namePart(c.path), c.name) << c.path;
    }
}

} // namespace
} // namespace tamrin
