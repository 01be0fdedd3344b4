#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/window/window_input.h"
#include "plotmere/charts/tools/create_line_tool.h"
#include "plotmere/charts/tools/line_tool_ids.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/chart_window/menus/chart_menu.h"
#include "plotmere/chart_window/tests/pane_test_support.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/core/sessions/session_list.h"
#include "plotmere/core/tests/fake_server_services.h"
#include "plotmere/studies/factory/study_catalog.h"

namespace pane_test {
namespace {

using namespace chart_ids;
using Lines = std::vector<std::string>;

std::string Title(const CStudy& study) {
    std::string title;
    study.GetTitle(title);
    return title;
}

// A catalogue record of the menu's kind.
DataTypeEntry Entry(const char* key, const char* name, int32_t group, uint32_t flags) {
    DataTypeEntry entry;
    entry.key = key;
    entry.name = name;
    entry.group = group;
    entry.flags = flags;
    return entry;
}

// The chart's context menu over the bar pane, with two sessions and a
// catalogue of four records (one of group 0, one hidden); the session list
// is the process's, put back afterwards.
class BarPaneMenuTest : public BarPaneTest {
protected:
    BarPaneMenuTest() {
        ui::SetMenuRunner(&menus);
        m_sessions.swap(GetSessions());
        GetSessions().resize(2);
        GetSessions()[0].name = "Day";
        GetSessions()[1].name = "Night";
        server.groupNames = {{1, "Symbol"}, {6, "Group"}};
        server.catalog = {
            Entry("QTD", "Trend", 0, 3), Entry("Beta", "Beta", 1, 3 | kDataTypeHidden),
            Entry("PowerRank", "Power Rank", 1, 3), Entry("GroupAD10Day", "AD 10-Day", 6, 8)};
    }
    ~BarPaneMenuTest() override {
        GetSessions().swap(m_sessions);
        ui::SetMenuRunner(nullptr);
    }

    void RightClick(ui::Point at = {200, 150}) {
        ui::DispatchMouse(*pane, ui::kWmRButtonUp, 0, at);
    }
    // Checked and grayed of the menu's item with the id, as "[x]" and "-".
    static std::string State(const ui::Menu& menu, uint32_t id) {
        const ui::Menu::Item* item = menu.FindItem(id);
        if (!item) return "absent";
        return std::string(item->checked ? "[x]" : "[ ]") + (item->grayed ? " grayed" : "");
    }

    RecordingMenus menus;
    FakeServerServices server;

private:
    std::vector<CTradingSession> m_sessions;
};

// The full menu in its order and labels, with the popups the pane inserts
// at their final places, tracked by the right button for the chart window.
TEST_F(BarPaneMenuTest, TheFullMenuHasItsOrderLabelsAndInsertedPopups) {
    const LineStudy& a = AddOverlay("A");
    RightClick();
    ASSERT_EQ(menus.tracked.size(), 1u);
    EXPECT_EQ(menus.lastOwner, host.GetHandle());
    EXPECT_EQ(menus.lastFlags, ui::kTpmRightButton);
    const Lines expected{
        "Change Symbol... 32789",
        "Sessions >",
        "Symbol Lock 32790",
        "Interval Lock 32791",
        "Display Locks 34821 [x]",
        "-",
        "Bars 32772 [x]",
        "Candle Sticks 32773",
        "Heikin-Ashi Candle Sticks 32777",
        "Line 32774",
        "Equivolume 32776",
        "-",
        "Log Scale 34824",
        "Auto Scale 35088 [x]",
        "Inverted Scale 34888",
        "-",
        "Format >",
        "-",
        "Layout >",
        "-",
        "Snapshot Window 35050 [x]",
        "-",
        "Crosshairs 32788",
        "Data Window 34820",
        "Anchor 32792 (grayed)",
        "-",
        "Add Quenlor Study >",
        "Add Study >",
        "Edit Study >",
        "Remove Study >",
        "-",
        "Remove All Studies 34812",
        "Remove Study Lines >",
        "-",
        "Add Report >",
        "Hide Reports 34832 (grayed)",
        "-",
        "Home 34813",
        "Reset 32781",
        "-",
        "Thicken Bars 34814",
        "Thin Bars 34815",
        "-",
        "Increase Spacing 34816",
        "DecreaseSpacing 34817",
        "-",
        "Calculate Pair... 32784 (grayed)",
        "Close Chart 32795",
    };
    EXPECT_EQ(menus.tracked[0], expected);

    const std::unique_ptr<ui::Menu> menu = pane->BuildMenu();
    EXPECT_EQ(DescribePopup(*menu, "Sessions"),
              (Lines{"Day 51500", "Night 51501", "Edit... 52500"}));
    EXPECT_EQ(DescribePopup(*menu, "Format"),
              (Lines{"Colors... 34806", "Font... 34807", "Display Notice 34849 [x]",
                     "Use Alt Display Notice 35085", "Chart Offset... 34853"}));
    EXPECT_EQ(
        DescribePopup(*menu, "Layout"),
        (Lines{"Load Layout... 34866", "Save Layout... 34867", "-", "Load Default Layout 35080",
               "Save Default Layout 35081", "-", "Copy Chart 35131"}));
    EXPECT_EQ(DescribePopup(*menu, "Remove Study Lines"),
              (Lines{"For Current Symbol Only 34876", "For All Symbols 34877"}));
    EXPECT_EQ(DescribePopup(*menu, "Add Report"),
              (Lines{"Sector Type 1s 34826", "Sector Type 4s 34827", "Group 34828",
                     "Group Power Rank >= 70 34870", "Group Power Rank <= 30 34871",
                     "Group Type 1s 34829", "Group Type 4s 34830"}));
    // The catalogue by its groups, without the hidden record.
    EXPECT_EQ(DescribePopup(*menu, "Add Quenlor Study"), (Lines{"Symbol >", "Group >"}));
    const ui::Menu& dataTypes = *menu->ItemAt(26)->popup;
    EXPECT_EQ(DescribePopup(dataTypes, "Symbol"), (Lines{"Power Rank 40002"}));
    EXPECT_EQ(DescribePopup(dataTypes, "Group"), (Lines{"AD 10-Day 40003"}));
    // The bars study is never offered for editing or removal.
    EXPECT_EQ(DescribePopup(*menu, "Edit Study"), (Lines{Title(a) + " 50001"}));
    EXPECT_EQ(DescribePopup(*menu, "Remove Study"), (Lines{Title(a) + " 50501"}));
    // "Add Study" is the catalogue's chart list.
    Lines studies;
    for (const int32_t id : ChartStudyMenu()) {
        if (id == kMenuSeparator) {
            studies.push_back("-");
        } else if (const StudyCatalogEntry* entry = FindStudyEntry(id); entry && entry->menuText) {
            studies.push_back(std::string(entry->menuText) + " " + std::to_string(id));
        }
    }
    EXPECT_EQ(DescribePopup(*menu, "Add Study"), studies);
}

// Each rule of the menu's preparation, first on a fresh chart, then on a
// pair chart with every flag turned and closing disabled.
TEST_F(BarPaneMenuTest, ItemsAreCheckedAndGrayedByTheChartsState) {
    LoadBars(40);
    struct Row {
        uint32_t id;
        const char* fresh;
        const char* turned;
    };
    const Row rows[] = {
        {kBars, "[x]", "[ ]"},
        {kCandles, "[ ]", "[x]"},
        {kSnapshotWindow, "[x]", "[ ]"},
        {kCrosshairs, "[ ]", "[x]"},
        {kDataWindow, "[ ]", "[x]"},
        {kAnchor, "[ ] grayed", "[x]"},
        {kCalculatePair, "[ ] grayed", "[ ]"},
        {kCloseChart, "[ ]", "[ ] grayed"},
        {kSymbolLock, "[ ]", "[x]"},
        {kIntervalLock, "[ ]", "[x]"},
        {kDisplayLocks, "[x]", "[ ]"},
        {kLogScale, "[ ]", "[x]"},
        {kInvertedScale, "[ ]", "[x]"},
        {kAutoScale, "[x]", "[ ]"},
        {kHideReports, "[ ] grayed", "[x]"},
        {kDisplayNotice, "[x]", "[ ]"},
        {kAltNotice, "[ ]", "[x]"},
    };
    std::unique_ptr<ui::Menu> menu = pane->BuildMenu();
    for (const Row& row : rows) EXPECT_EQ(State(*menu, row.id), row.fresh) << row.id;

    CChartData& data = chart.Data();
    chart.Series()->SetKind(kKindPair);
    GetViewServices().closeDisabled = [] { return true; };
    host.reports = 2;
    data.chartType = CChartData::kCandles;
    data.snapshotWindow = 0;
    data.crosshairs = 1;
    data.dataWindow = 1;
    data.anchor = 1;
    data.symbolLock = 1;
    data.intervalLock = 1;
    data.displayLocks = 0;
    data.logScale = 1;
    data.invertedScale = 1;
    Bars().valueScale.autoScale = 0;
    data.hideReports = 1;
    data.notice = 0;
    data.altNotice = 1;
    menu = pane->BuildMenu();
    for (const Row& row : rows) EXPECT_EQ(State(*menu, row.id), row.turned) << row.id;

    // The data window off grays the anchor whatever its flag.
    data.dataWindow = 0;
    EXPECT_EQ(State(*pane->BuildMenu(), kAnchor), "[ ] grayed");
    // A chart type from a damaged layout checks nothing, not the command of
    // that number.
    data.chartType = static_cast<int32_t>(kRemoveAllStudies);
    menu = pane->BuildMenu();
    EXPECT_EQ(State(*menu, kRemoveAllStudies), "[ ]");
    for (const uint32_t type : {kBars, kCandles, kLine, kEquivolume, kHeikinAshi})
        EXPECT_EQ(State(*menu, type), "[ ]") << type;
}

// Other menu ids show the short menu: its checks, none of the inserted
// popups.
TEST_F(BarPaneMenuTest, AnotherMenuIdShowsTheShortMenu) {
    AddOverlay("A");
    chart.Data().menuId = kShortChartMenu;
    chart.Data().crosshairs = 1;
    RightClick();
    ASSERT_EQ(menus.tracked.size(), 1u);
    EXPECT_EQ(menus.tracked[0],
              (Lines{"Crosshairs 32788 [x]", "Data Window 34820", "Anchor 32792 (grayed)", "-",
                     "Home 34813", "Reset 32781", "-", "Thicken Bars 34814", "Thin Bars 34815", "-",
                     "Increase Spacing 34816", "DecreaseSpacing 34817"}));
}

// Without a catalogue there is no data types' popup, and without sessions
// no "Sessions" popup: the study popups then come after the separator that
// follows "Add Study", beside the removals.
TEST_F(BarPaneMenuTest, NoCatalogueAndNoSessions) {
    server.catalog.clear();
    GetSessions().clear();
    const std::unique_ptr<ui::Menu> menu = pane->BuildMenu();
    EXPECT_EQ(menu->FindItem(40002), nullptr);
    EXPECT_EQ(DescribeItem(*menu->ItemAt(1)), "Symbol Lock 32790");
    EXPECT_EQ(DescribeItem(*menu->ItemAt(25)), "Add Study >");
    EXPECT_EQ(DescribeItem(*menu->ItemAt(26)), "-");
    EXPECT_EQ(DescribeItem(*menu->ItemAt(27)), "Edit Study > (grayed)");
    EXPECT_EQ(DescribeItem(*menu->ItemAt(28)), "Remove Study > (grayed)");
    EXPECT_EQ(DescribeItem(*menu->ItemAt(29)), "Remove All Studies 34812");
}

// A right click first ends a tool being drawn, then offers the line-study
// menu over a tool; only elsewhere comes the chart's menu.
TEST_F(BarPaneMenuTest, DrawingToolsComeBeforeTheChartMenu) {
    LoadBars();
    const CDataSeries& series = *chart.Series();
    Bars().GetLineTools().SetBeingDrawn(
        CreateLineTool(kToolTrendLine, series.GetDate(100), 100.0, 100));
    pane->toolStudy = 0;
    RightClick();
    EXPECT_TRUE(menus.tracked.empty());
    EXPECT_EQ(Bars().GetLineTools().GetBeingDrawn(), nullptr);

    const CPriceScaleWnd& scale = pane->RightScale();
    Bars().GetLineTools().SetBeingDrawn(
        CreateLineTool(kToolTrendLine, series.GetDate(100), 100.0, 100));
    Bars().GetLineTools().GetBeingDrawn()->MoveAnchor(timeScale, series.GetDate(110), 100.0, 110,
                                                      0);
    Bars().CommitToolBeingDrawn();
    const ui::Point onTool{timeScale.BarToX(105), scale.ValueToY(&Bars().valueScale, 100.0)};
    RightClick(onTool);
    ASSERT_EQ(menus.tracked.size(), 1u);
    EXPECT_EQ(menus.tracked[0],
              (Lines{"Line Study Properties... 34874", "Remove Line Study 34875"}));
    RightClick({onTool.x, onTool.y + 40});
    ASSERT_EQ(menus.tracked.size(), 2u);
    EXPECT_EQ(menus.tracked[1].front(), "Change Symbol... 32789");
}

}  // namespace
}  // namespace pane_test
