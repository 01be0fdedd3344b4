/*
 * Exercises a field that reads and writes a series by offset from a current bar, the target being
 * the current bar minus the offset. SetCurrentBar has to come first, because a new field stands at
 * bar -1 and offset 0 finds nothing there. Reads outside the series give kNoValue, and refused
 * writes return false. The later tests cover the hidden flag, which normally lives in the series,
 * and the drawing style, which works without a series.
 */
#include <gtest/gtest.h>

#include <climits>

#include "plotmere/core/series/series.h"
#include "plotmere/studies/sources/script_field.h"

namespace {

// A field over an owned series of values 10, 11, ... with room for more.
struct FieldOver {
    // Room is reserved before the buffer is written, and the count is set last. The count must not
    // exceed the capacity, or the loop would write past the reserved room.
    explicit FieldOver(int32_t count, int32_t capacity = 8) {
        series.Reserve(capacity, 0);
        for (int32_t i = 0; i < count; ++i) series.GetBuffer()[i] = 10.0 + i;
        series.SetCount(count);
    }

    // Declared before the field, which takes its address, so the series is built first and
    // destroyed last.
    CSeries series{"Out"};
    CScriptField field{&series, 0, nullptr};
};

TEST(ScriptFieldTest, OffsetsCountBackFromTheCurrentBarAndReadNothingOutsideTheSeries) {
    FieldOver f(5);
    // Leaves a hole at bar 3: from bar 4, offset 1 reads as missing through GetValue, while
    // GetValidValue goes back to bar 2 and gives 12.0.
    f.series.GetBuffer()[3] = kNoValue;
    EXPECT_TRUE(IsNoValue(f.field.GetValue(0)));  // before the first run: bar -1
    EXPECT_TRUE(IsNoValue(f.field.GetValidValue(0)));
    f.field.SetCurrentBar(4);
    const struct {
        int32_t offset;
        double value;
        double valid;
    } table[] = {
        {0, 14.0, 14.0},
        {1, kNoValue, 12.0},
        {4, 10.0, 10.0},
        {5, kNoValue, kNoValue},
        {-1, kNoValue, kNoValue},
        {INT_MIN, kNoValue, kNoValue},
        {INT_MAX, kNoValue, kNoValue},
    };
    // 4 - INT_MIN does not fit in 32 bits, so the extreme rows would catch index arithmetic that
    // wraps round into the series.
    for (const auto& row : table) {
        SCOPED_TRACE(row.offset);
        EXPECT_EQ(f.field.GetValue(row.offset), row.value);
        EXPECT_EQ(f.field.GetValidValue(row.offset), row.valid);
    }
    // An offset may also reach forward, inside the series.
    f.field.SetCurrentBar(2);
    EXPECT_EQ(f.field.GetValue(-2), 14.0);
    EXPECT_EQ(f.field.GetLastValue(), 14.0);
    f.series.GetBuffer()[4] = kNoValue;
    // Bars 4 and 3 are both missing now, so the search goes back to bar 2, which holds 12.0.
    EXPECT_EQ(f.field.GetLastValue(), 12.0);
    EXPECT_TRUE(IsNoValue(CScriptField().GetLastValue()));
}

TEST(ScriptFieldTest, WritesStayInsideTheCapacityAndGrowTheCount) {
    FieldOver f(3, 6);
    f.field.SetCurrentBar(2);
    EXPECT_TRUE(f.field.SetValue(0, 1.5));
    EXPECT_EQ(f.series.GetValue(2), 1.5);
    EXPECT_EQ(f.series.GetCount(), 3);
    // Forward past the count: the count reaches it, the gap stays missing.
    EXPECT_TRUE(f.field.SetValue(-2, 7.0));
    EXPECT_EQ(f.series.GetCount(), 5);
    EXPECT_TRUE(IsNoValue(f.series.GetValue(3)));
    EXPECT_EQ(f.series.GetValue(4), 7.0);
    // At or past the capacity, and before the first bar, nothing is written.
    EXPECT_FALSE(f.field.SetValue(-4, 8.0));
    // From bar 2, offset 3 is bar -1, while offset -4 above is bar 6, equal to the capacity.
    EXPECT_FALSE(f.field.SetValue(3, 8.0));
    EXPECT_FALSE(f.field.SetValue(INT_MIN, 8.0));
    EXPECT_FALSE(f.field.SetValue(INT_MAX, 8.0));
    f.field.SetCurrentBar(-1);
    EXPECT_FALSE(f.field.SetValue(0, 8.0));
    EXPECT_EQ(f.series.GetCount(), 5);

    f.field.SetCurrentBar(0);
    f.field.SetReadOnly(true);
    EXPECT_FALSE(f.field.SetValue(0, 9.0));
    EXPECT_EQ(f.series.GetValue(0), 10.0);
    // A field without a series or over a borrowed buffer takes nothing.
    CScriptField none;
    EXPECT_FALSE(none.SetValue(0, 1.0));
    CSeries borrowed(f.series);
    CScriptField overBorrowed(&borrowed, -1, nullptr);
    overBorrowed.SetCurrentBar(0);
    EXPECT_FALSE(overBorrowed.SetValue(0, 1.0));
}

TEST(ScriptFieldTest, HiddenIsTheSeriesFlagUnlessTheFieldIsReadOnly) {
    FieldOver f(1);
    f.series.SetFlags(0x104);
    f.field.SetHidden(true);
    // Hiding sets bit 0x20 and keeps the rest: 0x104 | 0x20 = 0x124.
    EXPECT_EQ(f.series.GetFlags(), 0x124);
    EXPECT_TRUE(f.field.IsHidden());
    f.field.SetHidden(false);
    EXPECT_EQ(f.series.GetFlags(), 0x104);

    f.field.SetReadOnly(true);
    f.field.SetHidden(true);
    EXPECT_TRUE(f.field.IsHidden());
    // A read-only field remembers the hidden state itself, so the series keeps its flags.
    EXPECT_EQ(f.series.GetFlags(), 0x104);
}

TEST(ScriptFieldTest, StyleStartsAsANewOutputsAndColoursIgnoreTheKeepValue) {
    CScriptField field;
    EXPECT_EQ(field.GetDecimals(), 4);
    EXPECT_EQ(field.GetDisplayType(), 0);
    EXPECT_EQ(field.GetUpperBand(), 75.0);
    EXPECT_EQ(field.GetLowerBand(), 25.0);
    EXPECT_EQ(field.GetUpperBandColor(), 12632256u);
    EXPECT_EQ(field.GetLowerBandColor(), 12632256u);
    EXPECT_EQ(field.Style().m_penWidth, 1);
    EXPECT_EQ(field.Style().m_markerSize, 7);

    field.SetPenColor(0xFF);
    field.SetMarkerColor(0xFF00);
    field.SetUpperBandColor(0x10);
    field.SetLowerBandColor(0x20);
    for (int i = 0; i < 2; ++i) {
        field.SetPenColor(CScriptField::kColorIgnore);
        field.SetMarkerColor(CScriptField::kColorIgnore);
        field.SetUpperBandColor(CScriptField::kColorIgnore);
        field.SetLowerBandColor(CScriptField::kColorIgnore);
    }
    EXPECT_EQ(field.Style().m_penColor, 0xFFu);
    EXPECT_EQ(field.Style().m_markerColor, 0xFF00u);
    EXPECT_EQ(field.GetUpperBandColor(), 0x10u);
    EXPECT_EQ(field.GetLowerBandColor(), 0x20u);

    field.Style().m_penStyle = 2;
    field.Style().m_markerSize = 3;
    field.SetDisplayType(7);
    field.SetDecimals(2);
    field.SetUpperBand(1.0);
    field.SetLowerBand(-1.0);
    field.ResetStyle();
    EXPECT_EQ(field.Style().m_penStyle, 0);
    EXPECT_EQ(field.Style().m_penColor, 0u);
    EXPECT_EQ(field.Style().m_markerSize, 7);
    EXPECT_EQ(field.GetDisplayType(), 0);
    EXPECT_EQ(field.GetDecimals(), 4);
    EXPECT_EQ(field.GetUpperBand(), 75.0);
    EXPECT_EQ(field.GetLowerBand(), 25.0);
    EXPECT_EQ(field.GetUpperBandColor(), 12632256u);
}

}  // namespace
