/*
 * Table-driven checks of two text parsers, followed by direct calls to small exported functions
 * that need no connection. The parser cases pin down how odd input is treated, and the export
 * cases pin down buffer bounds and fixed answers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "zeb/text/interval_text.h"
#include "zeb/text/security_text.h"
#include "zeb/zeb.h"

namespace zeb {
namespace {

// With a blank present, only the last word is recast: "IBM US STOCK" becomes "IBM US Stock", and
// "$X y" keeps its dollar sign. The byte \xE9 passes through unchanged.
TEST(SecurityText, KindAddedOnlyWithoutABlank) {
    const std::pair<const char*, const char*> cases[] = {
        {"$SPX", "SPX Index"},          {"$PMX", "PMX Index"},
        {"ACME", "ACME Stock"},         {"IBM", "IBM Stock"},
        {"IBM US STOCK", "IBM US Stock"}, {"VOD LN stock", "VOD LN Stock"},
        {"$X y", "$X Y"},               {"IBM ", "IBM "},
        {"a b\xE9Z", "a B\xE9z"},       {"", " Stock"},
    };
    for (const auto& [symbol, expected] : cases) EXPECT_EQ(SecurityText(symbol), expected) << symbol;
}

// Letters count in either case. Zero, negative and unreadable text fall back to 5, while an
// oversized number saturates at INT_MAX.
TEST(IntervalText, FirstLetterOrLeadingNumber) {
    const std::pair<const char*, int> cases[] = {
        {"D", -1}, {"weekly", -2}, {"Q", -4},  {"y", -5},    {"m", -3},  {"15", 15},
        {"0", 5},  {"-3", 5},      {"abc", 5}, {" 30x", 30}, {"+7", 7},  {"", 5},
        {"99999999999999999999", INT_MAX},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseIntervalText(text), expected) << text;
    EXPECT_EQ(ParseIntervalText(nullptr), 5);
}

TEST(SmallExports, ServiceNameIsABoundedCopy) {
    char buffer[12];
    std::memset(buffer, '#', sizeof buffer);
    ZEBGetServiceName(buffer, 3);
    // A size below the name's length cuts it without a terminator, so the fourth byte is still the
    // filler.
    EXPECT_EQ(std::string(buffer, 4), "Ost#");
    ZEBGetServiceName(buffer, 7);
    EXPECT_EQ(std::string(buffer, 8), "Ostrane#");
    // Spare room is filled with zeros up to the size given, and the byte after it stays untouched.
    ZEBGetServiceName(buffer, 10);
    EXPECT_EQ(std::string(buffer, 11), std::string("Ostrane\0\0\0#", 11));
    std::memset(buffer, '#', sizeof buffer);
    ZEBGetServiceName(buffer, 0);
    ZEBGetServiceName(buffer, -5);
    ZEBGetServiceName(nullptr, 10);
    EXPECT_EQ(buffer[0], '#');
}

TEST(SmallExports, DescriptionAndTickerWindowStubs) {
    EXPECT_EQ(ZEBGetServices(), 7u);
    EXPECT_EQ(ZEBNeedsAppInfo(), 0);
    ZEBSetAppInfo("PlotmereRT", 1, 2, 3, 4);
    EXPECT_STREQ(ZEBGetHelpURL(), "https://www.ostrane.example/software/index.html");
    EXPECT_STREQ(ZEBGetSymbolURL(), "https://www.ostrane.example/apps/data?pid=symsearch");

    EXPECT_EQ(ZEBTWCreate(1, 2), 0u);
    EXPECT_EQ(ZEBTWGetDefaultHeight(0), 0);
    EXPECT_EQ(ZEBTWGetDefaultWidth(0), 0);
    ZEBTWResize(0, 1, 2, 3, 4);
    ZEBTWSetSymbol(0, "ACME");
    ZEBTWShow(0, 1);
    ZEBTWDestroy(0);
}

}  // namespace
}  // namespace zeb
