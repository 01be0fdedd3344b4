/*
 * Tests the printing of scalars, text and arrays in two layouts chosen by the last argument, the
 * spaces per level. Zero or more puts the value on its own line and ends it with a newline, while
 * a negative number keeps everything on one line and leaves it open. The first indent applies in
 * both layouts.
 */
#include "kqoapi/groups/fnd/fndu_printvalue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace OstraneLP {
namespace {

using Printer = fndu_PrintValue;

TEST(FnduPrintValue, QuotedTextEscapesNonPrintableBytes) {
    std::ostringstream stream;
    Printer::printQuotedText(stream, "a\tb", 0, -1);
    EXPECT_EQ("\"a\\x09b\"", stream.str());
    std::ostringstream more;
    // The explicit length of 8 keeps the text from ending at its zero byte. Quote and backslash
    // are printable and pass unchanged, so of the two backslashes before x7F the first is data and
    // the second starts the escape.
    Printer::printQuotedText(more, std::string("\"\\\x7F\x80\xFF\0~ ", 8), 1, 2);
    EXPECT_EQ("  \"\"\\\\x7F\\x80\\xFF\\x00~ \"\n", more.str());
}

TEST(FnduPrintValue, ScalarsIndentAndEndTheLine) {
    std::ostringstream stream;
    // Unlike the quoted form, printText() lets the tab through as it is.
    Printer::printText(stream, "plain\t", 1, 3);
    Printer::printValue(stream, 'c', 0, 0);
    Printer::printValue(stream, short{-7}, 0, 0);
    Printer::printValue(stream, 42, 0, -1);
    stream << '|';
    Printer::printValue(stream, std::int64_t{-9000000000}, 0, 0);
    Printer::printValue(stream, 0.5f, 0, 0);
    Printer::printValue(stream, 2.25, 0, 0);
    Printer::printValue(stream, fndt_DatetimeTz(fndt_Datetime(1970, 1, 1), -330), 2, 1);
    EXPECT_EQ("   plain\t\nc\n-7\n42|-9000000000\n0.5\n2.25\n  01JAN1970_00:00:00.000-0530\n",
              stream.str());
}

TEST(FnduPrintValue, ArraysInBothForms) {
    const std::vector<int> empty;
    std::ostringstream oneLine;
    Printer::printValue(oneLine, std::span<const int>(empty), 0, -1);
    EXPECT_EQ("[ ]", oneLine.str());
    std::ostringstream multiLine;
    Printer::printValue(multiLine, std::span<const int>(empty), 0, 4);
    EXPECT_EQ("[\n]\n", multiLine.str());

    const std::vector<std::string> texts = {"a b", "c"};
    std::ostringstream textLine;
    Printer::printValue(textLine, std::span<const std::string>(texts), 2, -1);
    EXPECT_EQ("  [ a b c ]", textLine.str());

    const std::vector<std::int64_t> numbers = {1, -5000000000};
    std::ostringstream nested;
    // Elements sit one level deeper than the brackets: 1 * 2 = 2 spaces for the brackets and 2 * 2
    // = 4 for the elements.
    Printer::printValue(nested, std::span<const std::int64_t>(numbers), 1, 2);
    EXPECT_EQ("  [\n    1\n    -5000000000\n  ]\n", nested.str());
    std::ostringstream negativeLevel;
    // A negative level drops the indent of the first line only; the other lines use its absolute
    // value.
    Printer::printValue(negativeLevel, std::span<const std::int64_t>(numbers), -1, 2);
    EXPECT_EQ("[\n    1\n    -5000000000\n  ]\n", negativeLevel.str());
}

TEST(FnduPrintValue, FailedStreamGetsNothing) {
    std::ostringstream stream;
    stream.setstate(std::ios::failbit);
    const std::vector<int> values = {1, 2};
    Printer::printValue(stream, 5, 1, 1);
    Printer::printQuotedText(stream, "x", 0, 0);
    Printer::printValue(stream, std::span<const int>(values), 0, -1);
    // clear() resets only the state bits, so any bytes written by mistake would still show up
    // below.
    stream.clear();
    EXPECT_EQ("", stream.str());
}

}  // namespace
}  // namespace OstraneLP
