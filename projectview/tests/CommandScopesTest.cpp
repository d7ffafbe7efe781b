// The enabling and text rules of the project-wide commands' language variants.
#include "projectview/operations/CommandScopes.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

TEST(CommandScopes, StructuredOnlyProject)
{
    const ProjectLanguages so{0, 0, 5};
    for (int id : {32895, 32896, 32897, 32898, 32902, 32903})
        EXPECT_TRUE(commandScopeState(id, so, 0, false, false).enabled) << id;
    const CommandState findBoth = commandScopeState(32909, so, 0, false, false);
    EXPECT_FALSE(findBoth.enabled);
    EXPECT_EQ(findBoth.text, "Entire Project");
    EXPECT_TRUE(commandScopeState(32909, so, 2, false, false).enabled);
    EXPECT_EQ(commandScopeState(32909, so, 2, false, false).text, "Selected Sections");
    EXPECT_FALSE(commandScopeState(32913, so, 0, false, false).enabled);
    EXPECT_FALSE(commandScopeState(32914, so, 0, false, false).enabled);
    EXPECT_FALSE(commandScopeState(32780, so, 0, false, false).enabled);
}

TEST(CommandScopes, EnglishOnlyProject)
{
    const ProjectLanguages en{4, 0, 0};
    for (int id : {32895, 32896, 32897, 32898, 32902, 32903, 32905, 32906, 32910, 32911, 32913, 32914})
        EXPECT_FALSE(commandScopeState(id, en, 0, false, false).enabled) << id;
    const CommandState findCurrent = commandScopeState(32910, en, 3, false, false);
    EXPECT_TRUE(findCurrent.enabled);
    EXPECT_EQ(findCurrent.text, "Selected Sections");
    EXPECT_EQ(commandScopeState(32911, en, 0, false, false).text, "French Sections");
    EXPECT_EQ(commandScopeState(32911, en, 0, true, true).text, "Sections anglais");
    EXPECT_TRUE(commandScopeState(32904, en, 0, false, false).enabled);
}

TEST(CommandScopes, LanguagesOfTheVariants)
{
    EXPECT_EQ(currentLanguage(false), kEnglishOnly);
    EXPECT_EQ(otherLanguage(false), kFrenchOnly);
    EXPECT_EQ(currentLanguage(true), kFrenchOnly);
    const ProjectLanguages both{2, 3, 1};
    EXPECT_TRUE(commandScopeState(32896, both, 0, false, false).enabled);
    EXPECT_EQ(commandScopeState(32902, both, 0, false, false).text, "English Standards");
    EXPECT_EQ(commandScopeState(32903, both, 0, false, false).text, "French Standards");
}

} // namespace
} // namespace tamrin
