/*
 * Pins down how CValueCondition judges a value, prints itself and is stored. Test takes a bare
 * value, while TestAt takes a bar of a series and so can also compare with another bar. Format
 * turns the same operator numbers and operands into text, and Save and Load carry them through a
 * tagged file. The operator number is written to the file as it stands, so renumbering the
 * operators would change the meaning of saved conditions.
 */
#include "plotmere/core/conditions/value_condition.h"

#include <gtest/gtest.h>

#include <vector>

#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/core/tests/vector_view.h"

namespace {

TEST(ValueConditionTest, OperatorsOnAPlainValue) {
    struct Case {
        int32_t op;
        double a, b, x;
        bool holds;
    };
    // Both ends belong to the range of operator 0, so 50 and 70 hold there and 50 fails for
    // operator 1. Operators 8 to 11 need a series and so fail on a plain value, as do the unknown
    // numbers 12 and -1.
    const std::vector<Case> cases = {
        {0, 50, 70, 50, true}, {0, 50, 70, 70, true},  {0, 50, 70, 70.5, false},
        {1, 50, 70, 49, true}, {1, 50, 70, 50, false}, {1, 50, 70, 71, true},
        {2, 1, 0, 1, true},    {2, 1, 0, 1.5, false},  {3, 1, 0, 1, false},
        {3, 1, 0, 2, true},    {4, 5, 0, 5, false},    {4, 5, 0, 6, true},
        {5, 5, 0, 5, false},   {5, 5, 0, 4, true},     {6, 5, 0, 5, true},
        {6, 5, 0, 4.9, false}, {7, 5, 0, 5, true},     {7, 5, 0, 5.1, false},
        {8, 1, 0, 1e9, false}, {9, 1, 0, -1e9, false}, {10, 0, 0, 0, false},
        {11, 0, 0, 0, false},  {12, 0, 0, 0, false},   {-1, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        const CValueCondition cond(c.op, c.a, c.b, 0);
        EXPECT_EQ(cond.Test(c.x), c.holds) << "op " << c.op << " x " << c.x;
    }
}

TEST(ValueConditionTest, OperatorsAtABarOfASeries) {
    // Bar 1 is missing, so a look back that lands on it has to go on to bar 0.
    const VectorView series({5.0, kNoValue, 7.0, 3.0, 3.0});
    struct Case {
        int32_t op;
        double a;
        int32_t bar;
        bool holds;
    };
    // A missing value must be caught before the operator is applied: "not equal" and "not between"
    // would otherwise hold for the marker. As the other side of a comparison the marker does take
    // part, and counts as lower than the series' values: at bar 0, 5 > marker holds and 5 < marker
    // fails.
    const std::vector<Case> cases = {
        {4, 4, 0, true},   // plain operators test the bar's value
        {4, 4, 1, false},  // a missing value never holds
        {2, 0, 1, false},
        {3, 0, 1, false},
        {1, 0, 1, false},
        // Bar 0 compares with the no-value marker before the start.
        {8, 1, 0, true},
        {9, 1, 0, false},
        {10, 1, 0, true},
        {11, 1, 0, false},
        {8, 1, 2, true},  // the missing bar 1 falls back to bar 0's 5
        {9, 1, 3, true},
        {11, 1, 4, true},
        {10, 1, 4, true},
        {8, 1, 4, false},
        {8, 2.9, 3, false},  // 2.9 bars back truncates to 2: 3 > 5 fails
        {9, 3, 3, true},     // 3 < 5
        {8, 1, 9, false},    // a bar beyond the series has no value
        {8, -1, 2, true},    // a bar ahead: 7 > 3
        // Operands beyond any index read as the no-value marker.
        {8, 1e300, 4, true},
        {8, -1e300, 4, true},
    };
    for (const auto& c : cases) {
        const CValueCondition cond(c.op, c.a, 0, 0);
        EXPECT_EQ(cond.TestAt(series, c.bar), c.holds)
            << "op " << c.op << " a " << c.a << " bar " << c.bar;
    }
}

TEST(ValueConditionTest, FormatShowsOperandsAndWholeBars) {
    struct Case {
        int32_t op;
        double a, b;
        const char* text;
    };
    // The bar operators print the operand cut to a whole number, as TestAt uses it: 2.7 reads as
    // Bar 2. Plain operands keep their fraction.
    const std::vector<Case> cases = {
        {0, 50, 70, "Between 50 and 70"},
        {1, 0.25, 1e20, "Not Between 0.25 and 1e+20"},
        {2, 1, 0, "Equal To 1"},
        {3, -2.5, 0, "Not Equal To -2.5"},
        {4, 0.1, 0, "Greater Than 0.1"},
        {5, 30, 0, "Less Than 30"},
        {6, 50, 0, "Greater Than Or Equal To 50"},
        {7, 123456789.125, 0, "Less Than Or Equal To 123456789.125"},
        {8, 3, 0, "Greater Than Bar 3 Previous"},
        {9, 10, 0, "Less Than Bar 10 Previous"},
        {10, 250, 0, "Greater Than Or Equal To Bar 250 Previous"},
        {11, 2.7, 0, "Less Than Or Equal To Bar 2 Previous"},
        {12, 1, 0, ""},
    };
    for (const auto& c : cases) {
        // The old text shows that Format replaces the string, even with nothing for the unknown
        // operator 12.
        std::string text = "old";
        CValueCondition(c.op, c.a, c.b, 0).Format(text);
        EXPECT_EQ(text, c.text) << "op " << c.op;
    }
}

class ValueConditionFileTest : public TaggedFileTest {};

TEST_F(ValueConditionFileTest, SavesItsFiveItemsInOrder) {
    // Each field gets a value of its own, so two items swapped in Save or Load would show.
    const CValueCondition cond(8, 3.0, 0.5, 0x00FF00, 0xFFFFFF);
    const std::string path = PathOf("cond.bin");
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        cond.Save(file);
        file.Close();
    }
    const auto expected = TaggedBytes()
                              .Begin()
                              .Int(132, 8)
                              .Double(161, 3.0)
                              .Double(162, 0.5)
                              .Int(163, 0x00FF00)
                              .Int(252, 0xFFFFFF)
                              .End();
    // Comparing raw bytes fixes the tags, types and order; a round trip alone would pass if Save
    // and Load shared a mistake.
    EXPECT_EQ(ReadFile(path), expected.Get());

    CTaggedFile file;
    ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
    CValueCondition back;
    EXPECT_TRUE(back.Load(file));
    EXPECT_EQ(back.m_operator, 8);
    EXPECT_EQ(back.m_operandA, 3.0);
    EXPECT_EQ(back.m_operandB, 0.5);
    EXPECT_EQ(back.m_color, 0x00FF00u);
    EXPECT_EQ(back.m_secondColor, 0xFFFFFF);
}

TEST_F(ValueConditionFileTest, ReadsItemsInAnyOrderAndKeepsWhatIsMissing) {
    const auto bytes =
        TaggedBytes().Begin().Int(252, 7).String(999, "new").Double(161, 2.5).Int(132, 5).End();
    CTaggedFile file;
    ASSERT_TRUE(file.Open(WriteFile(bytes.Get()), CTaggedFile::kModeRead));
    // Items 162 and 163 are not in the file, so 9.0 and 0x123456 must survive the load, while the
    // zeros for the operator and the first operand are overwritten. The unknown item 999 is
    // skipped.
    CValueCondition cond(0, 0, 9.0, 0x123456);
    EXPECT_TRUE(cond.Load(file));
    EXPECT_EQ(cond.m_operator, 5);
    EXPECT_EQ(cond.m_operandA, 2.5);
    EXPECT_EQ(cond.m_operandB, 9.0);
    EXPECT_EQ(cond.m_color, 0x123456u);
    EXPECT_EQ(cond.m_secondColor, 7);
}

}  // namespace
