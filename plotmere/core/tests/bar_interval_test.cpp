/*
 * Checks how interval codes turn into text, letters and default bar counts, how typed text turns
 * back into a code, and which rows an interval combo gets. Negative codes stand for the named
 * periods, positive ones for minutes, and 0 for the default entry. The results depend on the feed
 * service flags and the default bar counts, which are shared by the whole process, so a test sets
 * the flags just before the calls that read them and the fixture puts both back.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/default_bar_counts.h"
#include "plotmere/core/series/feed_services.h"

namespace {

class BarInterval : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so one test's flags or counts can't change what the next
    // one sees.
    void TearDown() override {
        SetFeedServices(0);
        SetDefaultBarCounts(DefaultBarCounts{});
    }
};

TEST_F(BarInterval, FormatAndLetterTable) {
    const struct {
        int32_t code;
        const char* withBars;
        const char* withoutBars;
        char letter;
    } cases[] = {
        {-1, "Daily", "Daily", 'D'},
        {-2, "Weekly", "Weekly", 'W'},
        {-3, "Monthly", "Monthly", 'M'},
        {-4, "Quarterly", "Quarterly", 'Q'},
        {-5, "Yearly", "Yearly", 'Y'},
        {-6, "Daily", "Daily", 'D'},
        {0, "*(Default)", "*(Default)", 'H'},
        {5, "5", "Hourly", 'H'},
        {60, "60", "Hourly", 'H'},
        {-7, "-7", "Hourly", 'H'},
    };
    // The flags decide the text but not the letter: code 5 reads "5" under 0x7 and "Hourly" under
    // 0x1, while the negative codes with a name read the same under both. The unknown code -7 is
    // treated like a minute count.
    for (const auto& c : cases) {
        std::string text;
        SetFeedServices(0x7);
        FormatInterval(c.code, text);
        EXPECT_EQ(text, c.withBars) << c.code;
        SetFeedServices(0x1);
        FormatInterval(c.code, text);
        EXPECT_EQ(text, c.withoutBars) << c.code;
        EXPECT_EQ(GetIntervalLetter(c.code), c.letter) << c.code;
    }
}

TEST_F(BarInterval, ParseTable) {
    const struct {
        const char* text;
        int32_t withBars;
        int32_t withoutBars;
    } cases[] = {
        {"*", 0, 0},
        {"D", -1, -1},
        {"daily", -1, -1},
        {"w", -2, -2},
        {"M", -3, -3},
        {"q", -4, -4},
        {"Y", 5, -1},
        {"0", 5, -1},
        {"-3", 5, -1},
        {"15", 15, -1},
        {"60x", 60, -1},
        {"", 5, -1},
        {"99999999999", 2147483647, -1},
    };
    // With 0x2, text that names no period is read as a leading number, so "60x" gives 60; no
    // number, or one below 1, falls back to 5, and too large a number stops at the int32_t
    // maximum. Under 0x5 all such text gives -1. "Y" is no period here, although -5 formats as
    // "Yearly".
    for (const auto& c : cases) {
        SetFeedServices(0x2);
        EXPECT_EQ(ParseInterval(c.text), c.withBars) << c.text;
        SetFeedServices(0x5);
        EXPECT_EQ(ParseInterval(c.text), c.withoutBars) << c.text;
    }
}

TEST_F(BarInterval, DefaultBarCounts) {
    const std::pair<int32_t, int32_t> cases[] = {
        {-1, 510}, {-2, 416}, {-3, 300}, {-4, 300},  {-5, 100},   {-6, 2},
        {5, 468},  {60, 497}, {1, 390},  {390, 500}, {1000, 500}, {0, 510},
    };
    // Minute codes give whole days of bars: a 390-minute day has 78 bars of 5 minutes, so 468 is
    // six days, and 7 bars of 60 minutes, so 497 is 71 days.
    for (const auto& [code, count] : cases) EXPECT_EQ(GetDefaultBarCount(code), count) << code;

    // The DefaultBars dialog's settings apply to the running program.
    SetDefaultBarCounts({100, 90, 80, 70, 1000});
    EXPECT_EQ(GetDefaultBarCount(-1), 100);
    EXPECT_EQ(GetDefaultBarCount(-2), 90);
    EXPECT_EQ(GetDefaultBarCount(-3), 80);
    EXPECT_EQ(GetDefaultBarCount(-4), 70);
    EXPECT_EQ(GetDefaultBarCount(5), 936);  // 12 days of 78 bars
}

// The data starts as -99, which is no interval code, so a row added without its SetItemData call
// shows up in the comparison.
class RecordingCombo : public CIntervalCombo {
public:
    int32_t AddString(const std::string& text) override {
        items.push_back({text, -99});
        return static_cast<int32_t>(items.size()) - 1;
    }
    void SetItemData(int32_t index, int32_t data) override { items.at(index).second = data; }
    std::vector<std::pair<std::string, int32_t>> items;
};

TEST_F(BarInterval, FillIntervalCombo) {
    using Items = std::vector<std::pair<std::string, int32_t>>;
    SetFeedServices(0x7);
    RecordingCombo full;
    FillIntervalCombo(full, true);
    EXPECT_EQ(full.items, (Items{{"*", 0},
                                 {"1", 1},
                                 {"3", 3},
                                 {"5", 5},
                                 {"10", 10},
                                 {"15", 15},
                                 {"30", 30},
                                 {"60", 60},
                                 {"150", 150},
                                 {"Daily", -1},
                                 {"Weekly", -2},
                                 {"Monthly", -3},
                                 {"Quarterly", -4}}));
    SetFeedServices(0x1);
    RecordingCombo daily;
    FillIntervalCombo(daily, false);
    EXPECT_EQ(daily.items,
              (Items{{"Daily", -1}, {"Weekly", -2}, {"Monthly", -3}, {"Quarterly", -4}}));
}

}  // namespace
