/*
 * Covers the text side of pairs: a leg such as "IBM*2", a whole pair typed as a name, and lines of
 * an import file. Typed names go through CPairList::FindPair, which parses an unknown name and
 * keeps the result as a temporary pair. Names that cannot be split into two symbols must leave the
 * list empty.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "plotmere/core/pairs/pair_import.h"
#include "plotmere/core/pairs/pair_list.h"
#include "plotmere/core/pairs/pair_series.h"

namespace {

// The weight is the number after the first '*'. A missing, unreadable or zero weight becomes 1.0,
// and a second '*' ends the number, so "IBM*3*4" weighs 3.
TEST(PairLegText, SymbolAndWeight) {
    const struct {
        std::string text;
        CPairLeg leg;
    } cases[] = {
        {"IBM", {"IBM", 1.0}},     {"IBM*2", {"IBM", 2.0}}, {"IBM*0.5", {"IBM", 0.5}},
        {"IBM*0", {"IBM", 1.0}},   {"IBM*", {"IBM", 1.0}},  {"IBM*x", {"IBM", 1.0}},
        {"IBM*3*4", {"IBM", 3.0}}, {"", {"", 1.0}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseLeg(c.text), c.leg) << c.text;
}

TEST(PairParsedName, TypedNamesBecomeTemporaryPairs) {
    const struct {
        std::string name;
        CPairLeg longLeg, shortLeg;
    } cases[] = {
        {"#IBM-MSFT", {"IBM", 1.0}, {"MSFT", 1.0}},
        {"#IBM*2:MSFT", {"IBM", 2.0}, {"MSFT", 1.0}},
        {"#A;B*3", {"A", 1.0}, {"B", 3.0}},
        // The first separator splits, whichever it is.
        {"#A&B-C", {"A", 1.0}, {"B-C", 1.0}},
        {"#A!B", {"A", 1.0}, {"B", 1.0}},
        {"#A@B", {"A", 1.0}, {"B", 1.0}},
        {"#A+B", {"A", 1.0}, {"B", 1.0}},
        {"#A.B", {"A", 1.0}, {"B", 1.0}},
    };
    for (const auto& c : cases) {
        // A fresh list for each name makes index 0 and a count of 1 the only right results.
        CPairList list;
        const int32_t i = list.FindPair(c.name);
        ASSERT_EQ(i, 0) << c.name;
        const CPairSeries& pair = *list.GetAt(i);
        EXPECT_EQ(pair.name, c.name);
        EXPECT_EQ(pair.longLegs, std::vector{c.longLeg});
        EXPECT_EQ(pair.shortLegs, std::vector{c.shortLeg});
        EXPECT_EQ(pair.modified, 0);
        EXPECT_EQ(pair.temporary, 1);
        EXPECT_EQ(list.FindPair(c.name), i) << "found again, not parsed twice";
        EXPECT_EQ(list.GetCount(), 1);
    }
}

TEST(PairParsedName, NotAPair) {
    // No separator, or a side without a symbol (a leading separator once
    // read the long side from before the text).
    for (const std::string name : {"#IBMMSFT", "#IBM", "", "-MSFT", "#-MSFT", "#IBM-", "#*2-X"}) {
        CPairList list;
        EXPECT_EQ(list.FindPair(name), -1) << name;
        // A failed lookup must not leave a half-parsed pair behind.
        EXPECT_EQ(list.GetCount(), 0);
    }
}

TEST(PairParsedName, FirstLongSymbol) {
    CPairList list;
    std::string symbol;
    // The name is not in the list yet, so this lookup goes through parsing, and the weight is
    // stripped from the symbol.
    EXPECT_TRUE(list.GetFirstLongSymbol("#IBM*2-MSFT", symbol));
    EXPECT_EQ(symbol, "IBM");
    // On failure the caller's string keeps its old value, so callers have to look at the result.
    symbol = "kept";
    EXPECT_FALSE(list.GetFirstLongSymbol("#NOTHING", symbol));
    EXPECT_EQ(symbol, "kept");

    // A stored pair may have no legs, so finding the name does not mean there is a first leg to
    // read.
    auto empty = std::make_unique<CPairSeries>();
    empty->name = "#EMPTY";
    list.AddPair(std::move(empty), true);
    EXPECT_FALSE(list.GetFirstLongSymbol("#EMPTY", symbol));
}

TEST(PairImportText, RandomTextNeverCrashes) {
    std::mt19937 random(7);
    static const char kChars[] = "ab,, \r\n\t*-#\0\xff";
    // The explicit length keeps the NUL inside the alphabet, and the minus one drops only the
    // literal's own terminator. The comma is listed twice so that it comes up more often and more
    // lines split into two fields.
    const std::string alphabet(kChars, sizeof kChars - 1);
    for (int round = 0; round < 3000; ++round) {
        std::string text(random() % 700, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        for (const CPairSeries& pair : ParseImportedPairs(text, "G")) {
            // Must be an ASSERT, because the checks below index the first leg of each side.
            ASSERT_EQ(pair.longLegs.size(), 1u);
            ASSERT_EQ(pair.shortLegs.size(), 1u);
            EXPECT_FALSE(pair.longLegs[0].symbol.empty());
            EXPECT_FALSE(pair.shortLegs[0].symbol.empty());
            EXPECT_EQ(pair.name, "#" + pair.longLegs[0].symbol + "-" + pair.shortLegs[0].symbol);
            EXPECT_LE(pair.name.size(), 256u);
        }
    }
}

}  // namespace
