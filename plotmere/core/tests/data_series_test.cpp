/*
 * Checks a series without any feed: its keys and titles, its arrays and dates, the ways of adding
 * or changing bars, and the dump to a file. Most tests start from DailySeries, whose values follow
 * from the bar index, so an expected number can be worked out from its position. Adding a bar has
 * to keep the bar count, the dates and the arrays in step, and much of the file checks the calls
 * that must be refused or must leave gaps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/tests/temp_folder.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/feed_services.h"
#include "plotmere/core/time/time_value.h"

namespace {

// A daily series of n bars on consecutive days from 2026-03-02 with
// open/high/low/close/volume of 10+i, 12+i, 9+i, 11+i, 1000*i.
std::unique_ptr<CDataSeries> DailySeries(int n, int32_t interval = -1) {
    auto s = std::make_unique<CDataSeries>("IBM", interval, 0, 0);
    // Reserves exactly n bars, so the series comes back full and another AppendBar is refused.
    s->Reserve(n);
    s->AddPriceArrays();
    for (int i = 0; i < n; ++i) {
        const double v[5] = {10.0 + i, 12.0 + i, 9.0 + i, 11.0 + i, 1000.0 * i};
        // The day of the month is simply 2 + i, so n can't go past 30, and weekends aren't
        // skipped.
        s->AppendBar(2026, 3, 2 + i, 0, 0, v, 5);
    }
    return s;
}

TEST(DataSeries, KeysAndTitles) {
    SetFeedServices(0x7);
    const struct {
        const char* symbol;
        int32_t interval;
        const char* key;
        const char* numberKey;
        char letter;
    } cases[] = {
        {"$SPX", -1, "SPX:D", "42:D", 'D'}, {"IBM", 5, "IBM:D", "42:D", 'H'},
        {"$$X", -2, "$X:W", "42:W", 'W'},   {"MSFT", -3, "MSFT:M", "42:M", 'M'},
        {"A", -4, "A:Q", "42:Q", 'Q'},      {"A", -5, "A:Y", "42:Y", 'Y'},
        {"A", -6, "A:D", "42:D", 'D'},      {"", 0, ":D", "42:D", 'H'},
    };
    // The key drops one leading dollar sign, so "$$X" becomes "$X". Its letter differs from
    // GetIntervalLetter for minute codes: interval 5 has the key letter D but the letter H, so a
    // key alone doesn't tell a 5-minute series from a daily one.
    for (const auto& c : cases) {
        const CDataSeries s(c.symbol, c.interval, 0, 0);
        std::string key;
        s.FormatKey(key);
        EXPECT_EQ(key, c.key);
        s.FormatNumberKey(key, 42);
        EXPECT_EQ(key, c.numberKey);
        EXPECT_EQ(s.GetIntervalLetter(), c.letter);
    }

    CDataSeries daily("IBM", -1, 0, 0);
    daily.SetName("International Business Machines");
    std::string title;
    daily.GetTitle(title);
    EXPECT_EQ(title, "IBM-International Business Machines-Daily");
    // A minute series with session 0 to 0 is marked "(ALL)" in its title, while the daily one
    // above with the same session isn't. Without a name of its own, a series uses its symbol,
    // hence "IBM-IBM".
    CDataSeries allHours("IBM", 5, 0, 0);
    allHours.GetTitle(title);
    EXPECT_EQ(title, "IBM-IBM-5(ALL)");
    CDataSeries session("IBM", 5, 34200, 57600);
    session.GetTitle(title);
    EXPECT_EQ(title, "IBM-IBM-5");
    SetFeedServices(0);
}

TEST(DataSeries, NewSeriesAndTextFields) {
    CDataSeries s("IBM", -1, 0, 0);
    EXPECT_EQ(s.GetName(), "IBM");
    EXPECT_EQ(s.GetSectorNumber(), -1);
    EXPECT_EQ(s.GetGroupNumber(), -1);
    EXPECT_TRUE(s.IsNotReady(false));
    // Until the series is loaded, even field 0 is refused and the caller's string keeps its
    // content.
    std::string text = "untouched";
    EXPECT_FALSE(s.GetTextField(0, text));
    EXPECT_EQ(text, "untouched");

    s.SetLoaded(true);
    s.SetExchange("NYSE");
    const std::pair<int32_t, const char*> fields[] = {
        {0, "IBM"}, {1, "IBM"}, {22, "NYSE"}, {27, "Sector"}, {28, "Group"}};
    for (const auto& [id, expected] : fields) {
        ASSERT_TRUE(s.GetTextField(id, text)) << id;
        EXPECT_EQ(text, expected);
    }
    // Being loaded isn't enough: an id without a text field is still refused.
    EXPECT_FALSE(s.GetTextField(2, text));
}

TEST(DataSeries, ArraysValidityAndRemoval) {
    auto s = DailySeries(3);
    ASSERT_EQ(s->GetArrayCount(), 5);
    EXPECT_EQ(s->FindArray("Close"), 3);
    EXPECT_EQ(s->FindArray("close"), -1);
    EXPECT_EQ(s->GetArray(3)->GetFlags() & CDataSeries::kArrayClose, CDataSeries::kArrayClose);
    EXPECT_EQ(s->GetValue(3, 2), 13.0);
    // An array index past the end reads as a missing value.
    EXPECT_EQ(s->GetValue(7, 0), kNoValue);

    const int32_t added = s->AddArray("SqzConf");
    // A new array is sized to the bars already there, three here, and starts with missing values.
    EXPECT_EQ(added, 5);
    EXPECT_EQ(s->GetArray(added)->GetCount(), 3);
    EXPECT_EQ(s->GetValue(added, 1), kNoValue);

    s->SetLoaded(true);
    // With false only loading counts; with true the arrays must be valid as well.
    EXPECT_FALSE(s->IsNotReady(false));
    EXPECT_TRUE(s->IsNotReady(true));
    for (int i = 0; i < 5; ++i) s->SetArrayValid(i);
    EXPECT_FALSE(s->IsArrayValid(added));
    EXPECT_FALSE(s->IsArrayValid(99));
    // Only the added array was left invalid, so it alone is removed. The result tells whether
    // anything was removed, so the second call gives false.
    EXPECT_TRUE(s->RemoveInvalidArrays());
    EXPECT_EQ(s->GetArrayCount(), 5);
    EXPECT_FALSE(s->RemoveInvalidArrays());
    EXPECT_FALSE(s->IsNotReady(true));
}

TEST(DataSeries, DatesAndLookups) {
    auto s = DailySeries(3);
    const int32_t d0 = ComposeTime(2026, 3, 2, 0, 0, 0);
    EXPECT_EQ(s->GetDate(0), d0);
    EXPECT_EQ(s->GetDate(3), -1);
    EXPECT_EQ(s->GetDate(-1), -1);
    // Bar times are days counted from 1899-12-30, where 25569 is 1970-01-01; the division turns
    // seconds into days.
    EXPECT_DOUBLE_EQ(s->GetBarTime(0), d0 / 86400.0 + 25569.0);
    EXPECT_EQ(s->GetBarTime(5), 0.0);
    EXPECT_EQ(s->FindBarAtOrBefore(d0 - 1), -1);
    // The lookup rounds down: five seconds into the second day is still bar 1. A time before the
    // first bar gives -1, and one after the last gives the last bar.
    EXPECT_EQ(s->FindBarAtOrBefore(d0 + 86400 + 5), 1);
    EXPECT_EQ(s->FindBarAtOrBefore(d0 + 99 * 86400), 2);
    double v = 0;
    EXPECT_TRUE(s->GetValueAtDate(3, d0 + 86400, v));
    EXPECT_EQ(v, 12.0);
    // Unlike FindBarAtOrBefore, this needs the exact date, so one minute off finds nothing.
    EXPECT_FALSE(s->GetValueAtDate(3, d0 + 86400 + 60, v));
}

TEST(DataSeries, AppendingNeedsRoomAndAValidDate) {
    auto s = DailySeries(2);  // capacity 2, full
    const double v[5] = {1, 2, 3, 4, 5};
    // A full series doesn't grow here; the bar is dropped without an error.
    s->AppendBar(2026, 3, 10, 0, 0, v, 5);
    EXPECT_EQ(s->GetBarCount(), 2);

    CDataSeries empty("IBM", -1, 0, 0);  // capacity 0
    empty.AddPriceArrays();
    empty.AppendBar(2026, 3, 10, 0, 0, v, 5);
    EXPECT_EQ(empty.GetBarCount(), 0);

    CDataSeries flat("IBM", -1, 0, 0);
    flat.Reserve(3);
    flat.AddCloseArray();  // one array only: the flat bar fills what exists
    // There is room for this bar, but 2040 lies past January 2038, where a signed 32-bit count of
    // seconds ends, so it is refused.
    flat.AppendBar(2040, 1, 1, 0, 0, v, 1);
    EXPECT_EQ(flat.GetBarCount(), 0);
    flat.AppendFlatBar(2026, 3, 2, 0, 0, 7.5);
    flat.AppendValueBar(ComposeTime(2026, 3, 3, 0, 0, 0), 8.5, 4);
    // A date of -1 is no date and adds no bar, which leaves the two bars before it.
    flat.AppendValueBar(-1, 9.5, 1);
    EXPECT_EQ(flat.GetBarCount(), 2);
    EXPECT_EQ(flat.GetValue(0, 0), 7.5);
    EXPECT_EQ(flat.GetValue(0, 1), 8.5);
    EXPECT_EQ(flat.GetArray(0)->GetCount(), 2);
}

TEST(DataSeries, UpdateBarRaisesHighLowersLowAndReplacesMissing) {
    auto s = DailySeries(2);  // bar 1: high 13, low 10
    // Close and volume are simply replaced, while high and low can only widen the bar: 12.0 is
    // below the stored high of 13 and 10.5 above the stored low of 10, so both stay.
    s->UpdateBar(1, 11.5, 12.0, 10.5, 77);
    EXPECT_EQ(s->GetValue(CDataSeries::kClose, 1), 11.5);
    EXPECT_EQ(s->GetValue(CDataSeries::kHigh, 1), 13.0);
    EXPECT_EQ(s->GetValue(CDataSeries::kLow, 1), 10.0);
    EXPECT_EQ(s->GetValue(CDataSeries::kVolume, 1), 77.0);
    s->UpdateBar(1, 11.5, 14.0, 9.5, 78);
    EXPECT_EQ(s->GetValue(CDataSeries::kHigh, 1), 14.0);
    EXPECT_EQ(s->GetValue(CDataSeries::kLow, 1), 9.5);
    // A missing new value never wins; a missing stored one is replaced.
    s->UpdateBar(1, 11.5, kNoValue, kNoValue, 78);
    EXPECT_EQ(s->GetValue(CDataSeries::kLow, 1), 9.5);
    s->GetArray(CDataSeries::kLow)->GetBuffer()[1] = kNoValue;
    s->GetArray(CDataSeries::kHigh)->GetBuffer()[1] = kNoValue;
    s->UpdateBar(1, 11.5, 12.25, 11.25, 78);
    EXPECT_EQ(s->GetValue(CDataSeries::kLow, 1), 11.25);
    EXPECT_EQ(s->GetValue(CDataSeries::kHigh, 1), 12.25);
    s->UpdateBar(2, 1, 1, 1, 1);  // past the bars: nothing
    EXPECT_EQ(s->GetBarCount(), 2);
}

TEST(DataSeries, QuoteBarsLandOnFutureDates) {
    auto s = DailySeries(3);
    // Puts dates after the last bar, so that a quote can name its bar by index before the bar
    // exists.
    s->ExtendDates(3, -1);
    s->AppendOhlcvBar(3, 1, 2, 0.5, 1.5, 100);
    EXPECT_EQ(s->GetBarCount(), 4);
    EXPECT_EQ(s->GetValue(CDataSeries::kClose, 3), 1.5);
    // A skipped day: the gap bar stays missing, the new bar is counted.
    s->AppendOhlcvBar(5, 3, 4, 2.5, 3.5, 200);
    EXPECT_EQ(s->GetBarCount(), 6);
    EXPECT_EQ(s->GetArray(0)->GetCount(), 6);
    EXPECT_EQ(s->GetValue(CDataSeries::kClose, 4), kNoValue);
    EXPECT_EQ(s->GetValue(CDataSeries::kVolume, 5), 200.0);

    // An hour past date 6 still belongs to bar 6. The count of 4 fills open, high, low and close
    // and leaves the volume missing.
    s->AppendValueBarAtDate(s->GetDate(6) + 3600, 9.0, 4);
    EXPECT_EQ(s->GetBarCount(), 7);
    EXPECT_EQ(s->GetValue(CDataSeries::kOpen, 6), 9.0);
    EXPECT_EQ(s->GetValue(CDataSeries::kVolume, 6), kNoValue);
    s->AppendValueBarAtDate(s->GetDate(2), 1.0, 4);  // an existing bar is left alone
    EXPECT_EQ(s->GetValue(CDataSeries::kOpen, 2), 12.0);
}

TEST(DataSeries, SetValueAtTime) {
    auto s = DailySeries(4);  // 2026-03-02 .. 03-05
    const int32_t closeArray = CDataSeries::kClose;
    // Noon on the 3rd falls to the bar of that day, and the result is the index of the bar
    // written.
    EXPECT_EQ(s->SetValueAtTime(2026, 3, 3, 12, 0, closeArray, 50.0, -1), 1);
    EXPECT_EQ(s->GetValue(closeArray, 1), 50.0);
    EXPECT_EQ(s->SetValueAtTime(2026, 3, 9, 0, 0, closeArray, 51.0, -1), 3);
    // The last argument names the bar: 1 writes bar 1 although the 9th lies after every bar. With
    // -1, as in the call above, the date picks it and gives bar 3.
    EXPECT_EQ(s->SetValueAtTime(2026, 3, 9, 0, 0, closeArray, 52.0, 1), 1);
    EXPECT_EQ(s->SetValueAtTime(2026, 3, 1, 0, 0, closeArray, 53.0, -1), -1);
    EXPECT_EQ(s->SetValueAtTime(2026, 3, 2, 0, 0, closeArray, 54.0, -1), 0);
    // An array past the end is "no bar", not bar 0.
    EXPECT_EQ(s->SetValueAtTime(2026, 3, 3, 0, 0, 9, 55.0, -1), -1);

    // The second daily code fills the latest slot still missing.
    auto two = DailySeries(3, -6);
    // The new array has all three slots missing and the date arguments are zero, so each call
    // takes the next free slot from the end: 2, 1, 0, then -1 when none is left.
    const int32_t extra = two->AddArray("Extra");
    EXPECT_EQ(two->SetValueAtTime(0, 0, 0, 0, 0, extra, 1.0, -1), 2);
    EXPECT_EQ(two->SetValueAtTime(0, 0, 0, 0, 0, extra, 2.0, -1), 1);
    EXPECT_EQ(two->SetValueAtTime(0, 0, 0, 0, 0, extra, 3.0, -1), 0);
    EXPECT_EQ(two->SetValueAtTime(0, 0, 0, 0, 0, extra, 4.0, -1), -1);
}

TEST(DataSeries, ReverseBarsTurnsNewestFirstAround) {
    auto s = std::make_unique<CDataSeries>("IBM", -1, 0, 0);
    s->Reserve(3);
    s->AddPriceArrays();
    for (int i = 0; i < 3; ++i) {
        const double v[5] = {1.0 + i, 2.0 + i, 0.5 + i, 1.5 + i, 10.0 * i};
        s->AppendBar(2026, 3, 6 - i, 0, 0, v, 5);  // Fri, Thu, Wed
    }
    // Dates and arrays must turn together: Wednesday, added last with close 3.5, becomes bar 0,
    // and Friday, with volume 0, becomes bar 2. The arrays also end up valid, though the test
    // never marks them so.
    s->ReverseBars();
    EXPECT_EQ(s->GetDate(0), ComposeTime(2026, 3, 4, 0, 0, 0));
    EXPECT_EQ(s->GetDate(2), ComposeTime(2026, 3, 6, 0, 0, 0));
    EXPECT_EQ(s->GetValue(CDataSeries::kClose, 0), 3.5);
    EXPECT_EQ(s->GetValue(CDataSeries::kVolume, 2), 0.0);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(s->IsArrayValid(i));
    EXPECT_EQ(s->GetDate(3), ComposeTime(2026, 3, 9, 0, 0, 0));  // future dates follow
}

TEST(DataSeries, FindLastPeriodStart) {
    // Builds a close-only series with one bar for each date and gives the index where its last
    // period starts. The values are all the same because only the dates matter.
    const auto series = [](int32_t interval, std::vector<int32_t> dates) {
        auto s = std::make_unique<CDataSeries>("X", interval, 0, 0);
        s->Reserve(static_cast<int32_t>(dates.size()));
        s->AddCloseArray();
        for (int32_t d : dates) s->AppendValueBar(d, 1.0, 1);
        return s->FindLastPeriodStart();
    };
    const auto t = [](int y, int mo, int d, int h = 0) { return ComposeTime(y, mo, d, h, 0, 0); };
    // Daily and weekly: the last bar's year.
    EXPECT_EQ(series(-1, {t(2025, 12, 30), t(2025, 12, 31), t(2026, 1, 2), t(2026, 1, 5)}), 2);
    EXPECT_EQ(series(-2, {t(2025, 12, 19), t(2025, 12, 26), t(2026, 1, 2), t(2026, 1, 9)}), 2);
    EXPECT_EQ(series(-3, {t(2025, 12, 1), t(2026, 1, 1)}), 0);
    // Bar 0 is never examined.
    EXPECT_EQ(series(-1, {t(2025, 12, 31), t(2026, 1, 2), t(2026, 1, 5)}), 0);
    // Under 30 minutes: the day.
    EXPECT_EQ(
        series(5, {t(2026, 3, 5, 15), t(2026, 3, 5, 16), t(2026, 3, 6, 9), t(2026, 3, 6, 10)}), 2);
    // 30 to 59 minutes: the week (Fri, Mon, Tue).
    EXPECT_EQ(series(30, {t(2026, 3, 5, 9), t(2026, 3, 6, 9), t(2026, 3, 9, 9), t(2026, 3, 10, 9)}),
              2);
    // A gap of a whole week is an earlier week even on an earlier weekday.
    EXPECT_EQ(series(30, {t(2026, 3, 2), t(2026, 3, 3), t(2026, 3, 11)}), 2);
    // 60 minutes and more: the month.
    EXPECT_EQ(series(60, {t(2026, 2, 26), t(2026, 2, 27), t(2026, 3, 2), t(2026, 3, 3)}), 2);
    // No bars also gives 0, so the result alone doesn't show that a first bar exists.
    EXPECT_EQ(series(60, {}), 0);
}

TEST(DataSeries, DumpToFile) {
    const TempFolder temp("datadump");
    const std::string path = temp.PathOf("DataDump.txt");
    CDataSeries closeOnly("IBM", -1, 0, 0);
    closeOnly.Reserve(1);
    closeOnly.AddCloseArray();
    closeOnly.AppendFlatBar(2026, 3, 2, 0, 0, 1.0);
    // A series with only closes can't supply the columns of a line, and the refusal comes before
    // any file is created.
    EXPECT_FALSE(closeOnly.DumpToFile(path));
    EXPECT_FALSE(std::filesystem::exists(path));

    auto s = DailySeries(2);
    ASSERT_TRUE(s->DumpToFile(path));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // One line for each bar, oldest first: date, open, high, low, close, volume. The prices have
    // no trailing zeros, while the volume has six decimals.
    EXPECT_EQ(text.str(),
              "2026/03/02,10,12,9,11,0.000000\n"
              "2026/03/03,11,13,10,12,1000.000000\n");
}

}  // namespace
