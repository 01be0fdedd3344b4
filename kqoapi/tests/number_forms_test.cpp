/*
 * Runs tables of inputs and expected results through the number and time conversions for replies.
 * Floats are turned into the short decimal they were made from, IBM and network-order bytes into
 * native numbers, and times are moved by an offset in seconds. Where a missing value is tested it
 * passes through unchanged, so a caller can still recognise it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>

#include "kqoapi/reply/number_forms.h"
#include "kqoapi/reply/time_shift.h"
#include "kqoapi/tests/reply_bytes.h"

namespace kqoapi {
namespace {

TEST(NumberFormsTest, CleanFloatWidensToTheDecimalPrice) {
    struct Case {
        float in;
        double out;
    };
    const Case cases[] = {
        {0.1f, 0.1},
        {12.5f, 12.5},
        {-12.5f, -12.5},
        {0.0f, 0.0},
        {-0.1f, -0.1},
        {1234.567f, 1234.567},
        {99.99f, 99.99},
        {0.00390625f, 0.00390625},
        {123456789.0f, 123456800.0},
        {999.999f, 999.999},
        {1e-30f, 1e-30},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(CleanFloat(c.in), c.out) << c.in;
    }
    EXPECT_EQ(CleanFloat(0.1f), 0.1);  // exactly, not 0.100000001490116
    EXPECT_EQ(CleanFloat(kMissingDouble), kMissingDouble);
    EXPECT_EQ(CleanFloat(INFINITY), 0.0);
    EXPECT_TRUE(std::isnan(CleanFloat(NAN)));
}

TEST(NumberFormsTest, DecimalRoundKeepsFewerDecimalsForLargerValues) {
    struct Case {
        double in;
        double out;
    };
    const Case cases[] = {{1.23456, 1.2346},
                          {-1.23456, -1.2346},
                          {1234.5678, 1234.568},
                          {12345.678, 12345.68},
                          {123456.75, 123456.8},
                          {1234567.5, 1234568.0},
                          {-123456.75, -123456.75},
                          {0.0, 0.0},
                          {kMissingDouble, kMissingDouble}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(DecimalRound(c.in), c.out) << c.in;
}

TEST(NumberFormsTest, IbmFloatsConvertToSingles) {
    struct Case {
        std::uint32_t ibm;
        float out;
    };
    const Case cases[] = {
        {0x41100000, 1.0f},      {0xC1100000, -1.0f},
        {0xC276A000, -118.625f}, {0x40280000, 0.15625f},
        {0x42640000, 100.0f},    {0x00000000, 0.0f},
        {0x80000000, 0.0f},      {0x7F000000, 0.0f},
        {0x60FFFFFF, FLT_MAX},   {0x22100000, std::ldexp(1.0f, -124)},
    };
    for (const auto& c : cases) {
        testing::WireRecord w(4);
        w.Word(0, c.ibm);
        EXPECT_EQ(IbmToSingle(w.bytes.data()), c.out) << std::hex << c.ibm;
    }
    // Nonzero values too large or too small for a single: 0x61100000 is 2^128, the next IBM value
    // after 0x60FFFFFF, which is FLT_MAX.
    for (const std::uint32_t outOfRange : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x00100000u, 0x61100000u}) {
        testing::WireRecord w(4);
        w.Word(0, outOfRange);
        // A NaN equals nothing, itself included, so the bits are compared.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(IbmToSingle(w.bytes.data())), 0x7FA00000u)
            << std::hex << outOfRange;
    }
}

TEST(NumberFormsTest, NetworkDoubleAndShort) {
    testing::WireRecord w(10);
    w.Double(0, -1234.5).Short(8, -2);
    EXPECT_EQ(ReadNetworkDouble(w.bytes.data()), -1234.5);
    EXPECT_EQ(ReadNetworkShort(w.bytes.data() + 8), -2);
}

// 86000 + 3600 = 89600 passes midnight and leaves 3200; 100 - 3600 = -3500 becomes 82900. 86400
// and -1 lie outside the day and come back unchanged.
TEST(TimeShiftTest, TimeOfDayWrapsAroundTheClock) {
    struct Case {
        std::int32_t time, offset, out;
    };
    const Case cases[] = {{86000, 3600, 3200},
                          {100, -3600, 82900},
                          {0, 0, 0},
                          {86399, 1, 0},
                          {kMissingInt, 3600, kMissingInt},
                          {86400, 5, 86400},
                          {-1, 5, -1},
                          {43200, 86400 * 3, 43200}};
    for (const auto& c : cases) EXPECT_EQ(ShiftTimeOfDay(c.time, c.offset), c.out) << c.time;
}

// 1800 - 3600 = -1800 is 84600 on the day before: 29 February in 2024, 28 February in 2023.
TEST(TimeShiftTest, DateAndTimeMoveTogether) {
    struct Case {
        std::int32_t date, time, offset, outDate, outTime;
    };
    const Case cases[] = {
        {20261231, 86000, 3600, 20270101, 3200},
        {20240301, 1800, -3600, 20240229, 84600},
        {20230301, 1800, -3600, 20230228, 84600},
        {20261212, 36000, 0, 20261212, 36000},
        {0, 100, 3600, 0, 100},                                // no date: nothing moves
        {20261212, kMissingInt, 3600, 20261212, kMissingInt},  // no time: the date stays
        {20261332, 100, 3600, kMissingInt, kMissingInt},       // not a calendar day
        {20230229, 100, 3600, kMissingInt, kMissingInt},
        {99991231, 86000, 3600, kMissingInt, kMissingInt},  // past the calendar's end
    };
    for (const auto& c : cases) {
        // The shift overwrites both arguments, so it works on copies of the case.
        std::int32_t date = c.date;
        std::int32_t time = c.time;
        ShiftDateTime(date, time, c.offset);
        EXPECT_EQ(date, c.outDate) << c.date;
        EXPECT_EQ(time, c.outTime) << c.date;
    }
}

}  // namespace
}  // namespace kqoapi
