/*
 * Sends notification codes to a loaded chart and checks what each one reaches: the anchor
 * comparison, a study's labels, the overlays' value range, the line tool or the data dump.
 * Messages are sent, not posted, so their effect can be checked as soon as the call returns. The
 * fixture records marks on the workspace and the state of the anchor button through replaced
 * services.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/base/tests/temp_folder.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/chart_window/tests/chart_test_support.h"
#include "plotmere/chart_window/tests/pane_test_support.h"
#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/charts/scales/scale_label_target.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/core/messages/program_messages.h"

namespace chart_test {
namespace {

class ChartNotifyTest : public ChartTest {
protected:
    ChartNotifyTest() {
        GetViewServices().markMainFrameModified = [this] {
            ++modified;
            return nullptr;
        };
        GetViewServices().checkToolButton = [this](uint32_t id, bool on) {
            // Other buttons may be set through the same service, so just the anchor's is recorded.
            if (id == CChartWnd::kCmdAnchor) anchorButton = on;
        };
        Open("IBM");
        Load(150);
    }
    ui::LRESULT Notify(uint32_t code, ui::LPARAM lParam = 0) {
        return chart->SendMessage(kWmChartNotify, code, lParam);
    }

    int32_t modified = 0;
    bool anchorButton = false;
};

TEST_F(ChartNotifyTest, EveryCodeAnswersOneButTheChartRecordsOwn) {
    // Each code is sent once to the same chart, so the count at the end is the number of codes
    // that mark.
    for (const uint32_t code : {1u, 4u, 6u, 12u, 16u, 18u, 19u, 20u, 21u, 99u})
        EXPECT_EQ(Notify(code), 1) << code;
    // 4, 6, 20 and 21 mark the workspace modified.
    EXPECT_EQ(modified, 4);
}

TEST_F(ChartNotifyTest, AMovedAnchorTurnsTheComparisonOnWhileTheDataWindowShows) {
    // The bar is placed first because the notification just says that the anchor moved; the chart
    // reads the position from its time scale.
    chart->GetTimeScale()->anchorBar = 20;
    Notify(CChartWnd::kNotifyAnchor);
    EXPECT_EQ(chart->Data().anchor, 0);  // no data window

    chart->GetTimeScale()->crosshairBar = 60;
    // With the data window shown, the same notification as before now has a table to fill.
    chart->SetDataWindowShown(1);
    Notify(CChartWnd::kNotifyAnchor);
    EXPECT_EQ(chart->Data().anchor, 1);
    EXPECT_TRUE(anchorButton);
    const CReportTable& table = chart->Data().reportTable;
    EXPECT_EQ(table.crosshairBar, 60);
    EXPECT_EQ(table.anchorBar, 20);
    // The table's date is that of the crosshair's bar, 60, and not of the anchor's bar, 20.
    EXPECT_EQ(table.date, bars.dates[60]);
    EXPECT_EQ(chart->Data().intradayMark, 0);
}

TEST_F(ChartNotifyTest, AClickedValueLabelReachesTheStudyOfThatScale) {
    pane_test::LineStudy* line = nullptr;
    {
        CChartData& data = chart->Data();
        auto study = std::make_unique<pane_test::LineStudy>(chart->GetBarPane()->FirstStudy(),
                                                            &data, data.nextStudyId++);
        // The chart takes the study over on the next line, so a plain pointer is kept to look at
        // it afterwards.
        line = study.get();
        chart->InsertStudyPane(std::move(study));
    }
    CPriceScaleWnd& scale = chart->GetPane(1)->RightScale();
    IScaleLabelTarget& target = *chart;
    // The chart has to find the pane that owns this scale window and then the study with this
    // value scale; the 3 is passed on to it unchanged.
    target.OnScaleLabel(scale, line->valueScale, 3);
    EXPECT_EQ(line->labelsClicked, std::vector<int32_t>{3});
    // A scale no pane owns is nobody's.
    CPriceScaleWnd stranger(&chart->Data());
    // The value scale still belongs to the line, so it is the unknown scale window alone that
    // stops the call.
    target.OnScaleLabel(stranger, line->valueScale, 3);
    EXPECT_EQ(line->labelsClicked.size(), 1u);
}

TEST_F(ChartNotifyTest, SharingTheRangeGivesTheOverlaysThePriceAxis) {
    SpyStudy& overlay = AddOverlaySpy();
    // Gives the overlay a range of its own first, so that the match below comes from the
    // notification.
    overlay.valueScale.SetRange(5, 1);
    Notify(CChartWnd::kNotifyShareRange);
    const CValueScale& price = chart->GetBarPane()->FirstStudy()->valueScale;
    EXPECT_EQ(overlay.valueScale.high, price.high);
    EXPECT_EQ(overlay.valueScale.low, price.low);
}

TEST_F(ChartNotifyTest, TheDataDumpAndTheLineToolReachTheirPlaces) {
    int32_t lineTool = 0;
    GetViewServices().showCurrentLineTool = [&] { ++lineTool; };
    Notify(CChartWnd::kNotifyLineTool);
    EXPECT_EQ(lineTool, 1);

    TempFolder folder("chart_dump");
    const std::filesystem::path before = std::filesystem::current_path();
    // The dump goes to the current folder under a fixed name, so the temporary folder is made
    // current for the call. The old one is restored before the folder goes out of scope and before
    // anything is checked.
    std::filesystem::current_path(folder.Path());
    Notify(CChartWnd::kNotifyDataDump);
    std::filesystem::current_path(before);
    std::ifstream dump(folder.PathOf(CChartWnd::kDataDumpFile));
    int32_t lines = 0;
    for (std::string line; std::getline(dump, line);) ++lines;
    // One line for each of the 150 bars loaded, with no heading.
    EXPECT_EQ(lines, 150);
}

}  // namespace
}  // namespace chart_test
