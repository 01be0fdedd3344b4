#pragma once

// What the pane tests share: a small study whose range, title, value format
// and answers a test sets, the factory makers of two such kinds under ids of
// the catalogue, and a chart window stand-in holding a time scale and a study
// pane window with both scales over the kit's fake chart.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/gdi/recording_context.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/window.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/chart_window/panes/pane_chart.h"
#include "plotmere/chart_window/panes/study_pane_wnd.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/view/buffered_wnd.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/price/study_bars.h"
#include "plotmere/studies/testing/study_test.h"
#include "plotmere/studies/testing/synthetic_bars.h"

namespace pane_test {

namespace ui = platform::ui;

// The range of a study without values.
inline constexpr std::pair<double, double> kNoRange{-1.7976931348623157e308,
                                                    1.7976931348623157e308};

// Two kinds the tests register with the factory (ids of the catalogue).
inline constexpr int32_t kLineKind = 32806;
inline constexpr int32_t kBandKind = 32836;

// A study for the pane's tests: "Line", its input's value plus an offset,
// and for the band kind also "Upper", the line plus a width. Its range is
// the outputs' over the visible bars, or a fixed one a test sets (absent:
// no values). On a recording context it notes its background and drawing
// with its name and the side of its scale window.
class LineStudy final : public study_kit::KitStudy<CStudy> {
public:
    LineStudy(CStudy* input, CChartData* chart, int32_t id, bool band = false);

    void Calculate() override;
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    bool HasBackground() const override { return hasBackground; }
    int32_t DrawBackground(ui::DeviceContext& dc, const ui::Rect& rect, const CPriceScaleWnd& scale,
                           const CTimeScale& timeScale) override;
    void Draw(ui::DeviceContext& dc, const ui::Rect& rect, const CPriceScaleWnd& scale,
              const CTimeScale& timeScale) override;
    int32_t GetValueFormat() const override { return format; }
    void GetTitle(std::string& text) const override;
    bool OnScaleLabelClicked(int32_t label) override;
    void OnSeriesReloaded(int32_t subscriptionId) override;
    // Notes the inputs offered and runs whileOpen (what the user changes in
    // the dialog), then answers as the kit's scripted dialog does.
    int32_t EditProperties(CStudyInputList& inputs) override;

    std::string name = "Line";
    // Empty: the kit's "Line(input output)".
    std::string title;
    double offset = 0.0;
    double width = 0.0;  // the band kind's
    // Set: the range, max and min, whatever the values.
    std::optional<std::pair<double, double>> fixedRange;
    int32_t format = 2;
    int32_t backgroundAnswer = 0;
    // Off, the pane takes the study for one without a background (this one
    // draws none on a picture) and lays the time grid into its fill.
    bool hasBackground = true;
    bool labelAnswer = false;
    std::vector<int32_t> labelsClicked;
    std::vector<int32_t> reloads;
    int32_t askedFirst = -1, askedLast = -1;
    std::vector<std::vector<std::string>> offered;
    std::function<void(LineStudy&)> whileOpen;

private:
    const char* Name() const override { return name.c_str(); }
    // The common items, 133, the value scale and the input reference.
    const StudyRecord& Record() const override;
};

// A kind's record as LineStudy saves it, with its input reference.
TaggedBytes StudyRecordBytes(int32_t id, int32_t scaleFlags, int32_t shown, int32_t outputIndex,
                             int32_t inputId);

// The factory's makers of the two kinds: a study made for loading.
std::unique_ptr<CStudy> MakeLine(CStudy* input, CChartData* chart, int32_t id);
std::unique_ptr<CStudy> MakeBand(CStudy* input, CChartData* chart, int32_t id);

// The chart window as a pane sees it: records the pane notices (and those
// of the scales and time scale beside it), keeps a study handed over for a
// new pane, offers chartStudies as the chart's, and runs onNotice for each.
class SpyChart final : public ui::Window, public IPaneChart {
public:
    struct Notice {
        uint32_t code;
        ui::LPARAM lParam;
    };

    void CollectChartStudies(std::vector<CStudy*>& studies) const override {
        studies.insert(studies.end(), chartStudies.begin(), chartStudies.end());
    }
    int32_t GetReportCount() const override { return reports; }
    void MoveToNewPane(std::unique_ptr<CStudy> study) override {
        handedOver.push_back(std::move(study));
    }
    // The codes received, in order; with `from` only those sent by that window.
    std::vector<uint32_t> Codes() const;
    std::vector<uint32_t> CodesFrom(const ui::Window& from) const;

    std::vector<Notice> notices;
    std::vector<CStudy*> chartStudies;
    int32_t reports = 0;
    std::vector<std::unique_ptr<CStudy>> handedOver;
    std::function<void(uint32_t code)> onNotice;

protected:
    ui::LRESULT WindowProc(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;
};

// A menu item as one line: "text id", a popup's "text >", a separator "-";
// " [x]" when checked, " (grayed)" when grayed.
std::string DescribeItem(const ui::Menu::Item& item);
// The items of the menu's popup of that text, one line each.
std::vector<std::string> DescribePopup(const ui::Menu& menu, const std::string& text);

// Records the items of every menu tracked, with the flags and owner of the
// last, and answers `answer`; `during` runs while the menu is up.
class RecordingMenus final : public ui::MenuRunner {
public:
    uint32_t Track(const ui::Menu& menu, uint32_t flags, ui::Point screen,
                   ui::WindowHandle owner) override;

    std::vector<std::vector<std::string>> tracked;
    uint32_t lastFlags = 0;
    ui::WindowHandle lastOwner = ui::kNoWindow;
    uint32_t answer = 0;
    std::function<void()> during;
};

// A chart window stand-in, 520 x 228, filling a frame window: the left scale
// (0-60), the pane (60-460) and the right scale (460-520), 200 high, over the
// time scale (60-460, from 200); the kit's chart gives the series and the
// root study, and its record points at the time scale.
class ChartHostTest : public study_kit::StudyTest {
protected:
    static constexpr int32_t kScaleWidth = 60;
    static constexpr int32_t kPaneWidth = 400;
    static constexpr int32_t kPaneHeight = 200;
    static constexpr int32_t kChartWidth = 2 * kScaleWidth + kPaneWidth;
    static constexpr int32_t kChartHeight = kPaneHeight + 28;

    ChartHostTest();
    ~ChartHostTest() override;

    // Creates the pane's windows in the chart as its index-th pane and
    // places them.
    void Place(CStudyPane& pane, int32_t index, bool showLeft = true);
    // The first count synthetic bars as the chart's series; the time scale
    // lays out on them.
    void LoadSeries(int32_t count);
    // The pane's painting on a recording context.
    std::vector<std::string> DrawLog(CStudyPane& pane);
    // The pane with its scales and the time scale as the chart shows them
    // (the left scale only when shown), saved beside the test program under
    // the name.
    void SaveScreenshot(CStudyPane& pane, const char* name);

    study_kit::SyntheticBars bars = study_kit::MakeSyntheticBars(160, 7);
    ui::FrameWindow frame;
    SpyChart host;
    CTimeScale timeScale{&chart.Data()};
    ui::RecordingContext recording;
};

// A study pane window in the chart stand-in.
class PaneTest : public ChartHostTest {
protected:
    PaneTest();
    ~PaneTest() override;

    // A line study reading the root's close, added to the pane.
    LineStudy& AddLine(const std::string& name, int32_t scaleFlags = CStudy::kScaleRight,
                       CStudy* input = nullptr);
    // The first count synthetic bars as the chart's series; the time scale
    // lays out on them and the pane recalculates.
    void LoadBars(int32_t count = 120);
    std::vector<std::string> DrawLog() { return ChartHostTest::DrawLog(*pane); }
    // Creates the pane's windows in the chart and places them.
    void PlacePane() { Place(*pane, 1); }

    std::unique_ptr<CStudyPaneWnd> pane = std::make_unique<CStudyPaneWnd>(&chart.Data());
};

// The bar pane as the chart's first pane (its left scale hidden), with the
// application's services reset when the test ends.
class BarPaneTest : public ChartHostTest {
protected:
    BarPaneTest();
    ~BarPaneTest() override;

    CStudyBars& Bars() const { return *pane->GetBarsStudy(); }
    // A line study over the bars study's close (or reading nothing), added
    // to the pane.
    LineStudy& AddOverlay(const std::string& name, bool readsBars = true);
    // The first count synthetic bars as the chart's series, handed to the
    // pane's studies as the chart does; the pane recalculates.
    void LoadBars(int32_t count = 120);
    std::vector<std::string> DrawLog() { return ChartHostTest::DrawLog(*pane); }

    std::unique_ptr<CBarPane> pane = std::make_unique<CBarPane>(&chart.Data());
};

}  // namespace pane_test
