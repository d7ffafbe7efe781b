/*
 * Checks how divisionKey turns a number's text into a small integer, with 58 for texts of no
 * accepted form.
 */
#include "store/project/SectionNumber.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

TEST(SectionNumber, DivisionKeys)
{
    const struct {
        const char* number;
        // Five digits give their thousands, so "09100" is 9; six digits give their second digit
        // here, so "051200" is 5.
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
