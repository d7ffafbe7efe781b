// The enabling and text rules of the project-wide commands' language variants.
#include "platform/CommandIds.h"
#include "projectview/operations/CommandScopes.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

// Passes commandScopeState a command id, a project's language counts, a number of selected
// sections and two language flags, and checks the enabled state and text it returns. The first two
// tests take a project with one kind of section and go through the command variants; the last has
// all three kinds and also checks which language the current and other variants stand for. No
// fixture is needed, as all the input is in the arguments.
TEST(CommandScopes, StructuredOnlyProject)
{
    const ProjectLanguages so{0, 0, 5};
    for (int id : {cmdid::ContentsCurrent, cmdid::ContentsOther, cmdid::RelatedCurrent, cmdid::RelatedOther,
                   cmdid::StandardsCurrent, cmdid::StandardsOther})
        EXPECT_TRUE(commandScopeState(id, so, 0, false, false).enabled) << id;
    // With nothing selected the command still gets a text although it is disabled, so text and
    // enabling are checked apart. Two selected sections change both: the text becomes "Selected
    // Sections" and the command is enabled.
    const CommandState findBoth = commandScopeState(cmdid::FindSelectedBoth, so, 0, false, false);
    EXPECT_FALSE(findBoth.enabled);
    EXPECT_EQ(findBoth.text, "Entire Project");
    EXPECT_TRUE(commandScopeState(cmdid::FindSelectedBoth, so, 2, false, false).enabled);
    EXPECT_EQ(commandScopeState(cmdid::FindSelectedBoth, so, 2, false, false).text, "Selected Sections");
    EXPECT_FALSE(commandScopeState(cmdid::ReplaceProjectCurrent, so, 0, false, false).enabled);
    EXPECT_FALSE(commandScopeState(cmdid::ReplaceProjectOther, so, 0, false, false).enabled);
    EXPECT_FALSE(commandScopeState(cmdid::ContentsBoth, so, 0, false, false).enabled);
}

TEST(CommandScopes, EnglishOnlyProject)
{
    const ProjectLanguages en{4, 0, 0};
    for (int id : {cmdid::ContentsCurrent, cmdid::ContentsOther, cmdid::RelatedCurrent, cmdid::RelatedOther,
                   cmdid::StandardsCurrent, cmdid::StandardsOther, cmdid::UppercaseCurrent, cmdid::UppercaseOther,
                   cmdid::FindSelectedCurrent, cmdid::FindSelectedOther, cmdid::ReplaceProjectCurrent,
                   cmdid::ReplaceProjectOther})
        EXPECT_FALSE(commandScopeState(id, en, 0, false, false).enabled) << id;
    // The loop above found this same command disabled with 0 sections selected. Here only the
    // count changes, to 3, so it is the selection that enables it.
    const CommandState findCurrent = commandScopeState(cmdid::FindSelectedCurrent, en, 3, false, false);
    EXPECT_TRUE(findCurrent.enabled);
    EXPECT_EQ(findCurrent.text, "Selected Sections");
    EXPECT_EQ(commandScopeState(cmdid::FindSelectedOther, en, 0, false, false).text, "French Sections");
    // With both flags true the other language is English and the wording French, so the same
    // project and command give "Sections anglais" instead of "French Sections".
    EXPECT_EQ(commandScopeState(cmdid::FindSelectedOther, en, 0, true, true).text, "Sections anglais");
    EXPECT_TRUE(commandScopeState(cmdid::UppercaseBoth, en, 0, false, false).enabled);
}

TEST(CommandScopes, LanguagesOfTheVariants)
{
    EXPECT_EQ(currentLanguage(false), kEnglishOnly);
    EXPECT_EQ(otherLanguage(false), kFrenchOnly);
    EXPECT_EQ(currentLanguage(true), kFrenchOnly);
    const ProjectLanguages both{2, 3, 1};
    EXPECT_TRUE(commandScopeState(cmdid::ContentsOther, both, 0, false, false).enabled);
    EXPECT_EQ(commandScopeState(cmdid::StandardsCurrent, both, 0, false, false).text, "English Standards");
    EXPECT_EQ(commandScopeState(cmdid::StandardsOther, both, 0, false, false).text, "French Standards");
}

} // namespace
} // namespace tamrin
