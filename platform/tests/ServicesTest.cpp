/*
 * Checks the replaceable services and the fixed-size text fields. Each service test first asks
 * with nothing installed, then installs a scripted object for a scope, which hands out prepared
 * answers and records what it was asked. The field test needs no service and works on plain
 * arrays.
 */
#include "platform/FixedField.h"
#include "platform/testing/CapturingServices.h"
#include "platform/testing/ScriptedFolderBrowser.h"

#include <gtest/gtest.h>

using namespace tamrin;

TEST(Services, NullServicesAnswerWithTheFirstButtonAndCaptureRestores)
{
    EXPECT_EQ(notifier().show(Severity::Question, "Save?", Buttons::YesNo), Answer::Yes);
    {
        fakes::ScopedCapture capture;
        capture.notifier.answers.push_back(Answer::No);
        EXPECT_EQ(notifier().show(Severity::Question, "Save?", Buttons::YesNo), Answer::No);
        log().write("line");
        // Stops the test here if nothing was recorded, since the next line reads the first entry.
        ASSERT_EQ(capture.notifier.shown.size(), 1u);
        EXPECT_EQ(capture.notifier.shown[0].text, "Save?");
        EXPECT_EQ(capture.log.lines, std::vector<std::string>{"line"});
    }
    EXPECT_EQ(notifier().show(Severity::Warning, "x", Buttons::OkCancel), Answer::Ok);
}

TEST(FixedField, CopiesAreBoundedAndTerminated)
{
    char field[5];
    // Five bytes hold four characters and the ending zero. The result is the number of characters
    // copied, not the length of the source.
    EXPECT_EQ(copyToField(field, "abcdefgh"), 4u);
    EXPECT_EQ(fieldText(field), "abcd");
    EXPECT_EQ(copyToField(field, "ab"), 2u);
    // This byte held "d" after the first copy, so a shorter text must also clear what follows it.
    EXPECT_EQ(field[3], '\0');
    char full[4];
    // A full field uses all four bytes and has no ending zero, so fieldText has to stop at the
    // size of the array.
    EXPECT_EQ(copyToFullField(full, "wxyz!"), 4u);
    EXPECT_EQ(fieldText(full), "wxyz");
}

TEST(DirSelectDialog, AsksTheInstalledChooserAndTrimsTheChosenFolder)
{
    std::string folder = "/start/";
    EXPECT_FALSE(DirSelectDialog(nullptr, "Pick").browse(folder)) << "no chooser installed cancels";
    fakes::ScopedFolderBrowser scripted;
    // The three answers stand for a cancel, a folder with blanks behind it, and nothing but
    // blanks.
    scripted.browser.answers = {std::nullopt, std::string("/chosen/dir  "), std::string("   ")};
    EXPECT_FALSE(DirSelectDialog(nullptr, "Pick").browse(folder));
    EXPECT_EQ(folder, "/start/") << "a cancel leaves the folder alone";
    EXPECT_TRUE(DirSelectDialog(nullptr, "Pick").browse(folder));
    EXPECT_EQ(folder, "/chosen/dir");
    EXPECT_FALSE(DirSelectDialog(nullptr, "Pick").browse(folder)) << "a blank choice is no folder";
    EXPECT_EQ(folder, "/chosen/dir");
    // The call made before the chooser was installed is not among the three.
    ASSERT_EQ(scripted.browser.asked.size(), 3u);
    EXPECT_EQ(scripted.browser.asked[0].prompt, "Pick");
    EXPECT_EQ(scripted.browser.asked[0].start, "/start/");
    // The third question starts from the folder accepted in the second, already trimmed.
    EXPECT_EQ(scripted.browser.asked[2].start, "/chosen/dir");
}
