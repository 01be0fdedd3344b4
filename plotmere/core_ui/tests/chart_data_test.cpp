/*
 * Exercises chart settings, their tagged-file form and the report table. The chart tests share a
 * fixture that pins the time zone and the clock. Its file tests either save one chart and load it
 * into another or hand-build a record, load it and look at what changed and what stayed. Others
 * drive a series request through a test router and a font choice through a scripted dialog. The
 * report table tests need no fixture and check the computed columns and the reuse of rows.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include <optional>
#include <string>
#include <vector>

#include "platform/base/time_zone_database.h"
#include "platform/base/wall_clock.h"
#include "platform/ui/font_dialog.h"
#include "platform/ui/message_queue.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/sessions/session_list.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/recording_window.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

namespace {

using platform::ui::LogFont;

// Pins New York time for each test, which may pin another zone in its body. The pins are set
// through platform-wide functions, so TearDown clears them to keep them out of later tests.
class ChartDataTest : public TaggedFileTest {
protected:
    void SetUp() override {
        TaggedFileTest::SetUp();
        PinZone("America/New_York");
    }
    void TearDown() override {
        platform::SetLocalNowForTesting(std::nullopt);
        platform::SetLocalTimeZoneForTesting(std::nullopt);
        TaggedFileTest::TearDown();
    }
    // Fixes the zone's rules for 2026 and the local time at 10:00 on 15 January. That is winter,
    // so standard time applies and Chicago runs one hour behind New York.
    static void PinZone(const char* zone) {
        platform::SetLocalTimeZoneForTesting(platform::ZoneRuleForYear(zone, 2026));
        platform::SetLocalNowForTesting(platform::SystemTime{2026, 1, 0, 15, 10, 0, 0, 0});
    }
    // Closes the file before returning its path, so a reader opens a finished record.
    std::string Saved(const CChartData& data) {
        const std::string path = PathOf("chart.bin");
        CTaggedFile file;
        EXPECT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        data.Save(file);
        file.Close();
        return path;
    }
    static bool LoadFrom(CChartData& data, const std::string& path) {
        CTaggedFile file;
        EXPECT_TRUE(file.Open(path, CTaggedFile::kModeRead));
        return data.Load(file);
    }
    // A settings group with the given items and no colours group.
    static TaggedBytes Record(const TaggedBytes& settings) {
        TaggedBytes bytes;
        // The outer Begin and End wrap the whole record and the inner pair the settings, the same
        // two levels a reader has to enter.
        return bytes.Begin().Begin().Append(settings).End().End();
    }
};

TEST_F(ChartDataTest, DefaultsOfANewChart) {
    CChartData data;
    EXPECT_EQ(data.interval, -1);
    EXPECT_EQ(data.sessionStart, -1);
    EXPECT_EQ(data.displayLocks, 1);
    EXPECT_EQ(data.snapshotWindow, 1);
    EXPECT_EQ(data.barSpacing, 6);
    EXPECT_EQ(data.reportColumnWidth, 200);
    EXPECT_EQ(data.chartType, CChartData::kBars);
    EXPECT_EQ(data.chartOffset, 5);
    EXPECT_EQ(data.menuId, 156);
    EXPECT_EQ(data.nextStudyId, 1);
    EXPECT_EQ(data.colors[0], 0xCCFFFFu);
    EXPECT_EQ(data.colors[12], 0xFFFFFFFFu);
    EXPECT_EQ(data.colors[13], 0xFFFFFFFFu);
    EXPECT_EQ(data.colors[18], 0x008000u);
    EXPECT_EQ(data.colors[33], 0x00FF00u);
    const LogFont& font = data.GetFont();
    EXPECT_EQ(font.height, -11);
    EXPECT_EQ(font.weight, 400);
    EXPECT_EQ(font.outPrecision, 3);
    EXPECT_EQ(font.clipPrecision, 2);
    // Variable pitch (2) combined with the Swiss family (32).
    EXPECT_EQ(font.pitchAndFamily, 34);
    EXPECT_EQ(font.GetFaceName(), "Arial");
    // Text measurements depend on the fonts of the machine, so these checks compare sizes with
    // each other instead of with fixed pixel counts.
    EXPECT_GT(data.lineHeight, 0);
    EXPECT_GT(data.spaceWidth, 0);
    EXPECT_GE(data.monthLabelWidth, data.labelSpacingWidth);
    EXPECT_GT(data.labelSpacingWidth, data.spaceWidth);
    EXPECT_EQ(data.GetSeries(), nullptr);
}

TEST_F(ChartDataTest, SavedRecordLoadsBackWithTheSameSettings) {
    CChartData saved;
    saved.symbol = "IBM";
    saved.interval = 5;
    // Seconds from midnight: 34200 is 9:30 and 57600 is 16:00.
    saved.sessionStart = 34200;
    saved.sessionEnd = 57600;
    saved.symbolLock = 1;
    saved.crosshairs = 1;
    // Differs from the default of 6, as chartOffset below differs from 5, so a setting that was
    // not restored would show up.
    saved.barSpacing = 9;
    saved.chartType = CChartData::kCandles;
    saved.chartOffset = -1;
    saved.hideMinorAxis = 1;
    saved.colors[12] = 0x123456;
    saved.colors[35] = 0x00ABCDEF;
    LogFont font = CChartData::DefaultFont();
    font.height = -16;
    font.weight = 700;
    font.SetFaceName("DejaVu Sans");
    saved.SetFont(font);
    // Taken after SetFont, so it belongs to the new font; the loaded chart has to arrive at the
    // same height.
    const int32_t line = saved.lineHeight;

    CChartData loaded;
    // Set on the target alone: after the load it must read 0, so an old notice doesn't survive
    // loading.
    loaded.altNotice = 1;
    ASSERT_TRUE(LoadFrom(loaded, Saved(saved)));
    EXPECT_EQ(loaded.symbol, "IBM");
    EXPECT_EQ(loaded.interval, 5);
    EXPECT_EQ(loaded.sessionStart, 34200);
    EXPECT_EQ(loaded.sessionEnd, 57600);
    EXPECT_EQ(loaded.symbolLock, 1);
    EXPECT_EQ(loaded.crosshairs, 1);
    EXPECT_EQ(loaded.barSpacing, 9);
    EXPECT_EQ(loaded.chartType, CChartData::kCandles);
    EXPECT_EQ(loaded.chartOffset, -1);
    EXPECT_EQ(loaded.hideMinorAxis, 1);
    EXPECT_EQ(loaded.colors, saved.colors);
    EXPECT_EQ(loaded.GetFont(), font);
    EXPECT_EQ(loaded.lineHeight, line);
    EXPECT_EQ(loaded.altNotice, 0);
}

// Session times are local in memory and Eastern on file. From Chicago, 30600 + 3600 is stored as
// 34200 and 54000 + 3600 as 57600, and loading in the same zone takes the hour off again.
TEST_F(ChartDataTest, FilesKeepTheSessionInEasternTime) {
    PinZone("America/Chicago");
    CChartData saved;
    saved.sessionStart = 30600;  // 8:30 Chicago
    saved.sessionEnd = 54000;    // 15:00
    const std::string path = Saved(saved);
    CTaggedFile file;
    ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
    // Enters the record's outer group and then its settings group by hand. Reading the raw items
    // shows the stored times before CChartData::Load converts them back.
    file.BeginGroup();
    file.BeginGroup();
    std::vector<std::pair<int32_t, int32_t>> sessions;
    while (const CTaggedItem* item = file.ReadItem()) {
        if (item->GetTag() == 344 || item->GetTag() == 345)
            sessions.emplace_back(item->GetTag(), item->GetInt());
    }
    const std::vector<std::pair<int32_t, int32_t>> eastern = {{344, 34200}, {345, 57600}};
    EXPECT_EQ(sessions, eastern);
    CChartData loaded;
    ASSERT_TRUE(LoadFrom(loaded, path));
    EXPECT_EQ(loaded.sessionStart, 30600);
    EXPECT_EQ(loaded.sessionEnd, 54000);
}

TEST_F(ChartDataTest, MissingColoursUnknownTagsAndBadFontRecords) {
    PinZone("America/Chicago");
    CChartData data;
    data.colors[4] = 0x111111;
    // The record below has no session items. If Load converted these times regardless, 30600 would
    // come back as 27000.
    data.sessionStart = 30600;
    data.sessionEnd = 54000;
    const LogFont before = data.GetFont();
    TaggedBytes settings;
    // Mixes good items with ones Load has to pass over: an unknown tag, font blobs one byte short
    // of and one byte beyond the 60 a font record takes, and a double under an integer tag. Tag
    // 200 comes last to prove that reading carries on past them.
    settings.String(102, "MSFT")
        .Int(9999, 7)
        .Blob(106, std::vector<uint8_t>(59, 1))
        .Blob(106, std::vector<uint8_t>(61, 1))
        .Double(103, 5.0)  // not an integer item: skipped
        .Int(200, 1);
    ASSERT_TRUE(LoadFrom(data, WriteFile(Record(settings).Get())));
    EXPECT_EQ(data.symbol, "MSFT");
    EXPECT_EQ(data.dataWindow, 1);
    EXPECT_EQ(data.interval, -1);
    EXPECT_EQ(data.colors[4], 0x111111u);
    EXPECT_EQ(data.GetFont(), before);
    // A window the file didn't give stays in local time.
    EXPECT_EQ(data.sessionStart, 30600);
    EXPECT_EQ(data.sessionEnd, 54000);
}

// A font taller or wider than any screen's text is a damaged record: the chart keeps its font
// rather than make scales and panes of gigabytes.
TEST_F(ChartDataTest, AFontRecordOfNoScreensSizeIsIgnored) {
    // A font height can have either sign, so 16384 is tried both ways. The third case has an
    // ordinary height and is out of bounds by its width alone.
    for (const auto& [height, width] : {std::pair{-16384, 0}, {16384, 0}, {-16, 20000}}) {
        CChartData data;
        const LogFont before = data.GetFont();
        LogFont huge = before;
        huge.height = height;
        huge.width = width;
        // The blob has the proper record size, so it can be turned down only for the dimensions
        // inside it.
        const std::array<uint8_t, LogFont::kSize> record = huge.ToBytes();
        TaggedBytes settings;
        settings.Blob(106, std::vector<uint8_t>(record.begin(), record.end()));
        ASSERT_TRUE(LoadFrom(data, WriteFile(Record(settings).Get())));
        EXPECT_EQ(data.GetFont(), before) << height << " x " << width;
    }
}

TEST_F(ChartDataTest, AFontRecordWithoutTerminatorIsCutShort) {
    CChartData data;
    std::vector<uint8_t> record(60, 0);
    // The four bytes read little-endian as 0xFFFFFFF0, which is -16 as a signed 32-bit number.
    record[0] = 0xF0;  // height -16
    record[1] = record[2] = record[3] = 0xFF;
    // The face name takes bytes 28 to 59, 32 characters. Filling them all leaves no terminator, so
    // the load has to keep 31 and end the name with a zero.
    std::fill(record.begin() + 28, record.end(), 'W');
    TaggedBytes settings;
    settings.Blob(106, record);
    ASSERT_TRUE(LoadFrom(data, WriteFile(Record(settings).Get())));
    EXPECT_EQ(data.GetFont().height, -16);
    EXPECT_EQ(data.GetFont().GetFaceName(), std::string(31, 'W'));
    EXPECT_EQ(data.GetFont().faceName.back(), '\0');
}

TEST_F(ChartDataTest, RequestsTheSeriesForItsSessionWindow) {
    TestSeriesRouter router;
    router.useFeed = false;
    struct Case {
        const char* name;
        int32_t allHours;
        int32_t start;
        int32_t end;
    };
    int32_t ownStart = 0;
    int32_t ownEnd = 0;
    // Looked up rather than written out, so the test holds for whatever session the lookup gives
    // for this symbol.
    FindSessionTimes("IBM", &ownStart, &ownEnd);
    const Case cases[] = {
        {"all hours", 1, 34200, 57600},
        {"stored window", 0, 36000, 50400},
        {"own session", 0, -1, -1},
    };
    // All hours asks for 0 to 0 even though a window is stored, a stored window is used as it
    // stands, and -1 falls back to the symbol's own session.
    const std::pair<int32_t, int32_t> expected[] = {{0, 0}, {36000, 50400}, {ownStart, ownEnd}};
    RecordingWindow chart;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // On the heap so that it can be destroyed partway through the pass and the client count
        // checked afterwards.
        auto data = std::make_unique<CChartData>();
        data->subscriber.SetOwner(chart.Handle());
        // The chart has no symbol or interval yet, so this request must leave the cache empty.
        data->RequestSeries();
        EXPECT_EQ(router.cache.GetCount(), 0u);
        data->symbol = "IBM";
        data->interval = 15;
        data->allHours = cases[i].allHours;
        data->sessionStart = cases[i].start;
        data->sessionEnd = cases[i].end;
        data->RequestSeries();
        ASSERT_EQ(router.cache.GetCount(), 1u);
        CSeriesCacheEntry* entry = router.cache.GetAt(0);
        EXPECT_EQ(entry->GetSeries()->GetSessionStart(), expected[i].first);
        EXPECT_EQ(entry->GetSeries()->GetSessionEnd(), expected[i].second);
        EXPECT_EQ(entry->GetRequestedBarCount(), GetDefaultBarCount(15));
        // The requested series is first pending under the chart's subscription. Calling
        // OnSeriesLoaded by hand plays the part of the load notice, after which the chart returns
        // the series as its own and counts as the entry's one client.
        EXPECT_EQ(data->subscriber.GetPendingSeries(data->subscriptionId), entry->GetSeries());
        EXPECT_EQ(data->subscriber.OnSeriesLoaded(entry->GetSeries()), 1);
        EXPECT_EQ(data->GetSeries(), entry->GetSeries());
        EXPECT_EQ(entry->GetClientCount(), 1);
        // Destroying the chart must release its hold on the entry, while the entry itself stays in
        // the cache.
        data.reset();
        EXPECT_EQ(entry->GetClientCount(), 0);
        // Lets the next case again expect exactly one entry, at index 0.
        router.cache.RemoveAll();
    }
}

// Takes the place of the font dialog: it records the font it was offered and returns the prepared
// answer, where an empty one counts as cancel.
class ScriptedFonts : public platform::ui::FontDialogService {
public:
    std::optional<LogFont> ChooseFont(const LogFont& initial) override {
        offered = initial;
        return answer;
    }
    std::optional<LogFont> answer;
    LogFont offered;
};

TEST_F(ChartDataTest, ChooseFontReplacesAndMeasuresOnlyOnOk) {
    ScriptedFonts fonts;
    platform::ui::SetFontDialogService(&fonts);
    CChartData data;
    // No answer is set yet, so the dialog is cancelled; it must still have been offered the
    // chart's current font.
    EXPECT_FALSE(data.ChooseFont());
    EXPECT_EQ(fonts.offered, CChartData::DefaultFont());
    LogFont big = CChartData::DefaultFont();
    // From 11 to 30 units high, enough for the measured line height to grow.
    big.height = -30;
    fonts.answer = big;
    const int32_t before = data.lineHeight;
    EXPECT_TRUE(data.ChooseFont());
    EXPECT_EQ(data.GetFont(), big);
    EXPECT_GT(data.lineHeight, before);
    // The service is a local object, so it must not stay installed after the test. The checks
    // above are EXPECT, not ASSERT, so a failed one still gets here.
    platform::ui::SetFontDialogService(nullptr);
}

// value, prior, format -> change, percent.
TEST(ReportTable, ChangeAndPercentTable) {
    struct Case {
        double value;
        double prior;
        int32_t format;
        double change;
        double percent;
    };
    const double none = kNoValue;
    // The percent is taken against the size of the prior value: from -50 to -40 the change is 10
    // and the percent 10 / 50, +20 rather than -20. A prior of 0 gives a percent of 0 instead of a
    // division. A missing value or prior, or a text row, has neither change nor percent.
    const Case cases[] = {
        {55.0, 50.0, 2, 5.0, 10.0},  {-40.0, -50.0, 2, 10.0, 20.0},
        {55.0, 0.0, 2, 55.0, 0.0},   {55.0, none, 2, none, none},
        {none, 50.0, 2, none, none}, {7.0, 3.0, CReportTable::kTextResource, none, none},
    };
    CReportTable table;
    // Colours 1 and 2 are merely distinct numbers, enough to show that value and prior colours
    // aren't swapped.
    for (const Case& c : cases) table.SetRow("Close", c.format, c.value, c.prior, 1, 2);
    ASSERT_EQ(table.GetRowCount(), static_cast<int32_t>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const CReportTable::Row& row = table.GetRow(static_cast<int32_t>(i));
        EXPECT_EQ(row.change, cases[i].change);
        EXPECT_EQ(row.percent, cases[i].percent);
        EXPECT_EQ(row.valueColor, 1u);
        EXPECT_EQ(row.priorColor, 2u);
    }
}

TEST(ReportTable, NamesAreCutAndAShorterPassKeepsTheRowsBeyond) {
    CReportTable table;
    table.SetRow(std::string(80, 'n'), 2, 1, 1, 0, 0);
    table.SetRow("Second", 2, 2, 1, 0, 0);
    EXPECT_EQ(table.GetRow(0).name, std::string(63, 'n'));
    // Moves writing back to the first row without dropping rows: the next SetRow replaces row 0,
    // while row 1 keeps its name and value and the count stays at 2.
    table.Rewind();
    EXPECT_EQ(table.SetRow("Only", 2, 3, 1, 0, 0), 1);
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetRow(0).name, "Only");
    EXPECT_EQ(table.GetRow(1).name, "Second");
    EXPECT_EQ(table.GetRow(1).value, 2);
}
}  // namespace
