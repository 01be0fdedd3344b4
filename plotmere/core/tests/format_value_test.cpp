/*
 * Checks how numbers become text under a display code and how typed text becomes numbers again,
 * together with the scale of a code, the six comparison functions and a logarithm that accepts
 * zero and negatives. Most tests walk a table of inputs and expected results, so a new case is
 * usually one more row. The formatter writes into a string passed by reference, which is why its
 * tests start from a known text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "platform/ui/resources/resource_table.h"
#include "plotmere/core/format/log10_safe.h"
#include "plotmere/core/format/number_parse.h"
#include "plotmere/core/format/value_format.h"
#include "plotmere/core/format/value_predicates.h"
#include "plotmere/core/series/no_value.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FormatValue, EveryCode) {
    // Code 1000 treats the value as a string id, so the string must be in the shared table before
    // the rows run. The id 61235 is not added here and 1e20 fits no int; both give an empty text.
    platform::ui::ResourceTable::Instance().AddString(61234, "Strong Buy");
    // Codes 0 to 10 round to that many decimals, while code 100 drops the fraction: 12.6 becomes
    // 13 but 12.9 becomes 12%, and -0.5 becomes 0% without a sign. Codes 101 to 104 round to code
    // minus 100 decimals. Code 4000 reads the digits as year, month and day, so 20050304 gives
    // 03/04/2005.
    const struct {
        double value;
        int32_t code;
        const char* text;
    } cases[] = {
        {12.6, 0, "13"},
        {-1234.5678, 2, "-1234.57"},
        {1.5, 10, "1.5000000000"},
        {12.9, 100, "12%"},
        {-3.7, 100, "-3%"},
        {-0.5, 100, "0%"},
        {12.5, 102, "12.50%"},
        {1.5, 101, "1.5%"},
        {1.5, 104, "1.5000%"},
        {61234, 1000, "Strong Buy"},
        {61235, 1000, ""},
        {1e20, 1000, ""},
        {12.9, 2000, "12"},
        {-12.9, 2000, "-12"},
        {0, 2000, "0"},
        // Beyond the int range the digits are kept, not wrapped.
        {3e10, 2000, "30000000000"},
        {-3e10, 100, "-30000000000%"},
        {kNaN, 2000, ""},
        {kInf, 3000, ""},
        {0, 3000, ""},
        {5.5, 3000, "5"},
        {-7.2, 3000, "-7"},
        {20050304, 4000, "03/04/2005"},
        {19991231.7, 4000, "12/31/1999"},
        {0, 4000, ""},
        {1e12, 4000, ""},
        {0, 5000, "No"},
        {0.1, 5000, "Yes"},
        {-1, 5000, "Yes"},
    };
    for (const auto& c : cases) {
        // The old text tells a cleared string from one that was never touched.
        std::string text = "old";
        FormatValue(text, c.value, c.code);
        EXPECT_EQ(text, c.text) << c.value << " with " << c.code;
    }
}

TEST(FormatValue, MarkerIsEmptyAndUnknownCodesKeepTheText) {
    // The marker is tested before the code: -1, 11, 105 and 999 clear the text here, yet leave it
    // alone below for 12.5.
    for (const int32_t code : {0, 3, 100, 102, 1000, 2000, 3000, 4000, 5000, 11, 105, 999, -1}) {
        std::string text = "old";
        FormatValue(text, kNoValue, code);
        EXPECT_EQ(text, "") << code;
    }
    for (const int32_t code : {-1, 11, 99, 105, 999, 1001, 6000}) {
        std::string text = "old";
        FormatValue(text, 12.5, code);
        EXPECT_EQ(text, "old") << code;
    }
}

TEST(FormatValue, HugeValuesWithDecimals) {
    std::string text;
    FormatValue(text, -1e300, 10);
    // The total is 313 characters, so a small fixed buffer would not do.
    EXPECT_EQ(text.size(), 1u + 301 + 1 + 10);  // sign, digits, point, decimals
    EXPECT_EQ(text.substr(0, 2), "-1");
}

TEST(PrecisionToScale, DecimalStepsAndOneForTheOtherCodes) {
    const struct {
        int32_t code;
        double scale;
    } cases[] = {
        {0, 1.0},    {-3, 1.0},   {1, 0.1},    {2, 0.01},   {10, 1e-10},
        {100, 1.0},  {102, 0.01}, {104, 1e-4}, {3000, 1.0}, {1000, 1.0},
        {2000, 1.0}, {4000, 1.0}, {5000, 1.0}, {11, 1.0},   {999, 1.0},
    };
    // The comparison is exact, so a scale built by repeated multiplication could fail in its last
    // bit.
    for (const auto& c : cases) EXPECT_EQ(PrecisionToScale(c.code), c.scale) << c.code;
}

TEST(ParseNumber, Texts) {
    // Parentheses negate, leading text such as US$ is skipped, and a second point ends the number,
    // so 12.5.3 gives 12.5. Text without digits gives 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"(1,234.50)", -1234.5},
        {"  +7", 7},
        {"$12", 12},
        {"-$3.25", -3.25},
        {"\t-.5", -0.5},
        {"1,000,000", 1e6},
        {"12.5.3", 12.5},
        {"abc", 0},
        {"", 0},
        {".", 0},
        {"+", 0},
        {"12%", 12},
        {"US$ 4.5M", 4.5},
        {"0.000001", 1e-6},
        {"007", 7},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseNumber(c.text), c.value) << c.text;
}

TEST(ParseNumber, DigitsBeyondSixtyFourBits) {
    const std::string forty = "1234567890123456789012345678901234567890";
    // Dividing by the expected value makes the tolerance relative; an absolute 1e-15 means nothing
    // near 1e39.
    EXPECT_NEAR(ParseNumber(forty) / 1.2345678901234568e39, 1.0, 1e-15);
    EXPECT_NEAR(ParseNumber("-" + forty + ".75") / -1.2345678901234568e39, 1.0, 1e-15);
    EXPECT_DOUBLE_EQ(ParseNumber("18446744073709551615"), 18446744073709551615.0);
    EXPECT_DOUBLE_EQ(ParseNumber("0." + forty), 0.12345678901234568);
    // 401 nines exceed the range of a double and must end as infinity.
    EXPECT_TRUE(std::isinf(ParseNumber("9" + std::string(400, '9'))));
}

TEST(ParseNumber, RandomTextsGiveNumbers) {
    std::mt19937 random(128);
    const std::string alphabet = "0123456789,.()+-$ \tabcE%";
    for (int i = 0; i < 3000; ++i) {
        std::string text(random() % 40, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        // Every tenth text ends in an arbitrary byte, which can be negative where char is signed.
        if (i % 10 == 0) text.push_back(static_cast<char>(random()));
        EXPECT_FALSE(std::isnan(ParseNumber(text))) << text;
    }
}

TEST(ParseNumber, LooksLikeNumberAndRemoveCommas) {
    // The first character alone decides: -x passes, while a leading blank or point fails although
    // ParseNumber accepts both.
    for (const char* yes : {"$1", "(2)", "+3", "-x", "0"}) EXPECT_TRUE(LooksLikeNumber(yes)) << yes;
    for (const char* no : {"", " 1", ".5", "a1", "#1"}) EXPECT_FALSE(LooksLikeNumber(no)) << no;
    std::string out = "old";
    RemoveCommas(out, ",1,234,,5,");
    EXPECT_EQ(out, "12345");
}

TEST(ValuePredicates, TableInOperatorOrder) {
    const struct {
        double a, b;
        bool expected[6];  // ==, !=, >, <, >=, <=
    } cases[] = {
        {1, 1, {true, false, false, false, true, true}},
        {2, 1, {false, true, true, false, true, false}},
        {1, 2, {false, true, false, true, false, true}},
    };
    for (const auto& c : cases) {
        // The index is the operator's number, so reordering the function table changes what a
        // number means.
        for (int op = 0; op < 6; ++op) {
            EXPECT_EQ(kValuePredicates[op](c.a, c.b), c.expected[op]) << c.a << " op " << op;
        }
    }
}

TEST(Log10Safe, NonPositiveTakesTheMarker) {
    EXPECT_DOUBLE_EQ(Log10Safe(1000), 3.0);
    EXPECT_NEAR(Log10Safe(0), -307.6526555685888, 1e-9);
    // A plain logarithm would give minus infinity for 0 and NaN for -5; both must share one finite
    // value.
    EXPECT_EQ(Log10Safe(-5), Log10Safe(0));
}

}  // namespace
