/*
 * Checks how values change type: by explicit conversion functions, by operators that choose a
 * result type, and by stores into typed variables. Most tests hand a local table of expressions to
 * ExpectAll, which evaluates each one and compares the printed type and value or error number. The
 * colour and reference tests call the C++ functions directly, since they look at an output
 * argument or at the variable behind a reference. The test for dates without a year replaces the
 * program's clock and has to put it back.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "enable/tests/value_support.h"
#include "enable/values/coercion.h"
#include "enable/values/variant_array.h"
#include "platform/base/wall_clock.h"

namespace enable {
namespace {

using testing::Evaluate;

// An expression and its expected text, in the form type name and value, or "Error" and a number.
struct CoercionCase {
    const char* expression;
    const char* expected;
};

// The span lets tables of different lengths share one loop. A mismatch prints its expression and
// the loop goes on.
void ExpectAll(std::span<const CoercionCase> cases) {
    for (const CoercionCase& c : cases)
        EXPECT_EQ(Evaluate(c.expression), c.expected) << c.expression;
}

// The range is checked after rounding. 32767.5 goes to the even 32768 and overflows, while
// -32768.5 goes to -32768 and still fits. Currency rounds the same way at its fourth decimal:
// 0.00005 is half a unit and becomes 0, and 0.00015 is one and a half and becomes 0.0002.
TEST(CoercionTest, WholeNumbersRoundHalfToEvenAndOverflowPastTheirRange) {
    const CoercionCase cases[] = {
        {"CInt(2.5)", "Integer 2"},
        {"CInt(3.5)", "Integer 4"},
        {"CInt(-2.5)", "Integer -2"},
        {"CInt(32767.5)", "Error 6"},
        {"CInt(-32768.5)", "Integer -32768"},
        {"CInt(-32769)", "Error 6"},
        {"CLng(2147483646.5)", "Long 2147483646"},
        {"CLng(2147483647.5)", "Error 6"},
        {"CByte(254.5)", "Byte 254"},
        {"CByte(255.5)", "Error 6"},
        {"CByte(-1)", "Error 6"},
        {"CInt(2.5@)", "Integer 2"},
        {"CInt(True)", "Integer -1"},
        {"CInt(Empty)", "Integer 0"},
        {"CSng(1E+39)", "Error 6"},
        {"CCur(922337203685477)", "Currency 922337203685477"},
        {"CCur(1E+15)", "Error 6"},
        {"CCur(0.1)", "Currency 0.1"},
        {"CCur(0.00005)", "Currency 0"},
        {"CCur(0.00015)", "Currency 0.0002"},
        {"CCur(-2.00005)", "Currency -2"},
    };
    ExpectAll(cases);
}

// The whole text must be a number, unlike Val, which stops at the first character it can't use.
// Malformed text is Error 13, a well-formed number that is too large Error 6, and one too small
// becomes 0. Hex digits that fit 16 bits are read as a signed 16-bit value, so &HFFFF is -1 but
// &H10000 is 65536. Parentheses mean negative and can't be combined with a minus sign.
TEST(CoercionTest, TextReadsAsANumberOrIsATypeMismatch) {
    const CoercionCase cases[] = {
        {"CInt(\"12abc\")", "Error 13"},
        {"CInt(\"\")", "Error 13"},
        {"CInt(\"  42 \")", "Integer 42"},
        {"CInt(\"4 2\")", "Error 13"},
        {"CLng(\"1,234\")", "Long 1234"},
        {"CLng(\",1\")", "Error 13"},
        {"CDbl(\"$1,234.50\")", "Double 1234.5"},
        {"CDbl(\"-$5\")", "Double -5"},
        {"CDbl(\"(5)\")", "Double -5"},
        {"CDbl(\"(-5)\")", "Error 13"},
        {"CDbl(\".5\")", "Double 0.5"},
        {"CDbl(\"5.\")", "Double 5"},
        {"CDbl(\"1.5D2\")", "Double 150"},
        {"CDbl(\"1e\")", "Error 13"},
        {"CDbl(\"1e400\")", "Error 6"},
        {"CDbl(\"1e-400\")", "Double 0"},
        {"CLng(\"&HFFFF\")", "Long -1"},
        {"CLng(\"&H10000\")", "Long 65536"},
        {"CLng(\"&O17\")", "Long 15"},
        {"CLng(\"&H1FFFFFFFF\")", "Error 6"},
        {"CBool(\"true\")", "Boolean True"},
        {"CBool(\" False \")", "Boolean False"},
        {"CBool(\"0\")", "Boolean False"},
        {"CBool(\"yes\")", "Error 13"},
        {"CBool(0.1)", "Boolean True"},
    };
    ExpectAll(cases);
}

// A Double shows at most 15 significant digits and a Single 7, so 16777216 as a Single becomes
// 1.677722E+07. Small numbers stay in plain notation while their digits are few: -1.5E-07 is
// written out, but 1 / 3000000 needs an exponent. A date leaves out a midnight time, and a time on
// day 0 (12/30/1899) leaves out the date.
TEST(CoercionTest, NumbersAndDatesBecomeTheFamilysText) {
    const CoercionCase cases[] = {
        {"CStr(0.1)", "String '0.1'"},
        {"CStr(1 / 3)", "String '0.333333333333333'"},
        {"CStr(2 / 3)", "String '0.666666666666667'"},
        {"CStr(123456789012345)", "String '123456789012345'"},
        {"CStr(1E+15)", "String '1E+15'"},
        {"CStr(-1.5E-07)", "String '-0.00000015'"},
        {"CStr(1 / 3000000)", "String '3.33333333333333E-07'"},
        {"CStr(0.00001)", "String '0.00001'"},
        {"CStr(1E-20)", "String '1E-20'"},
        {"CStr(2.2250738585072014E-308)", "String '2.2250738585072E-308'"},
        {"CStr(CSng(0.1))", "String '0.1'"},
        {"CStr(CSng(16777216))", "String '1.677722E+07'"},
        {"CStr(1.5@)", "String '1.5'"},
        {"CStr(-0.0001@)", "String '-0.0001'"},
        {"CStr(#1/1/2000#)", "String '1/1/2000'"},
        {"CStr(#1/1/2000 1:05:09 PM#)", "String '1/1/2000 1:05:09 PM'"},
        {"CStr(#12:00#)", "String '12:00:00 PM'"},
        {"CStr(#12/29/1899 6:00#)", "String '12/29/1899 6:00:00 AM'"},
        {"CStr(True)", "String 'True'"},
        {"CStr(Empty)", "String ''"},
        {"CStr(Null)", "Error 94"},
        {"CStr(Nothing)", "Error 91"},
    };
    ExpectAll(cases);
}

// The month comes first, and 13/1/2000 is refused, not swapped. In a two-digit year 30 means 1930
// and 00 means 2000. A number is taken as a day count but the same digits as text are not, so
// CDate("36526") is a mismatch. Day 3000000 lies beyond the year 9999 and overflows.
TEST(CoercionTest, TextReadsAsADateInTheFamilysOrder) {
    const CoercionCase cases[] = {
        {"CDbl(#1/1/2000#)", "Double 36526"},
        {"CDate(36526)", "Date 1/1/2000"},
        {"CDate(\"1/5/2000\")", "Date 1/5/2000"},
        {"CDate(\"2000-01-05 13:30\")", "Date 1/5/2000 1:30:00 PM"},
        {"CDate(\"January 5, 2000\")", "Date 1/5/2000"},
        {"CDate(\"Wednesday, Jan 5, 2000\")", "Date 1/5/2000"},
        {"CDate(\"5-Jan-00\")", "Date 1/5/2000"},
        {"CDate(\"1/5/30\")", "Date 1/5/1930"},
        {"CDate(\"Jan 2000\")", "Date 1/1/2000"},
        {"CDate(\"10:15 pm\")", "Date 10:15:00 PM"},
        {"CDate(\"2/30/2000\")", "Error 13"},
        {"CDate(\"13/1/2000\")", "Error 13"},
        {"CDate(\"abc\")", "Error 13"},
        {"CDate(\"36526\")", "Error 13"},
        {"CDate(3000000)", "Error 6"},
    };
    ExpectAll(cases);
}

// Null is an unknown value, so a logical operator returns a result only where the other side
// settles it: False decides And, True decides Or, but 5 leaves bits of an Or open. The & operator
// treats one Null as empty text and gives Null only for two.
TEST(CoercionTest, NullPropagatesThroughOperatorsAndIsAnErrorForAFixedType) {
    const CoercionCase cases[] = {
        {"Null + 1", "Null"},
        {"1 - Null", "Null"},
        {"-Null", "Null"},
        {"Null & \"a\"", "String 'a'"},
        {"Null & Null", "Null"},
        {"Null = Null", "Null"},
        {"Null And False", "Boolean False"},
        {"Null And True", "Null"},
        {"Null Or True", "Boolean True"},
        {"Null And 0", "Integer 0"},
        {"Null Or 5", "Null"},
        {"Not Null", "Null"},
        {"CInt(Null)", "Error 94"},
        {"CVar(Null)", "Null"},
    };
    ExpectAll(cases);
}

TEST(CoercionTest, OperatorsGiveTheFamilysResultTypes) {
    const CoercionCase cases[] = {
        {"1 + 1", "Integer 2"},
        {"32767 + 1", "Long 32768"},
        {"2147483647 + 1", "Double 2147483648"},
        {"CByte(1) + CByte(2)", "Byte 3"},
        {"CByte(200) + CByte(100)", "Integer 300"},
        {"1 + 1.5", "Double 2.5"},
        {"1! + 1", "Single 2"},
        {"CLng(1) + 1!", "Double 2"},
        {"1@ + 0.5", "Currency 1.5"},
        {"1.5@ * 1.5@", "Currency 2.25"},
        {"922337203685477@ + 1", "Error 6"},
        {"#1/1/2000# + 1", "Date 1/2/2000"},
        {"#1/2/2000# - #1/1/2000#", "Double 1"},
        {"\"1\" + 1", "Double 2"},
        {"\"a\" + \"b\"", "String 'ab'"},
        {"\"a\" + 1", "Error 13"},
        {"True + True", "Integer -2"},
        {"Empty + Empty", "Integer 0"},
        {"-CInt(-32768)", "Long 32768"},
        {"7 / 2", "Double 3.5"},
        {"1! / 2", "Single 0.5"},
        {"1 / 0", "Error 11"},
        {"0 / 0", "Error 6"},
        {"7 \\ 2", "Integer 3"},
        {"-7 \\ 2", "Integer -3"},
        {"7.5 \\ 2", "Long 4"},
        {"-7 Mod 3", "Integer -1"},
        {"5 Mod 0", "Error 11"},
        {"-2147483648# \\ -1", "Error 6"},
        {"2 ^ 10", "Double 1024"},
        {"(-8) ^ (1 / 3)", "Error 5"},
        {"10 ^ 400", "Error 6"},
        {"1 & 2", "String '12'"},
        {"\"5\" = 5", "Boolean True"},
        {"\"a\" = 5", "Error 13"},
        {"\"abc\" < \"abd\"", "Boolean True"},
        {"\"B\" < \"a\"", "Boolean True"},
        {"1 = 1#", "Boolean True"},
        {"0.1@ = 0.1", "Boolean True"},
        {"5 Like \"#\"", "Boolean True"},
        {"\"abcde\" Like \"a*d?\"", "Boolean True"},
        {"\"aXc\" Like \"a[!a-z]c\"", "Boolean True"},
        {"\"abc\" Like \"a[bc]\"", "Boolean False"},
        {"\"a\" Like \"[a\"", "Error 93"},
        {"Not 0", "Integer -1"},
        {"Not True", "Boolean False"},
        {"5 And 3", "Integer 1"},
        {"5 Or CLng(8)", "Long 13"},
        {"True Xor False", "Boolean True"},
        {"False Imp Null", "Boolean True"},
        {"Nothing Is Nothing", "Boolean True"},
        {"1 Is Nothing", "Error 424"},
        {"Nothing + 1", "Error 91"},
    };
    ExpectAll(cases);
}

// "3/1" and "Jan 5" name a day of the current year; the program's clock says which.
TEST(CoercionTest, ADayWithoutAYearFallsInTheCurrentYear) {
    // Pins the year to 2031, so the expected dates don't depend on when the test runs. "1/2000"
    // below is a month and a year, and so ignores the clock.
    platform::SetLocalNowForTesting(platform::SystemTime{2031, 6, 0, 9, 12, 0, 0, 0});
    EXPECT_EQ(Evaluate("CDate(\"3/1\")"), "Date 3/1/2031");
    EXPECT_EQ(Evaluate("CDate(\"Jan 5\")"), "Date 1/5/2031");
    EXPECT_EQ(Evaluate("CDate(\"1/2000\")"), "Date 1/1/2000");
    // Returns to the real clock for later tests. The checks above are EXPECTs, so a mismatch there
    // doesn't keep this line from running.
    platform::SetLocalNowForTesting(std::nullopt);
}

// A 32-bit COLORREF: COLOR_IGNORE (4294967295, a Double in a script) keeps its bits.
TEST(CoercionTest, AColourTakesTheUpperHalfOfThe32BitRangeByWrapping) {
    // The colour is compared only in rows that expect success; in the others the 0 just fills the
    // field.
    struct ColourCase {
        Variant value;
        ErrorCode error;
        std::uint32_t colour;
    };
    // The last accepted value and the first refused one stand side by side: 4294967295 gives the
    // same bits as the Long -1, and 4294967296 overflows. Below, -2147483649 is one less than a
    // Long can hold.
    const ColourCase cases[] = {
        {Variant::Double(4294967295.0), ErrorCode::None, 0xFFFFFFFFu},
        {Variant::Long(-1), ErrorCode::None, 0xFFFFFFFFu},
        {Variant::Long(255), ErrorCode::None, 255u},
        {Variant::String("16711680"), ErrorCode::None, 0xFF0000u},
        {Variant::Double(4294967296.0), ErrorCode::Overflow, 0},
        {Variant::Double(-2147483649.0), ErrorCode::Overflow, 0},
        {Variant::Null(), ErrorCode::InvalidUseOfNull, 0},
    };
    for (const ColourCase& c : cases) {
        std::uint32_t colour = 0;
        EXPECT_EQ(ToColor(c.value, colour), c.error) << testing::Show(c.value);
        if (c.error == ErrorCode::None) {
            EXPECT_EQ(colour, c.colour) << testing::Show(c.value);
        }
    }
}

// A reference carries the declared type of its variable, and the store converts to that type
// before writing.
TEST(CoercionTest, StoresThroughAReferenceConvertToTheVariablesType) {
    Variant slot = Variant::Integer(0);
    const Variant reference = Variant::Reference(slot, RawTypeOf(VarType::Integer));
    // 41.5 lies halfway and goes to the even 42.
    EXPECT_EQ(StoreThroughReference(reference, Variant::Double(41.5)), ErrorCode::None);
    EXPECT_EQ(testing::Show(slot), "Integer 42");
    // 40000 is more than an Integer's 32767. The store reports the overflow and leaves the
    // variable as it was, which the next check confirms.
    EXPECT_EQ(StoreThroughReference(reference, Variant::Long(40000)), ErrorCode::Overflow);
    EXPECT_EQ(testing::Show(slot), "Integer 42");

    // A variable declared as Variant takes the value with its own type, so the string arrives
    // unconverted.
    Variant untyped;
    EXPECT_EQ(StoreThroughReference(Variant::Reference(untyped, RawTypeOf(VarType::Variant)),
                                    Variant::String("x")),
              ErrorCode::None);
    EXPECT_EQ(testing::Show(untyped), "String 'x'");
}

}  // namespace
}  // namespace enable
