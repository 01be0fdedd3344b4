/*
 * Runs script expressions as text through Evaluate and compares the printed type and value, or
 * error number, with a table of expected results. The same table runs once under the process's own
 * locale and once under a German one, so a row must hold in both. Further tests call the lookup,
 * argument count and call functions directly. They cover what one expression can't show: the
 * generator state kept in a context between calls, very long texts, and what reaches the host. A
 * host has to be built before the context that is given it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>
#include <vector>

#include "enable/builtins/builtins.h"
#include "enable/builtins/print_line.h"
#include "enable/tests/value_support.h"

namespace enable {
namespace {

using testing::Evaluate;

// A host with a pinned clock (Friday 2024-03-15 14:30:45.250) that records what it is asked.
class RecordingHost : public RuntimeHost {
public:
    // The fields run year, month, weekday, day, hour, minute, second, millisecond, so the 5 is
    // Friday and the 15 is the day. The table depends on these values: Timer expects 14 * 3600 +
    // 30 * 60 + 45.25 = 52245.25.
    platform::SystemTime Now() override { return {2024, 3, 5, 15, 14, 30, 45, 250}; }
    int MessageBox(std::string_view prompt, int buttons, std::string_view title) override {
        // Joins the three arguments with bars so that one string comparison checks them all. The
        // views are copied into owned strings because the record is read after the call has ended.
        boxes.push_back(std::string(prompt) + "|" + std::to_string(buttons) + "|" +
                        std::string(title));
        // A fixed answer, which the tests expect back from MsgBox as "Integer 6".
        return 6;
    }
    // emplace_back builds an owned string from the view; push_back wouldn't compile, since that
    // conversion is explicit.
    void Print(std::string_view line) override { lines.emplace_back(line); }

    // One entry for each box shown, in call order, as prompt|buttons|title.
    std::vector<std::string> boxes;
    std::vector<std::string> lines;
};

// One row: a script expression and the text Evaluate must return for it. That text is the type
// name and then the value, with strings in single quotes so that spaces show; a failure reads
// "Error" and its number, and Null stands alone. The type counts as much as the value:
// Abs(CInt(-32768)) must give "Long 32768", because 32768 doesn't fit an Integer. Inside a
// script's string a quote is written twice, so \"\"zero\"\" is the quoted word zero.
struct Case {
    const char* expression;
    const char* expected;
};

// Texts hold cp1252 bytes: "\xE9" is é, "\xC9" É.
constexpr Case kCases[] = {
    // math
    {"Abs(-5)", "Integer 5"},
    {"Abs(-2.5)", "Double 2.5"},
    {"Abs(\"-3\")", "Double 3"},
    {"Abs(CInt(-32768))", "Long 32768"},
    {"Abs(Null)", "Null"},
    {"Sgn(-0.5)", "Integer -1"},
    {"Sgn(0)", "Integer 0"},
    {"Int(-2.5)", "Double -3"},
    {"Fix(-2.5)", "Double -2"},
    {"Int(7)", "Integer 7"},
    {"Int(-1.5@)", "Currency -2"},
    {"Round(2.5)", "Double 2"},
    {"Round(3.5)", "Double 4"},
    {"Round(-2.5)", "Double -2"},
    {"Round(2.675, 2)", "Double 2.68"},
    {"Round(1.005, 2)", "Double 1"},
    {"Round(0.125, 2)", "Double 0.12"},
    {"Round(12.5@)", "Currency 12"},
    {"Round(CSng(2.5))", "Single 2"},
    {"Round(1.5, -1)", "Error 5"},
    {"Sqr(16)", "Double 4"},
    {"Sqr(-1)", "Error 5"},
    {"Log(Exp(2))", "Double 2"},
    {"Log(0)", "Error 5"},
    {"Exp(1000)", "Error 6"},
    {"Atn(1) * 4", "Double 3.14159265358979"},
    {"Sin(Null)", "Null"},
    // conversions
    {"Val(\" 1 2 3abc\")", "Double 123"},
    {"Val(\"&HFFFF\")", "Double -1"},
    {"Val(\"1.5e2x\")", "Double 150"},
    {"Val(\"-.5\")", "Double -0.5"},
    {"Val(\"1,234\")", "Double 1"},
    {"Val(\"\")", "Double 0"},
    {"Val(\"1e400\")", "Error 6"},
    {"Str(5)", "String ' 5'"},
    {"Str(-5)", "String '-5'"},
    {"Str(0.5)", "String ' .5'"},
    {"Str(Null)", "Null"},
    {"Str$(Null)", "Error 94"},
    {"Hex(255)", "String 'FF'"},
    {"Hex(-1)", "String 'FFFF'"},
    {"Hex(CLng(-1))", "String 'FFFFFFFF'"},
    {"Hex(65535)", "String 'FFFF'"},
    {"Hex(4294967295)", "Error 6"},
    {"Hex(Null)", "Null"},
    {"Hex$(Null)", "Error 94"},
    {"Oct(8)", "String '10'"},
    // text
    {"Len(\"abc\")", "Long 3"},
    {"Len(123)", "Long 3"},
    {"Len(Null)", "Null"},
    {"Left(\"abc\", 2)", "String 'ab'"},
    {"Left(\"abc\", 10)", "String 'abc'"},
    {"Left(\"abc\", -1)", "Error 5"},
    {"Left$(Null, 1)", "Error 94"},
    {"Right(\"abc\", 2)", "String 'bc'"},
    {"Mid(\"abcdef\", 2, 3)", "String 'bcd'"},
    {"Mid(\"abc\", 2)", "String 'bc'"},
    {"Mid(\"abc\", 5)", "String ''"},
    {"Mid(\"abc\", 0)", "Error 5"},
    {"Mid(\"abc\", 1, -1)", "Error 5"},
    {"Mid(Null, 1)", "Null"},
    {"InStr(\"abcabc\", \"c\")", "Long 3"},
    {"InStr(4, \"abcabc\", \"c\")", "Long 6"},
    {"InStr(1, \"ABC\", \"b\")", "Long 0"},
    {"InStr(1, \"ABC\", \"b\", 1)", "Long 2"},
    {"InStr(\"abc\", \"\")", "Long 1"},
    {"InStr(\"\", \"a\")", "Long 0"},
    {"InStr(9, \"abc\", \"a\")", "Long 0"},
    {"InStr(0, \"a\", \"a\")", "Error 5"},
    {"InStr(\"a\", Null)", "Null"},
    {"InStrRev(\"abcabc\", \"bc\")", "Long 5"},
    {"InStrRev(\"abcabc\", \"bc\", 5)", "Long 2"},
    {"InStrRev(\"abc\", \"x\")", "Long 0"},
    {"InStrRev(\"abc\", \"a\", 0)", "Error 5"},
    {"InStrRev(\"aaaa\", \"aa\")", "Long 3"},
    {"InStrRev(\"abcabc\", \"bc\", 4)", "Long 2"},
    {"InStrRev(\"aXbxc\", \"X\", -1, 1)", "Long 4"},
    {"InStrRev(\"abc\", \"\", 2)", "Long 2"},
    {"InStrRev(\"abc\", \"a\", 4)", "Long 0"},
    {"UCase(\"abc\xE9\")", "String 'ABC\xC9'"},
    {"LCase(\"ABC\xC9\")", "String 'abc\xE9'"},
    {"Trim(\"  a b  \")", "String 'a b'"},
    {"LTrim(\" a \")", "String 'a '"},
    {"RTrim(\" a \")", "String ' a'"},
    {"Space(3)", "String '   '"},
    {"Space(-1)", "Error 5"},
    {"Space(2 ^ 30)", "Error 7"},
    {"String(3, \"xy\")", "String 'xxx'"},
    {"String(2, 321)", "String 'AA'"},
    {"String(2 ^ 30, \"x\")", "Error 7"},
    {"String(2, \"\")", "Error 5"},
    {"Space(2 ^ 25) & Space(2 ^ 25) & \"x\"", "Error 7"},
    {"Len(Space(2 ^ 25) + Space(2 ^ 25))", "Long 67108864"},
    {"Chr(65)", "String 'A'"},
    {"Chr(256)", "Error 5"},
    {"Asc(\"A\")", "Integer 65"},
    {"Asc(\"\")", "Error 5"},
    {"StrComp(\"a\", \"B\")", "Integer 1"},
    {"StrComp(\"a\", \"B\", 1)", "Integer -1"},
    {"StrComp(\"a\", \"A\", 1)", "Integer 0"},
    {"StrComp(\"a\", Null)", "Null"},
    {"StrComp(\"a\", \"b\", 2)", "Error 5"},
    {"Replace(\"aXbXc\", \"X\", \"-\")", "String 'a-b-c'"},
    {"Replace(\"aXbXc\", \"x\", \"-\", 1, -1, 1)", "String 'a-b-c'"},
    {"Replace(\"aXbXc\", \"X\", \"-\", 3)", "String 'b-c'"},
    {"Replace(\"aXbXc\", \"X\", \"\", 1, 1)", "String 'abXc'"},
    {"Replace(\"abc\", \"\", \"-\")", "String 'abc'"},
    {"Replace(\"abc\", \"b\", \"-\", 0)", "Error 5"},
    {"Split(\"a,b,,c\", \",\")", "String(0 To 3) ['a', 'b', '', 'c']"},
    {"Split(\"a b c\", \" \", 2)", "String(0 To 1) ['a', 'b c']"},
    {"Split(\"aXbxc\", \"x\", -1, 1)", "String(0 To 2) ['a', 'b', 'c']"},
    {"Split(\"\")", "String(0 To -1) []"},
    {"Join(Split(\"a b c\"), \"-\")", "String 'a-b-c'"},
    {"Join(5)", "Error 13"},
    // Format
    {"Format(1234.5, \"0.00\")", "String '1234.50'"},
    {"Format(1234.5, \"#,##0.00\")", "String '1,234.50'"},
    {"Format(-1234.567, \"#,##0.0\")", "String '-1,234.6'"},
    {"Format(0.256, \"0%\")", "String '26%'"},
    {"Format(2.675, \"0.00\")", "String '2.68'"},
    {"Format(2.5, \"0\")", "String '3'"},
    {"Format(5, \"00\")", "String '05'"},
    {"Format(0.5, \"#.##\")", "String '.5'"},
    {"Format(5, \"#.##\")", "String '5.'"},
    {"Format(1234567, \"#,##0,\")", "String '1,235'"},
    {"Format(-5, \"0;(0)\")", "String '(5)'"},
    {"Format(0, \"0;(0);\"\"zero\"\"\")", "String 'zero'"},
    {"Format(-0.001, \"0.00\")", "String '0.00'"},
    {"Format(12345.678, \"0.00E+00\")", "String '1.23E+04'"},
    {"Format(0.000123, \"0.0E-0\")", "String '1.2E-4'"},
    {"Format(9.99, \"0.0E+00\")", "String '1.0E+01'"},
    {"Format(5551234567, \"(###) ###-####\")", "String '(555) 123-4567'"},
    {"Format(1234.5, \"\\$#,##0.00\")", "String '$1,234.50'"},
    {"Format(1234.5, \"Currency\")", "String '$1,234.50'"},
    {"Format(-1234.5, \"currency\")", "String '($1,234.50)'"},
    {"Format(0.123, \"Percent\")", "String '12.30%'"},
    {"Format(1234, \"Standard\")", "String '1,234.00'"},
    {"Format(1, \"Yes/No\")", "String 'Yes'"},
    {"Format(\"abc\", \"0.00\")", "String 'abc'"},
    {"Format(Null, \"0\")", "Null"},
    {"Format$(Null, \"0\")", "Error 94"},
    {"Format(Null, \"0;0;0;\"\"none\"\"\")", "String 'none'"},
    {"Format(\"hello\", \">\")", "String 'HELLO'"},
    {"Format(\"Hello\", \"<>\")", "String 'HELLO'"},
    {"Format(\"Hello \xC9\", \"><@@@@@@@\")", "String 'hello \xE9'"},
    {"Format(\"abc\", \"@@@@@\")", "String '  abc'"},
    {"Format(\"abc\", \"!@@@@@\")", "String 'abc  '"},
    {"Format(\"5551234\", \"@@@-@@@@\")", "String '555-1234'"},
    {"Format(#1/5/2000 13:07:09#, \"yyyy-mm-dd hh:nn:ss\")", "String '2000-01-05 13:07:09'"},
    {"Format(#1/5/2000#, \"dddd, mmmm d, yyyy\")", "String 'Wednesday, January 5, 2000'"},
    {"Format(#1/5/2000#, \"Long Date\")", "String 'Wednesday, January 5, 2000'"},
    {"Format(#1/5/2000#, \"Short Date\")", "String '1/5/2000'"},
    {"Format(#1/5/2000#, \"dd-mmm-yy\")", "String '05-Jan-00'"},
    {"Format(#1/5/2000 13:07#, \"h:mm AM/PM\")", "String '1:07 PM'"},
    {"Format(#1/5/2000 13:07#, \"hh:mm\")", "String '13:07'"},
    {"Format(#1/5/2000#, \"q\")", "String '1'"},
    {"Format(#1/5/2000#, \"ww\")", "String '2'"},
    {"Format(36526, \"yyyy\")", "String '2000'"},
    {"Format(1.5)", "String '1.5'"},
    {"Format(True)", "String 'True'"},
    // inspection
    {"IsNumeric(\"12\")", "Boolean True"},
    {"IsNumeric(\"12abc\")", "Boolean False"},
    {"IsNumeric(Empty)", "Boolean True"},
    {"IsNumeric(Null)", "Boolean False"},
    {"IsNumeric(#1/1/2000#)", "Boolean False"},
    {"IsDate(\"1/1/2000\")", "Boolean True"},
    {"IsDate(\"abc\")", "Boolean False"},
    {"IsDate(36526)", "Boolean False"},
    {"IsEmpty(Empty)", "Boolean True"},
    {"IsNull(Null)", "Boolean True"},
    {"IsObject(Nothing)", "Boolean True"},
    {"IsArray(Split(\"a\"))", "Boolean True"},
    {"IsMissing(5)", "Boolean False"},
    {"TypeName(1)", "String 'Integer'"},
    {"TypeName(1.5)", "String 'Double'"},
    {"TypeName(Nothing)", "String 'Nothing'"},
    {"TypeName(Split(\"a\"))", "String 'String()'"},
    {"TypeName(Null)", "String 'Null'"},
    {"VarType(\"a\")", "Integer 8"},
    {"VarType(Split(\"a\"))", "Integer 8200"},
    {"LBound(Split(\"a b\"))", "Long 0"},
    {"UBound(Split(\"a b\"))", "Long 1"},
    {"UBound(Split(\"\"))", "Long -1"},
    {"UBound(Split(\"a\"), 2)", "Error 9"},
    {"UBound(5)", "Error 13"},
    // dates and times, the clock pinned to 2024-03-15 14:30:45.250
    {"Now", "Date 3/15/2024 2:30:45 PM"},
    {"Date", "Date 3/15/2024"},
    {"Time", "Date 2:30:45 PM"},
    {"Timer", "Single 52245.25"},
    {"Year(#2/29/2000#)", "Integer 2000"},
    {"Month(#2/29/2000#)", "Integer 2"},
    {"Day(#2/29/2000#)", "Integer 29"},
    {"Weekday(#1/1/2000#)", "Integer 7"},
    {"Weekday(#1/1/2000#, 2)", "Integer 6"},
    {"Weekday(#1/1/2000#, 8)", "Error 5"},
    {"Hour(#13:45:10#)", "Integer 13"},
    {"Minute(#13:45:10#)", "Integer 45"},
    {"Second(#13:45:10#)", "Integer 10"},
    {"Second(0.99999999)", "Integer 0"},
    {"Year(\"3/1/1999\")", "Integer 1999"},
    {"Month(\"3/1\")", "Integer 3"},
    {"Year(Null)", "Null"},
    {"Year(\"abc\")", "Error 13"},
    {"DateSerial(2000, 13, 1)", "Date 1/1/2001"},
    {"DateSerial(2000, 3, 0)", "Date 2/29/2000"},
    {"DateSerial(2000, 1, -1)", "Date 12/30/1999"},
    {"DateSerial(99, 1, 1)", "Date 1/1/1999"},
    {"DateSerial(10000, 1, 1)", "Error 5"},
    {"TimeSerial(12, 30, 0)", "Date 12:30:00 PM"},
    {"TimeSerial(25, 0, 0)", "Date 12/31/1899 1:00:00 AM"},
    {"TimeSerial(-1, 0, 0)", "Date 12/29/1899 11:00:00 PM"},
    {"DateValue(\"1/5/2000 10:00\")", "Date 1/5/2000"},
    {"TimeValue(\"1/5/2000 10:00\")", "Date 10:00:00 AM"},
    {"DateAdd(\"m\", 1, #1/31/2000#)", "Date 2/29/2000"},
    {"DateAdd(\"yyyy\", 1, #2/29/2000#)", "Date 2/28/2001"},
    {"DateAdd(\"q\", 1, #11/30/2000#)", "Date 2/28/2001"},
    {"DateAdd(\"d\", -1, #1/1/2000#)", "Date 12/31/1999"},
    {"DateAdd(\"ww\", 2, #1/1/2000#)", "Date 1/15/2000"},
    {"DateAdd(\"h\", 25, #1/1/2000#)", "Date 1/2/2000 1:00:00 AM"},
    {"DateAdd(\"n\", -1, #1/1/2000#)", "Date 12/31/1999 11:59:00 PM"},
    {"DateAdd(\"x\", 1, #1/1/2000#)", "Error 5"},
    {"DateAdd(\"yyyy\", 9000, #1/1/2000#)", "Error 5"},
    {"DateDiff(\"d\", #1/1/2000#, #3/1/2000#)", "Long 60"},
    {"DateDiff(\"m\", #1/31/2000#, #2/1/2000#)", "Long 1"},
    {"DateDiff(\"yyyy\", #12/31/1999#, #1/1/2000#)", "Long 1"},
    {"DateDiff(\"q\", #3/31/2000#, #4/1/2000#)", "Long 1"},
    {"DateDiff(\"h\", #1:59#, #2:00#)", "Long 1"},
    {"DateDiff(\"ww\", #1/1/2000#, #1/2/2000#)", "Long 1"},
    {"DateDiff(\"w\", #1/1/2000#, #1/8/2000#)", "Long 1"},
    {"DateDiff(\"s\", #1/1/2000#, #1/1/2000 0:01#)", "Long 60"},
    {"DateDiff(\"d\", #3/1/2000#, #1/1/2000#)", "Long -60"},
    {"DatePart(\"q\", #5/1/2000#)", "Integer 2"},
    {"DatePart(\"y\", #2/1/2000#)", "Integer 32"},
    {"DatePart(\"w\", #1/1/2000#)", "Integer 7"},
    {"DatePart(\"ww\", #1/1/2000#)", "Integer 1"},
    {"DatePart(\"ww\", #1/2/2000#)", "Integer 2"},
    {"DatePart(\"ww\", #1/1/2000#, 2, 2)", "Integer 52"},
    {"DatePart(\"ww\", #1/3/2000#, 2, 2)", "Integer 1"},
    {"DatePart(\"ww\", #1/3/2000#, 1, 3)", "Integer 1"},
    // the host
    {"MsgBox(\"Sure?\", 4, \"Check\")", "Integer 6"},
    // names and forms that don't exist
    {"Left%(\"a\", 1)", "Error 35"},
    {"Abs$(1)", "Error 35"},
    {"NoSuchFunction(1)", "Error 35"},
};

// Shared by the plain and the decimal comma test. Some rows look inconsistent but pin real
// differences: Round(2.5) goes to the even 2, while Format(2.5, "0") rounds up to 3. InStrRev's
// start is where a match must end, so searching "abcabc" for "bc" from 4 skips the match at 5 to 6
// and gives 2. Two strings of 2 ^ 25 characters may be joined into 67108864, and one character
// more is Error 7.
void ExpectTheTable() {
    for (const Case& c : kCases) {
        // A fresh host and context for each row, so nothing one expression leaves behind can
        // change the next and rows may be added in any order.
        RecordingHost host;
        BuiltinContext context(host);
        // EXPECT lets the loop go on after a mismatch, and the streamed expression tells which row
        // failed, since the line number is the same for all of them.
        EXPECT_EQ(Evaluate(c.expression, context), c.expected) << c.expression;
    }
}

TEST(BuiltinsTest, GiveTheFamilysResults) {
    ExpectTheTable();
}

// A script's texts run to millions of characters. A search that compared at every position, or
// a case flag that mapped the whole text once for each flag, would take the product of the
// lengths here (hours); each of these answers at once.
TEST(BuiltinsTest, LongRepetitiveTextsCostNoProductOfTheirLengths) {
    // The texts are built to be the worst case for a plain search. A needle of 1000000 "a" and a
    // final "b" fails only on its last character, at each of 3000000 possible starts, about 3 *
    // 10^12 comparisons. InStrRev does find its needle, and the last place it fits starts at
    // 4000000 - 1000000 + 1 = 3000001. Split finds no delimiter and so returns one element, whose
    // upper bound is 0. Only results are checked: a slow search shows as a run that doesn't end,
    // not as a failed expectation.
    constexpr Case kLongTexts[] = {
        {"InStr(String(4000000, \"a\"), String(1000000, \"a\") & \"b\")", "Long 0"},
        {"InStr(1, String(4000000, \"a\"), String(1000000, \"A\") & \"b\", 1)", "Long 0"},
        {"InStrRev(String(4000000, \"a\"), String(1000000, \"a\"))", "Long 3000001"},
        {"InStrRev(String(4000000, \"a\"), String(1000000, \"A\"), -1, 1)", "Long 3000001"},
        {"Len(Replace(String(4000000, \"a\"), String(1000000, \"a\") & \"b\", \"x\"))",
         "Long 4000000"},
        {"UBound(Split(String(4000000, \"a\"), String(1000000, \"A\") & \"b\", -1, 1))", "Long 0"},
        {"Len(Format(String(4000000, \"a\"), String(1000000, \"<\")))", "Long 4000000"},
    };
    // None of these expressions asks for the clock or a message box, so they need no recording
    // host.
    for (const Case& c : kLongTexts) EXPECT_EQ(Evaluate(c.expression), c.expected) << c.expression;
}

// A locale with a decimal comma, compiled into a folder of its own so the test needs no
// locale the machine happens to have; nothing the engine reads or writes may follow it.
class DecimalCommaLocale : public ::testing::Test {
protected:
    // The steps depend on their order: build the locale, point the C library at its folder, load
    // it there, and only then make it the C++ global locale. A machine that can't build or load it
    // skips the test instead of failing it.
    void SetUp() override {
        // The process id keeps test runs that go on at the same time out of each other's folder.
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("enable-locale-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        // Set before the first possible skip, because TearDown runs even after a skipped SetUp and
        // needs the path to remove the folder.
        m_folder = folder;
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' 2>/dev/null";
        // localedef can return a nonzero status for mere warnings and still write the locale, so
        // the test is skipped only if the output is absent as well.
        if (std::system(command.c_str()) != 0 && !std::filesystem::exists(folder / "de_DE.UTF-8"))
            GTEST_SKIP() << "no locale definitions to build de_DE from";
        // glibc looks for locales in LOCPATH when setlocale is called, so this has to come first.
        setenv("LOCPATH", folder.c_str(), 1);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 didn't load";
        // Covers C++ streams, which take the global std::locale when they are constructed. The
        // constructor throws for an unknown name, which is why the setlocale check stands before
        // it.
        std::locale::global(std::locale("de_DE.UTF-8"));
        // Without a decimal comma in force the table would pass and prove nothing.
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    // The locale and the environment belong to the whole process, so both are put back for the
    // tests that run afterwards.
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
        unsetenv("LOCPATH");
        // The overload with an error code doesn't throw, so a folder that can't be removed doesn't
        // fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    // Kept from SetUp so that TearDown removes the same folder.
    std::filesystem::path m_folder;
};

// The expected texts keep their decimal points. A conversion that followed the locale would show
// in rows such as Format(1234.5, "0.00"), by writing "1234,50" or by reading the number only as
// far as the point.
TEST_F(DecimalCommaLocale, BuiltinsGiveTheSameResults) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    ASSERT_STREQ(buffer, "1,5");  // the C library does follow the locale
    ExpectTheTable();
}

// The calls share one context because the generator's state lives there from one Evaluate to the
// next. A negative argument restarts the sequence, no argument draws the next number, and 0
// returns the last one drawn again.
TEST(BuiltinsTest, RndRepeatsTheSequenceASeedStarts) {
    BuiltinContext context;
    const std::string first = Evaluate("Rnd(-3)", context);
    const std::string second = Evaluate("Rnd", context);
    EXPECT_EQ(Evaluate("Rnd(0)", context), second);
    EXPECT_NE(second, first);
    EXPECT_EQ(Evaluate("Rnd(-3)", context), first);
    EXPECT_EQ(Evaluate("Rnd", context), second);
    Evaluate("Randomize(7)", context);
    const std::string seeded = Evaluate("Rnd", context);
    // Repeats the two draws that came before the first Randomize(7), so that both calls start from
    // the same state. The comparison then holds even if Randomize mixes the old state into the new
    // one.
    Evaluate("Rnd(-3)", context);
    Evaluate("Rnd", context);
    Evaluate("Randomize(7)", context);
    EXPECT_EQ(Evaluate("Rnd", context), seeded);
    // Calls the function directly, without the evaluator, to check many draws against the range: 0
    // may occur, 1 may not. A script that scales Rnd to an index relies on the open upper end.
    for (int i = 0; i < 1000; ++i) {
        Variant value;
        const BuiltinBinding rnd = FindBuiltin("RND");
        ASSERT_EQ(CallBuiltin(rnd, context, {}, value), ErrorCode::None);
        ASSERT_GE(value.AsSingle(), 0.0f);
        ASSERT_LT(value.AsSingle(), 1.0f);
    }
}

// The suffix is passed apart from the name. With '$' the binding is marked as the text form, the
// one that answers Null with Error 94 in the table, where the plain form returns Null.
TEST(BuiltinsTest, AreBoundByNameInAnyCaseWithTheirArgumentCounts) {
    const BuiltinBinding mid = FindBuiltin("mID", '$');
    ASSERT_TRUE(mid);
    EXPECT_TRUE(mid.textForm);
    EXPECT_TRUE(AcceptsArgumentCount(*mid.builtin, 2));
    EXPECT_TRUE(AcceptsArgumentCount(*mid.builtin, 3));
    EXPECT_FALSE(AcceptsArgumentCount(*mid.builtin, 4));
    // A suffix the function doesn't have makes the lookup fail instead of falling back to the
    // plain form. Print isn't found either; its output is built by PrintLine.
    EXPECT_FALSE(FindBuiltin("Len", '$'));
    EXPECT_FALSE(FindBuiltin("Print"));
    Variant result;
    BuiltinContext context;
    // CallBuiltin checks the count itself, so a caller that skipped AcceptsArgumentCount gets an
    // error.
    EXPECT_EQ(CallBuiltin(FindBuiltin("Len"), context, {}, result), ErrorCode::WrongArgumentCount);
    for (const char* name :
         {"Abs",        "Sgn",        "Int",       "Fix",       "Round",   "Sqr",       "Exp",
          "Log",        "Sin",        "Cos",       "Tan",       "Atn",     "Rnd",       "Randomize",
          "CInt",       "CLng",       "CSng",      "CDbl",      "CCur",    "CStr",      "CBool",
          "CDate",      "CByte",      "CVar",      "Val",       "Str",     "Hex",       "Oct",
          "Len",        "Left",       "Right",     "Mid",       "InStr",   "InStrRev",  "UCase",
          "LCase",      "Trim",       "LTrim",     "RTrim",     "Space",   "String",    "Chr",
          "Asc",        "StrComp",    "Replace",   "Split",     "Join",    "Format",    "IsNumeric",
          "IsEmpty",    "IsNull",     "IsObject",  "IsArray",   "IsDate",  "IsMissing", "TypeName",
          "VarType",    "LBound",     "UBound",    "Now",       "Date",    "Time",      "Timer",
          "Year",       "Month",      "Day",       "Weekday",   "Hour",    "Minute",    "Second",
          "DateSerial", "TimeSerial", "DateValue", "TimeValue", "DateAdd", "DateDiff",  "DatePart",
          "MsgBox"}) {
        // Names each missing function in one run, because EXPECT doesn't stop at the first.
        EXPECT_TRUE(FindBuiltin(name)) << name;
    }
}

// One host serves both halves: the boxes come from evaluated expressions, the printed line from
// PrintLine used directly.
TEST(BuiltinsTest, MsgBoxAndPrintReachTheHost) {
    RecordingHost host;
    BuiltinContext context(host);
    EXPECT_EQ(Evaluate("MsgBox(\"Sure?\", 4, \"Check\")", context), "Integer 6");
    // With only a prompt, the number becomes text, the buttons default to 0 and the title is
    // empty, hence "42|0|".
    EXPECT_EQ(Evaluate("MsgBox(42)", context), "Integer 6");
    EXPECT_EQ(host.boxes, (std::vector<std::string>{"Sure?|4|Check", "42|0|"}));

    // Builds the line piece by piece. A number gets a space or minus sign in front and a space
    // behind: " 5 " is 3 characters and "-.5 " another 4. The semicolon adds nothing, so "x" is
    // the 8th. The comma pads with 6 spaces to 14, where the next print zone starts with True.
    // Null follows with no separator and so touches it.
    PrintLine line;
    ASSERT_EQ(line.Add(Variant::Integer(5)), ErrorCode::None);
    line.Separate(';');
    ASSERT_EQ(line.Add(Variant::Double(-0.5)), ErrorCode::None);
    line.Separate(';');
    ASSERT_EQ(line.Add(Variant::String("x")), ErrorCode::None);
    line.Separate(',');
    ASSERT_EQ(line.Add(Variant::Boolean(true)), ErrorCode::None);
    ASSERT_EQ(line.Add(Variant::Null()), ErrorCode::None);
    line.Finish(host);
    // An object reference that is Nothing has no text to print. The line has already been sent, so
    // this failure can't alter what the host recorded.
    EXPECT_EQ(line.Add(Variant::Nothing()), ErrorCode::ObjectNotSet);
    // ASSERT, because the next line reads the first element.
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0], " 5 -.5 x      TrueNull");
}

}  // namespace
}  // namespace enable
