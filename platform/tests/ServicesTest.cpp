#include "platform/FixedField.h"
#include "platform/testing/CapturingServices.h"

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
        ASSERT_EQ(capture.notifier.shown.size(), 1u);
        EXPECT_EQ(capture.notifier.shown[0].text, "Save?");
        EXPECT_EQ(capture.log.lines, std::vector<std::string>{"line"});
    }
    EXPECT_EQ(notifier().show(Severity::Warning, "x", Buttons::OkCancel), Answer::Ok);
}

TEST(FixedField, CopiesAreBoundedAndTerminated)
{
    char field[5];
    EXPECT_EQ(copyToField(field, "abcdefgh"), 4u);
    EXPECT_EQ(fieldText(field), "abcd");
    EXPECT_EQ(copyToField(field, "ab"), 2u);
    EXPECT_EQ(field[3], '\0');
    char full[4];
    EXPECT_EQ(copyToFullField(full, "wxyz!"), 4u);
    EXPECT_EQ(fieldText(full), "wxyz");
}
