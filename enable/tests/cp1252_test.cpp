/*
 * Checks the letter test, case mapping and case-blind comparison of Windows-1252 bytes, including
 * letters above 0x7F.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "enable/text/cp1252.h"

namespace enable {
namespace {

TEST(Cp1252Test, LettersAndTheirCasesFollowTheCodePage) {
    for (const int letter :
         std::initializer_list<int>{'A', 'z', 0xC0, 0xDE, 0xDF, 0xE9, 0xFF, 0x8A, 0x9C, 0xB5}) {
        EXPECT_TRUE(IsLetter(static_cast<unsigned char>(letter))) << letter;
    }
    for (const int other :
         std::initializer_list<int>{'0', '_', ' ', 0x80, 0xA0, 0xD7, 0xF7, 0xBF, 0x00}) {
        EXPECT_FALSE(IsLetter(static_cast<unsigned char>(other))) << other;
    }
    // The distance between the cases varies: 0xE9 - 0xC9 is 0x20, 0x9A - 0x8A is 0x10 and 0xFF -
    // 0x9F is 0x60.
    const std::pair<unsigned char, unsigned char> pairs[] = {
        {'a', 'A'},   {0xE9, 0xC9}, {0xFE, 0xDE}, {0x9A, 0x8A},
        {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}};
    for (const auto& [small, capital] : pairs) {
        EXPECT_EQ(ToUpper(small), capital);
        EXPECT_EQ(ToLower(capital), small);
    }
    // 0xF7 and 0xD7 lie 0x20 apart like a case pair but are signs, so a plain offset would wrongly
    // swap them.
    for (const int caseless : std::initializer_list<int>{0xDF, 0xB5, 0xAA, 0xF7, 0xD7, '1'}) {
        EXPECT_EQ(ToUpper(static_cast<unsigned char>(caseless)), caseless);
        EXPECT_EQ(ToLower(static_cast<unsigned char>(caseless)), caseless);
    }
    // The literals are split because a hex escape takes in the hex digits after it: the e would
    // become part of \xDF.
    EXPECT_TRUE(
        EqualsNoCase("Stra\xDF"
                     "e_\xE9t\xE9",
                     "STRA\xDF"
                     "E_\xC9T\xC9"));
    EXPECT_FALSE(EqualsNoCase("abc", "abd"));
    EXPECT_FALSE(EqualsNoCase("abc", "ab"));
    EXPECT_EQ(UpperCase("cURRENTbar \xE0"), "CURRENTBAR \xC0");
}

}  // namespace
}  // namespace enable
