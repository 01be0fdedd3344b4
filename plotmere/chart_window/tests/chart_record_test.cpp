/*
 * Saves chart windows to layout files and loads them back, checking the tagged record's order, its
 * effect on a chart and how older or damaged records are taken. The fixture opens charts in an MDI
 * main frame, with the user data folder, the file dialogs and the current symbol under the test's
 * control. Files come either from a real chart's save or from bytes built group by group, so a
 * test can shape a record that a current chart wouldn't write. Results are read from the loaded
 * chart, from a text description of the file's groups, or by comparing the bytes of two saves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/base/folders.h"
#include "platform/base/tests/temp_folder.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window/frame_window.h"
#include "plotmere/chart_window/chart/chart_view_kind.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/embedded/report_wnd.h"
#include "plotmere/chart_window/embedded/snapshot_panel.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/chart_window/panes/study_pane_wnd.h"
#include "plotmere/chart_window/tests/chart_test_support.h"
#include "plotmere/charts/view/base_frame.h"
#include "plotmere/charts/view/buffered_wnd.h"
#include "plotmere/charts/view/child_frames.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/random_edits.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/dialogs/tests/scripted_services.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/oscillators/study_rsi.h"
#include "plotmere/studies/testing/fake_chart.h"

namespace chart_test {
namespace {

using dialogs::testing::DialogServiceScope;
using dialogs::testing::ScriptedDialogService;

// The items of a tagged file in order, groups as braces; groups nested
// deeper than `depth` show as "{..}". Ints "tag=value", blobs
// "tag:blob(size)", texts "tag'text'", doubles "tag~value".
void DescribeGroup(CTaggedFile& file, int depth, int level, std::string& out) {
    // ReadItem gives null both before a nested group and at the end of the current one;
    // AtNestedGroup tells the two apart. On return the group is still open, and the caller that
    // began it ends it.
    for (;;) {
        if (const CTaggedItem* item = file.ReadItem()) {
            int32_t size = 0;
            const std::string tag = std::to_string(item->GetTag());
            switch (item->GetType()) {
                case CTaggedItem::kInt:
                    out += " " + tag + "=" + std::to_string(item->GetInt());
                    break;
                case CTaggedItem::kBlob:
                    // Called for the size alone; the bytes would make the expected strings
                    // unreadable.
                    item->GetBlob(&size);
                    out += " " + tag + ":blob(" + std::to_string(size) + ")";
                    break;
                case CTaggedItem::kDouble:
                    out += " " + tag + "~" + std::to_string(item->GetDouble());
                    break;
                default:
                    out += " " + tag + "'" + item->GetText() + "'";
                    break;
            }
            continue;
        }
        if (!file.AtNestedGroup()) return;
        file.BeginGroup();
        // The group is begun and ended without reading its content, so EndGroup has to pass over
        // what is left. With depth 2, the top group (level 0) and its children (level 1) are
        // written out, and the children's own groups show as "{..}".
        if (level >= depth) {
            out += " {..}";
        } else {
            out += " {";
            DescribeGroup(file, depth, level + 1, out);
            out += " }";
        }
        file.EndGroup();
    }
}

std::string Describe(const std::string& path, int depth) {
    CTaggedFile file;
    // EXPECT, as gtest's ASSERT macros return without a value and so don't compile in a function
    // that returns a string.
    EXPECT_TRUE(file.Open(path, CTaggedFile::kModeRead));
    std::string out;
    DescribeGroup(file, depth, 0, out);
    return out;
}

// A file that can't be opened gives an empty vector, so two missing files would compare equal;
// check that both were saved before comparing them.
std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Tests write the same name again in a loop, and a shorter file must not keep the tail of the
    // longer one before it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Chart frames in an MDI frame as the workspace makes them, the user data
// folder a fresh one, file dialogs and message boxes scripted, reports of
// every kind made as spies.
class ChartRecordTest : public ::testing::Test {
protected:
    // Differs from the {300, 200, 900, 650} given to charts that load a layout, so a frame moved
    // by the file shows.
    static constexpr ui::Rect kSourcePlace{20, 30, 520, 430};

    ChartRecordTest() {
        CBufferedWnd::FreeSharedBuffer();
        // With no feed a requested series stays pending, so tests can look it up with
        // GetPendingSeries and fill it by hand.
        router.useFeed = false;
        InstallChartView();
        // Reads the member at each call, so a test can change the current symbol after its charts
        // are open.
        GetViewServices().currentSymbol = [this] { return CurrentSymbol{current, -1, 0}; };
        GetViewServices().markMainFrameModified = [this] {
            ++modified;
            return nullptr;
        };
        EXPECT_TRUE(main.CreateFrame({0, 0, 1000, 700}, "Plotmere"));
    }
    // The windows go first, while the services and the view kind they were made with are still
    // installed, and messages they posted are handled before those are put back. The services'
    // lambdas hold this fixture, so they must not outlive it.
    ~ChartRecordTest() override {
        main.DestroyWindow();
        ui::PumpPostedMessages();
        InstallChildViewKind(kViewKindChart, savedKind);
        GetViewServices() = savedServices;
        CBufferedWnd::FreeSharedBuffer();
    }

    // The frame is created as a child of the main frame while still held here, then ownership
    // passes to the main frame. The reference stays good until that frame closes.
    CBaseFrame& OpenFrame(const ui::Rect& place) {
        std::unique_ptr<CBaseFrame> made = MakeChildFrame(kViewKindChart);
        EXPECT_TRUE(made->CreateChild(main, place, made->Traits().kindName));
        return static_cast<CBaseFrame&>(main.AdoptChild(std::move(made)));
    }
    CChartWnd& OpenChart(const ui::Rect& place = kSourcePlace) {
        return *dynamic_cast<CChartWnd*>(OpenFrame(place).GetView());
    }
    static ui::MdiChildFrame& FrameOf(CChartWnd& chart) {
        return *dynamic_cast<ui::MdiChildFrame*>(chart.GetParent());
    }

    // IBM daily with an average over the bars, RSI in a pane of 30 % and
    // the first report kind.
    CChartWnd& OpenFullChart() {
        // Gives the counts the tests expect: two panes, two studies in the bar pane (the price
        // study first, the average at index 1) and one report. Both added studies take the price
        // study as input, which a load has to connect again.
        CChartWnd& chart = OpenChart();
        chart.SetSymbol("IBM", -1, 0, true);
        CChartData& data = chart.Data();
        CBarPane& bar = *chart.GetBarPane();
        bar.AddStudy(CreateStudy(CStudyMA::kCommand, bar.FirstStudy(), &data, data.nextStudyId++));
        chart.InsertStudyPane(
            CreateStudy(CStudyRSI::kCommand, bar.FirstStudy(), &data, data.nextStudyId++), -1, 30);
        chart.AddReport(chart_ids::kReportSectorType1);
        chart.SetTitle("Twin");
        return chart;
    }

    std::string PathOf(const std::string& name) const { return temp.PathOf(name); }

    // Member order matters: the user data folder needs the temp folder's path and the dialog scope
    // needs its service, and destruction runs the other way round.
    TempFolder temp{"chart_record"};
    // Files the chart writes to the user data folder under its own names, such as the default
    // layout and the clone, are therefore found through PathOf.
    platform::ScopedUserDataFolder userData{temp.Path().string()};
    TestSeriesRouter router;
    ScriptedDialogService dialogs;
    DialogServiceScope dialogScope{dialogs};
    ScopedSpyReports reports;
    // Member initialisers run before the constructor's body, so this and the view kind below are
    // copied before the body replaces them.
    ViewServices savedServices = GetViewServices();
    // With no chart kind installed beforehand, an empty one is put back at the end.
    ChildViewKind savedKind =
        FindChildViewKind(kViewKindChart) ? *FindChildViewKind(kViewKindChart) : ChildViewKind{};
    std::string current = "MSFT";
    int modified = 0;
    ui::MdiFrame main;
};

TEST_F(ChartRecordTest, SaveWritesTheRecordInItsOrder) {
    CChartWnd& full = OpenFullChart();
    ASSERT_TRUE(full.SaveLayoutFile(PathOf("full.clo"), false));
    // After the version item comes one group holding five: chart data, frame (placement and
    // title), panes, reports and a last one. Item 131 is a count: two panes, the bar pane
    // included, and one report, whose command id follows as 211.
    EXPECT_EQ(Describe(PathOf("full.clo"), 2),
              " 100=2000 { { {..} {..} } { 284:blob(44) 334'Twin' } { 131=2 {..} {..} }"
              " { 131=1 211=34826 } { {..} {..} } }");

    // Without placement the frame group stays, empty; no reports count 0.
    CChartWnd& plain = OpenChart();
    // The title is stored beside the placement in the frame group, so leaving out the placement
    // drops it too.
    plain.SetTitle("Kept out");
    ASSERT_TRUE(plain.SaveLayoutFile(PathOf("plain.clo"), true));
    EXPECT_EQ(Describe(PathOf("plain.clo"), 2),
              " 100=2000 { { {..} {..} } { } { 131=1 {..} } { 131=0 } { {..} {..} } }");
}

// Into a chart holding other things: they go, the record's come, and the
// chart saves to the same bytes.
TEST_F(ChartRecordTest, ALoadedLayoutReplacesTheChartAndSavesTheSame) {
    CChartWnd& full = OpenFullChart();
    // These three are seen again after the load as the scale's log mode and as the hidden symbol
    // lock box and snapshot.
    full.Data().logScale = 1;
    full.Data().displayLocks = 0;
    full.Data().snapshotWindow = 0;
    ASSERT_TRUE(full.SaveLayoutFile(PathOf("full.clo"), false));

    CChartWnd& other = OpenChart({300, 200, 900, 650});
    CChartData& data = other.Data();
    // Gives this chart more than the file holds: three panes against two, two reports against one.
    // A load that added to the chart, or left something behind, would show in the counts.
    other.InsertStudyPane(CreateStudy(CStudyRSI::kCommand, other.GetBarPane()->FirstStudy(), &data,
                                      data.nextStudyId++));
    other.InsertStudyPane(CreateStudy(CStudyRSI::kCommand, other.GetBarPane()->FirstStudy(), &data,
                                      data.nextStudyId++));
    other.AddReport(chart_ids::kReportGroup);
    other.AddReport(chart_ids::kReportGroup);
    data.anchor = 1;
    // The last argument ignores the stored placement; the load further down passes false to apply
    // it.
    ASSERT_TRUE(other.LoadLayoutFile(PathOf("full.clo"), true, true));

    ASSERT_EQ(other.GetPaneCount(), 2);
    ASSERT_EQ(other.GetBarPane()->GetStudyCount(), 2);
    ASSERT_EQ(other.GetReportCount(), 1);
    EXPECT_EQ(other.GetReport(0)->GetCommandId(), chart_ids::kReportSectorType1);
    EXPECT_EQ(data.anchor, 0);
    EXPECT_EQ(other.GetTitle(), "Twin");
    EXPECT_DOUBLE_EQ(other.GetPane(1)->heightPercentage, 30.0);
    EXPECT_EQ(other.GetBarPane()->RightScale().logMode, 1);
    EXPECT_FALSE(other.GetSymbolLockBox().IsWindowVisible());
    EXPECT_FALSE(other.GetSnapshot().IsWindowVisible());
    // The average and RSI read the price study again, under fresh ids.
    CStudy* average = other.GetBarPane()->GetStudy(1);
    CStudy* rsi = other.GetPane(1)->FirstStudy();
    EXPECT_EQ(average->GetInputStudy(), other.GetBarPane()->FirstStudy());
    EXPECT_EQ(rsi->GetInputStudy(), other.GetBarPane()->FirstStudy());
    EXPECT_NE(average->studyId, rsi->studyId);
    // The counter has to end above both ids, or the next study added would share one.
    EXPECT_GT(data.nextStudyId, std::max(average->studyId, rsi->studyId));
    // The stored symbol asked for afresh.
    EXPECT_EQ(data.symbol, "IBM");
    EXPECT_NE(data.subscriber.GetPendingSeries(data.subscriptionId), nullptr);
    // Placement ignored: the frame stays.
    EXPECT_EQ(FrameOf(other).GetWindowPlacement().normalPosition, (ui::Rect{300, 200, 900, 650}));

    // Placement from the file applies only when asked.
    std::vector<uint8_t> first = Bytes(PathOf("full.clo"));
    ASSERT_TRUE(other.SaveLayoutFile(PathOf("again.clo"), false));
    // The frames still stand at different places, and the placement is part of the record. Once it
    // is loaded too, the same save has to give equal bytes.
    EXPECT_NE(Bytes(PathOf("again.clo")), first);
    ASSERT_TRUE(other.LoadLayoutFile(PathOf("full.clo"), true, false));
    ASSERT_TRUE(other.SaveLayoutFile(PathOf("again.clo"), false));
    EXPECT_EQ(Bytes(PathOf("again.clo")), first);
}

// Load Layout drops the stored symbol for the application's unless the
// chart is locked to its symbol; the stored layout's lock counts.
TEST_F(ChartRecordTest, LoadLayoutEndsOnTheCurrentSymbolUnlessLocked) {
    // Three symbols tell the outcomes apart: IBM is the file's, AAPL the loading chart's own and
    // MSFT the application's. Lock 0 ends on MSFT and lock 1 on IBM, though the loading chart
    // itself set no lock.
    for (const int32_t lock : {0, 1}) {
        SCOPED_TRACE(lock);
        CChartWnd& source = OpenChart();
        source.SetSymbol("IBM", -1, 0, true);
        source.Data().symbolLock = lock;
        ASSERT_TRUE(source.SaveLayoutFile(PathOf("layout.clo"), true));

        CChartWnd& chart = OpenChart({300, 200, 900, 650});
        chart.SetSymbol("AAPL", -1, 0, true);
        dialogs.fileAnswer = PathOf("layout.clo");
        // Reset after the setup, so that the count below covers the command alone.
        modified = 0;
        chart.SendMessage(ui::kWmCommand, chart_ids::kLoadLayout);
        EXPECT_FALSE(dialogs.lastFileRequest.save);
        EXPECT_EQ(dialogs.lastFileRequest.filter,
                  "Chart Layout(*.clo)|*.clo|All Files (*.*)|*.*||");
        EXPECT_EQ(dialogs.lastFileRequest.defaultExtension, "clo");
        EXPECT_EQ(chart.Data().symbol, lock ? "IBM" : "MSFT");
        EXPECT_EQ(chart.Data().symbolLock, lock);
        EXPECT_EQ(FrameOf(chart).GetWindowPlacement().normalPosition,
                  (ui::Rect{300, 200, 900, 650}));
        EXPECT_EQ(modified, 1);
    }
}

// An older build kept symbols no request can carry (a quote, a comma) in its
// files: kept or locked, such a symbol is none, and the chart takes the
// application's symbol when that is applied, as a workspace being opened does.
TEST_F(ChartRecordTest, AStoredSymbolTheRouterRefusesGivesWayToTheCurrentOne) {
    for (const int32_t lock : {0, 1}) {
        SCOPED_TRACE(lock);
        CChartWnd& source = OpenChart();
        // Put straight into the data, not through SetSymbol, so that the save writes the quote
        // into the file.
        source.Data().symbol = "AB\"CD";
        source.Data().symbolLock = lock;
        ASSERT_TRUE(source.SaveLayoutFile(PathOf("old.clo"), true));

        CChartWnd& chart = OpenChart({300, 200, 900, 650});
        ASSERT_TRUE(chart.LoadLayoutFile(PathOf("old.clo"), true, false));
        // Empty for either lock value: the load doesn't fill in the application's symbol itself,
        // ApplyCurrentSymbol does. A lock on a dropped symbol doesn't hold it back.
        EXPECT_EQ(chart.Data().symbol, "");
        chart.ApplyCurrentSymbol(false);
        EXPECT_EQ(chart.Data().symbol, "MSFT");
        const CDataSeries* asked =
            chart.Data().subscriber.GetPendingSeries(chart.Data().subscriptionId);
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->GetSymbol(), "MSFT");
    }
}

// The layout's studies hear the chart's series, which the chart asks for
// again, and calculate over it.
TEST_F(ChartRecordTest, LoadedStudiesCalculateOverTheChartsSeries) {
    OpenFullChart().SaveLayoutFile(PathOf("full.clo"), true);
    CChartWnd& chart = OpenChart();
    chart.SetSymbol("IBM", -1, 0, true);
    CChartData& data = chart.Data();
    // The pending series is the router's cached one, so the bars added here are what the chart
    // sees once it is told that they are loaded.
    CDataSeries& series = *data.subscriber.GetPendingSeries(data.subscriptionId);
    study_kit::AppendBars(series, study_kit::MakeSyntheticBars(200, 5), 0, 200);
    {
        // The notice is given under the cache's lock, and the block releases the lock before the
        // pump below, where the chart takes the series over.
        std::lock_guard guard(router.cache.GetLock());
        router.cache.FindBySeries(&series)->NotifyLoaded();
    }
    ui::PumpPostedMessages();
    ASSERT_EQ(data.GetSeries(), &series);

    // Load Layout ends on the application's symbol for an unlocked layout. Left at MSFT, the chart
    // would ask for another series and the bars filled in above would not be used.
    current = "IBM";
    dialogs.fileAnswer = PathOf("full.clo");
    chart.SendMessage(ui::kWmCommand, chart_ids::kLoadLayout);
    ui::PumpPostedMessages();
    ASSERT_EQ(chart.GetPaneCount(), 2);
    EXPECT_EQ(data.GetSeries(), &series);
    // Calculated up to the last bar, which each tick computes again.
    EXPECT_EQ(chart.GetPane(1)->FirstStudy()->GetLastComputedBar(), 199);
    EXPECT_EQ(chart.GetBarPane()->GetStudy(1)->GetLastComputedBar(), 199);
}

// Save Layout writes to the file chosen in the dialog, Save Default Layout to a fixed name in the
// user data folder, and both have to write the same bytes.
TEST_F(ChartRecordTest, SaveLayoutAndTheDefaultLayoutCommands) {
    CChartWnd& source = OpenFullChart();
    dialogs.fileAnswer = PathOf("chosen.clo");
    source.SendMessage(ui::kWmCommand, chart_ids::kSaveLayout);
    EXPECT_TRUE(dialogs.lastFileRequest.save);
    EXPECT_TRUE(std::filesystem::exists(PathOf("chosen.clo")));
    source.SendMessage(ui::kWmCommand, chart_ids::kSaveDefaultLayout);
    ASSERT_TRUE(std::filesystem::exists(PathOf(CChartWnd::kDefaultLayoutFile)));
    EXPECT_EQ(Bytes(PathOf("chosen.clo")), Bytes(PathOf(CChartWnd::kDefaultLayoutFile)));

    // A new chart takes the default layout with the current symbol.
    CChartWnd& fresh = OpenChart({300, 200, 900, 650});
    fresh.LoadDefaultLayout();
    EXPECT_EQ(fresh.GetPaneCount(), 2);
    // The file was saved from a chart of IBM titled "Twin"; a new chart takes its panes but
    // neither its symbol nor its title.
    EXPECT_EQ(fresh.Data().symbol, "MSFT");
    EXPECT_EQ(fresh.GetTitle(), "");

    // Cancelled dialogs and a missing default file change nothing.
    dialogs.fileAnswer.reset();
    fresh.SendMessage(ui::kWmCommand, chart_ids::kLoadLayout);
    std::filesystem::remove(PathOf(CChartWnd::kDefaultLayoutFile));
    fresh.SendMessage(ui::kWmCommand, chart_ids::kLoadDefaultLayout);
    EXPECT_EQ(fresh.GetPaneCount(), 2);
    // Nor do they put up a message box.
    EXPECT_TRUE(dialogs.messages.empty());
}

// Copy Chart passes the chart through a clone file: the source saves it, the application's hook
// opens a frame, and the new chart reads the file and deletes it.
TEST_F(ChartRecordTest, CopyChartOpensItsTwinAndTheCloneFileGoes) {
    CChartWnd& source = OpenFullChart();
    CChartWnd* copy = nullptr;
    GetViewServices().newChartFrame = [&] {
        // Opened with an empty rectangle, so a placement equal to the source's can have come from
        // the clone alone.
        copy = &OpenChart({});
        copy->LoadClone();
    };
    source.SendMessage(ui::kWmCommand, chart_ids::kCopyChart);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &source);
    EXPECT_EQ(FrameOf(*copy).GetWindowPlacement(), FrameOf(source).GetWindowPlacement());
    EXPECT_EQ(copy->GetTitle(), "Twin");
    EXPECT_EQ(copy->Data().symbol, "IBM");
    EXPECT_EQ(copy->GetPaneCount(), 2);
    EXPECT_EQ(copy->GetReportCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(PathOf(CChartWnd::kCloneFile)));

    // A clone that isn't a layout still goes.
    WriteBytes(PathOf(CChartWnd::kCloneFile), {1, 2, 3});
    CChartWnd& third = OpenChart({});
    third.LoadClone();
    // The bar pane alone: the chart stays as it was made.
    EXPECT_EQ(third.GetPaneCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(PathOf(CChartWnd::kCloneFile)));
}

// A placement the frame could be lost by is not applied.
TEST_F(ChartRecordTest, OnlyAUsablePlacementMovesTheFrame) {
    const ui::Rect start{300, 200, 900, 650};
    struct Case {
        const char* name;
        ui::Rect stored;
        size_t size;
        bool applied;
    };
    // The main frame is 1000 by 700. "Partly inside" still overlaps it by 200 by 300 and is
    // applied, while "empty" has equal left and right edges, so no width.
    for (const Case& c : {Case{"inside", {10, 20, 410, 320}, 44, true},
                          Case{"partly inside", {-100, -50, 200, 300}, 44, true},
                          Case{"outside", {2000, 2000, 2400, 2300}, 44, false},
                          // Reaching in from beyond the coordinates' range: the frame, no
                          // larger than a screen, would land wholly outside.
                          Case{"from far outside", {-2000000000, -2000000000, 50, 50}, 44, false},
                          Case{"empty", {10, 20, 10, 320}, 44, false},
                          Case{"short", {10, 20, 410, 320}, 40, false}}) {
        SCOPED_TRACE(c.name);
        ui::WindowPlacement placement;
        placement.normalPosition = c.stored;
        const auto whole = placement.ToBytes();
        // Cuts the "short" case to 40 of the 44 bytes. Its rectangle is the same as that of
        // "inside", so the length alone has to refuse it.
        const std::vector<uint8_t> blob(whole.begin(), whole.begin() + static_cast<long>(c.size));
        TaggedBytes file;
        // The five groups of a version 2000 record, empty but for the frame group. The load still
        // succeeds, and the placement is the one thing the file can change.
        file.Int(100, 2000).Begin().Begin().End().Begin().Blob(284, blob).End();
        file.Begin().End().Begin().End().Begin().End().End();
        WriteBytes(PathOf("placed.clo"), file.Get());
        CChartWnd& chart = OpenChart(start);
        ASSERT_TRUE(chart.LoadLayoutFile(PathOf("placed.clo"), true, false));
        EXPECT_EQ(FrameOf(chart).GetWindowPlacement().normalPosition, c.applied ? c.stored : start);
    }
}

// The chart data record of a chart of the symbol, as the chart writes it.
TaggedBytes ChartDataBytes(const std::string& symbol, int32_t chartType) {
    // Symbol and chart type go in the first of the two inner groups that a saved chart data record
    // has; the second stays empty.
    return TaggedBytes()
        .Begin()
        .Begin()
        .String(102, symbol)
        .Int(134, chartType)
        .End()
        .Begin()
        .End()
        .End();
}

// An RSI pane record with its height.
TaggedBytes RsiPaneBytes(double height) {
    // The first inner group holds the studies: a count of 1, the study's command and its own
    // group, left empty. The second holds the pane's height.
    return TaggedBytes()
        .Begin()
        .Begin()
        .Int(131, 1)
        .Int(135, CStudyRSI::kCommand)
        .Begin()
        .End()
        .End()
        .Begin()
        .Double(CStudyPaneWnd::kTagHeight, height)
        .End()
        .End();
}

// Older records: version 1000 has no frame group; version 100 also has the
// old bar pane record (its chart type in a group of its own).
TEST_F(ChartRecordTest, OlderVersionsLoadWithoutTheFrameGroup) {
    // The panes follow the chart data directly. The version item has to tell the loader so, or it
    // would take the panes group for the frame group and read each later group one place off.
    TaggedBytes v1000;
    v1000.Int(100, 1000).Begin().Append(ChartDataBytes("OLD", 32774));
    v1000.Begin().Int(131, 2).Begin().Begin().End().Begin().Int(131, 0).End().End();
    v1000.Append(RsiPaneBytes(20)).End();
    v1000.Begin().Int(131, 1).Int(211, chart_ids::kReportGroup).End().Begin().End().End();
    WriteBytes(PathOf("v1000.clo"), v1000.Get());
    CChartWnd& chart = OpenChart();
    ASSERT_TRUE(chart.LoadLayoutFile(PathOf("v1000.clo"), true, true));
    ASSERT_EQ(chart.GetPaneCount(), 2);
    EXPECT_DOUBLE_EQ(chart.GetPane(1)->heightPercentage, 20.0);
    EXPECT_EQ(chart.GetReportCount(), 1);
    EXPECT_EQ(chart.Data().chartType, 32774);
    EXPECT_EQ(chart.Data().symbol, "OLD");

    TaggedBytes v100;
    v100.Int(100, 100).Begin().Append(ChartDataBytes("OLDER", 32772));
    v100.Begin().Int(131, 1).Begin();
    // The bar pane's studies come first here, one average, which joins the price study to make
    // two. The chart type in the next group (32773) wins over the one in the chart data (32772).
    v100.Begin().Int(131, 1).Int(135, CStudyMA::kCommand).Begin().End().End();
    v100.Begin().Int(CBarPane::kTagChartType, 32773).End().Begin().End().End().End();
    v100.Begin().Int(131, 0).End().Begin().End().End();
    WriteBytes(PathOf("v100.clo"), v100.Get());
    CChartWnd& old = OpenChart();
    ASSERT_TRUE(old.LoadLayoutFile(PathOf("v100.clo"), true, true));
    EXPECT_EQ(old.GetPaneCount(), 1);
    EXPECT_EQ(old.GetBarPane()->GetStudyCount(), 2);
    EXPECT_EQ(old.Data().chartType, 32773);
    EXPECT_EQ(old.Data().symbol, "OLDER");
    EXPECT_TRUE(dialogs.messages.empty());
}

// Counts are not trusted; a refused report kind ends the list; a file not
// starting with the version item loads nothing.
TEST_F(ChartRecordTest, CountsAndKindsFromTheFileAreNotTrusted) {
    TaggedBytes file;
    file.Int(100, 2000).Begin().Append(ChartDataBytes("IBM", 32772)).Begin().End();
    // Claims a million panes but holds two records, so two panes come out.
    file.Begin().Int(131, 1000000).Begin().Begin().End().Begin().Int(131, 0).End().End();
    file.Append(RsiPaneBytes(15)).End();
    // The ids are a known kind, 12345 and the known kind again. Reading stops at 12345, so one
    // report is made, not two.
    file.Begin().Int(131, 1000000).Int(211, chart_ids::kReportGroup).Int(211, 12345);
    file.Int(211, chart_ids::kReportGroup).End().Begin().End().End();
    WriteBytes(PathOf("counts.clo"), file.Get());
    CChartWnd& chart = OpenChart();
    ASSERT_TRUE(chart.LoadLayoutFile(PathOf("counts.clo"), true, true));
    EXPECT_EQ(chart.GetPaneCount(), 2);
    EXPECT_EQ(chart.GetReportCount(), 1);

    TaggedBytes notLayout;
    // Starts with item 101 where a layout has 100. The refused load and the missing file leave the
    // two panes from before in place.
    notLayout.Int(101, 2000).Append(TaggedBytes().Begin().End());
    WriteBytes(PathOf("other.clo"), notLayout.Get());
    EXPECT_FALSE(chart.LoadLayoutFile(PathOf("other.clo"), true, true));
    EXPECT_FALSE(chart.LoadLayoutFile(PathOf("missing.clo"), true, true));
    EXPECT_EQ(chart.GetPaneCount(), 2);
}

// The chart object has no window and so no panes to load into. It still has to read the whole
// record, so that whatever follows in the same file would be read from the right place.
TEST_F(ChartRecordTest, AChartWithoutItsWindowsPassesOverTheRecord) {
    OpenFullChart().SaveLayoutFile(PathOf("full.clo"), true);
    CTaggedFile file;
    ASSERT_TRUE(file.Open(PathOf("full.clo"), CTaggedFile::kModeRead));
    // LoadLayout expects the version item to be read already and the version set on the file.
    ASSERT_NE(file.ReadItem(), nullptr);
    file.SetVersion(CChartWnd::kLayoutVersion);
    CChartWnd unmade;
    unmade.LoadLayout(file, true, true);
    EXPECT_EQ(unmade.GetPaneCount(), 0);
    EXPECT_FALSE(file.HasError());
    EXPECT_TRUE(file.AtEnd());
}

// A height that isn't a share becomes 15; the study panes then take at
// most 75 % together, in their ratio.
TEST_F(ChartRecordTest, DamagedHeightsBecomeTheDefaultAndAreNormalised) {
    struct Case {
        double first, second;
        double expectFirst, expectSecond;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN, infinity, -5 and 150 are no shares and become 15. 15 and 60 make exactly 75 and stay,
    // while 60 and 90 make 150, twice the limit, so both are halved to 30 and 45.
    for (const Case& c :
         {Case{nan, 20, 15, 20}, Case{-5, 150, 15, 15},
          Case{std::numeric_limits<double>::infinity(), 60, 15, 60}, Case{60, 90, 30, 45}}) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
        TaggedBytes file;
        file.Int(100, 2000).Begin().Append(ChartDataBytes("IBM", 32772)).Begin().End();
        file.Begin().Int(131, 3).Begin().Begin().End().Begin().Int(131, 0).End().End();
        file.Append(RsiPaneBytes(c.first)).Append(RsiPaneBytes(c.second)).End();
        file.Begin().Int(131, 0).End().Begin().End().End();
        WriteBytes(PathOf("heights.clo"), file.Get());
        CChartWnd& chart = OpenChart();
        ASSERT_TRUE(chart.LoadLayoutFile(PathOf("heights.clo"), true, true));
        ASSERT_EQ(chart.GetPaneCount(), 3);
        EXPECT_DOUBLE_EQ(chart.GetPane(1)->heightPercentage, c.expectFirst);
        EXPECT_DOUBLE_EQ(chart.GetPane(2)->heightPercentage, c.expectSecond);
        for (const PaneGeometry& place : chart.GetLayout().panes) EXPECT_GE(place.pane.Height(), 0);
    }
}

// Damaged layout files: no crash or leak under the sanitizers, never more
// panes or reports than the file has records for, and what loaded saves to
// a file that loads and saves the same.
TEST_F(ChartRecordTest, RandomDamageToLayoutFiles) {
    OpenFullChart().SaveLayoutFile(PathOf("good.clo"), false);
    const std::vector<uint8_t> good = Bytes(PathOf("good.clo"));
    // The fixed seed gives the same damage on each run, so a failing round number can be run
    // again.
    std::mt19937 random(42);
    // One chart takes all the rounds, so each load also has to clear what the round before left
    // behind.
    CChartWnd& chart = OpenChart();
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = good;
        ApplyRandomEdits(bytes, random, 4);
        // Cut-off files too.
        if (round % 5 == 0) bytes.resize(random() % bytes.size());
        WriteBytes(PathOf("damaged.clo"), bytes);
        // The result isn't checked, as a damaged file may load or be refused; either way the chart
        // must hold together and save.
        chart.LoadLayoutFile(PathOf("damaged.clo"), true, true);
        ui::PumpPostedMessages();
        // A pane needs a group, a report at least its id's nine bytes.
        const auto groups = std::count(bytes.begin(), bytes.end(), uint8_t{254});
        // The bar pane is taken off, as a chart has it without any record. Bytes of 254 inside
        // values are counted too, which makes the bound looser but not wrong.
        EXPECT_LE(chart.GetPaneCount() - 1, groups) << round;
        EXPECT_LE(static_cast<size_t>(chart.GetReportCount()), bytes.size() / 9) << round;

        ASSERT_TRUE(chart.SaveLayoutFile(PathOf("once.clo"), true));
        // The first save may differ from the damaged input, but it is a well-formed record of what
        // the chart now holds. Loading and saving that once more must change nothing, so a value
        // that the load alters would show here.
        ASSERT_TRUE(chart.LoadLayoutFile(PathOf("once.clo"), true, true));
        ASSERT_TRUE(chart.SaveLayoutFile(PathOf("twice.clo"), true));
        ASSERT_EQ(Bytes(PathOf("once.clo")), Bytes(PathOf("twice.clo"))) << round;
    }
}

}  // namespace
}  // namespace chart_test
