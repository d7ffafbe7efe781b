#include "store/project/SectionNumber.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

TEST(SectionNumber, FormatsByLength)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"051200", "05 12 00"},
        {"05120002", "05 12 00.02"},
        {"05 12 00", "05 12 00"},   // eight characters with a blank third one stay
        {"051200.02", "05 12 00.02"}, // the text's own separator is skipped
        {"0512000203", "05 12 00.02.03"},
        {"05120", "05120"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatSectionNumber(c.in), c.out) << c.in;
}

TEST(SectionNumber, DivisionKeys)
{
    const struct {
        const char* number;
        int key;
    } cases[] = {
        {"C1234", 51}, {"Z0001", 56}, {"A0000", 49}, {"09100", 9},
        {"040000", 4}, {"051200", 5}, {"551200", 58}, // six digits must start with 0-4
        {"H1234", 58}, {"C12X4", 58}, {"0412", 58}, {"0412000", 58},
    };
    for (const auto& c : cases)
        EXPECT_EQ(divisionKey(c.number), c.key) << c.number;
}

} // namespace
} // namespace tamrin
