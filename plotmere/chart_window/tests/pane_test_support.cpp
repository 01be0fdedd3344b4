/*
 * Builds the surroundings in which a pane can be tested without the full chart window: a study
 * with settable answers, a chart window that notes notices, a menu runner that answers by itself,
 * and fixtures that create and destroy the windows. A test loads bars into the fake chart, lets
 * the pane recalculate and draw, and reads back what the study, the host window, the menus or the
 * recording context noted. Teardown order matters: a derived fixture releases its pane first, then
 * the base fixture takes the time scale out of the chart's record and destroys the windows from
 * the inside out.
 */
#include "plotmere/chart_window/tests/pane_test_support.h"

#include <QCoreApplication>
#include <QDir>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/image_context_qt.h"
#include "platform/ui/window/window_messages.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/studies/base/study_ranges.h"

namespace pane_test {

namespace {

// LineStudy::Record stores the parameter field under this tag and StudyRecordBytes writes the same
// tag, so the two must stay in step.
constexpr int32_t kTagParameter = 133;

}  // namespace

// The kinds differ in command id and number of outputs. Calculate goes by the number of outputs,
// so the order of the Add calls matters: output 0 is the line and output 1 the upper edge.
LineStudy::LineStudy(CStudy* input, CChartData* chart, int32_t id, bool band)
    : KitStudy(input, chart, id) {
    commandId = band ? kBandKind : kLineKind;
    m_outputs.Add("Line", kMainOutput);
    if (band) m_outputs.Add("Upper", 0);
}

void LineStudy::Calculate() {
    const CSeries* input = BeginCalculation(1);
    if (!input) return;
    const int32_t count = input->GetCount();
    // Starts at the last computed bar and not the one after it, so that bar is written again from
    // its present input value.
    for (int32_t i = m_lastComputedBar; i < count; ++i) {
        const double v = input->GetValue(i);
        // A bar without a value stays without one in both outputs. Otherwise an input of 10 with
        // offset 2 and width 3 gives 12 for the line and 15 for the upper edge.
        MutableOutput(0)->GetBuffer()[i] = IsNoValue(v) ? kNoValue : v + offset;
        if (m_outputs.GetSize() > 1)
            MutableOutput(1)->GetBuffer()[i] = IsNoValue(v) ? kNoValue : v + offset + width;
    }
    // The values went straight into the buffers, so the count of each output has to be set
    // separately.
    for (int32_t k = 0; k < m_outputs.GetSize(); ++k) MutableOutput(k)->SetCount(count);
    FinishCalculation(count);
}

void LineStudy::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    // The bars asked for are noted before the early return, so a test can read them with a fixed
    // range too.
    askedFirst = firstBar;
    askedLast = lastBar;
    if (fixedRange) {
        // The pair holds the maximum first. With kNoRange the maximum becomes the lowest double
        // and the minimum the highest, an inverted range that stands for no values.
        rangeMax = fixedRange->first;
        rangeMin = fixedRange->second;
        return;
    }
    std::vector<RangedOutput> outputs;
    for (int32_t k = 0; k < m_outputs.GetSize(); ++k) outputs.push_back({GetOutput(k), GetColor()});
    RangeFormA(*this, outputs, firstBar, lastBar);
}

namespace {

// Writes a line such as "draw Line right" into a recording context's log. On another kind of
// context the cast gives null and nothing is noted, so the same study can also be painted into a
// picture.
void Note(ui::DeviceContext& dc, const std::string& what, const std::string& name,
          const CPriceScaleWnd& scale) {
    if (auto* recording = dynamic_cast<ui::RecordingContext*>(&dc)) {
        recording->Note(what + " " + name + " " +
                        (scale.side == CValueScale::kLeftSide ? "left" : "right"));
    }
}

}  // namespace

int32_t LineStudy::DrawBackground(ui::DeviceContext& dc, const ui::Rect&,
                                  const CPriceScaleWnd& scale, const CTimeScale&) {
    Note(dc, "background", name, scale);
    return backgroundAnswer;
}

void LineStudy::Draw(ui::DeviceContext& dc, const ui::Rect& rect, const CPriceScaleWnd& scale,
                     const CTimeScale& timeScale) {
    // Noted before the base class draws, so in the log the line precedes the study's own drawing
    // calls.
    Note(dc, "draw", name, scale);
    KitStudy::Draw(dc, rect, scale, timeScale);
}

void LineStudy::GetTitle(std::string& text) const {
    if (title.empty()) {
        KitStudy::GetTitle(text);
    } else {
        text = title;
    }
}

bool LineStudy::OnScaleLabelClicked(int32_t label) {
    labelsClicked.push_back(label);
    return labelAnswer;
}

void LineStudy::OnSeriesReloaded(int32_t subscriptionId) {
    reloads.push_back(subscriptionId);
    KitStudy::OnSeriesReloaded(subscriptionId);
}

int32_t LineStudy::EditProperties(CStudyInputList& inputs) {
    offered.push_back(inputs.GetNames());
    if (whileOpen) whileOpen(*this);
    return KitStudy::EditProperties(inputs);
}

const StudyRecord& LineStudy::Record() const {
    // Built on the first call and shared by all LineStudy objects. It names the field by member
    // pointer, so it holds nothing of a particular study.
    static const StudyRecord shape{StudyRecord::CommonItems::kAll,
                                   {record::Int(kTagParameter, &LineStudy::parameter)},
                                   {record::ValueScale(), record::InputRef()}};
    return shape;
}

// The groups follow the order of LineStudy::Record: common items with the parameter, then the
// value scale, then the input reference. Tag 198 appears twice, for the study's own id in the
// first group and for its input's id in the last.
TaggedBytes StudyRecordBytes(int32_t id, int32_t scaleFlags, int32_t shown, int32_t outputIndex,
                             int32_t inputId) {
    TaggedBytes bytes;
    bytes.Begin().Begin();
    bytes.Int(198, id).Int(177, 1).Int(178, 1).Int(224, scaleFlags).Int(kTagParameter, 0).End();
    bytes.Begin().Int(154, shown).Int(168, 0).Int(329, 3).Int(262, 1);
    bytes.Double(189, 1.0).Double(190, 0.0).End();
    bytes.Begin().Int(137, outputIndex).Int(198, inputId).End();
    return bytes.End();
}

std::unique_ptr<CStudy> MakeLine(CStudy* input, CChartData* chart, int32_t id) {
    return std::make_unique<LineStudy>(input, chart, id, false);
}

std::unique_ptr<CStudy> MakeBand(CStudy* input, CChartData* chart, int32_t id) {
    return std::make_unique<LineStudy>(input, chart, id, true);
}

std::vector<uint32_t> SpyChart::Codes() const {
    std::vector<uint32_t> codes;
    for (const Notice& notice : notices) codes.push_back(notice.code);
    return codes;
}

std::vector<uint32_t> SpyChart::CodesFrom(const ui::Window& from) const {
    std::vector<uint32_t> codes;
    for (const Notice& notice : notices) {
        // The sender is recognised by lParam, so this finds only notices that carry their window's
        // handle there.
        if (notice.lParam == static_cast<ui::LPARAM>(from.GetHandle()))
            codes.push_back(notice.code);
    }
    return codes;
}

ui::LRESULT SpyChart::WindowProc(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) {
    if (message != kWmChartNotify) return Window::WindowProc(message, wParam, lParam);
    const auto code = static_cast<uint32_t>(wParam);
    // Stored before the callback runs, so onNotice already finds its own notice in the list, and
    // notices it causes in turn are appended after it.
    notices.push_back({code, lParam});
    if (onNotice) onNotice(code);
    return 1;
}

uint32_t RecordingMenus::Track(const ui::Menu& menu, uint32_t flags, ui::Point,
                               ui::WindowHandle owner) {
    lastFlags = flags;
    lastOwner = owner;
    std::vector<std::string> items;
    for (int32_t i = 0; i < menu.GetItemCount(); ++i)
        items.push_back(DescribeItem(*menu.ItemAt(i)));
    tracked.push_back(items);
    // The items are recorded as text before this runs, so the callback can read them. The answer
    // is read afterwards, so the callback may still choose it.
    if (during) during();
    return answer;
}

std::string DescribeItem(const ui::Menu::Item& item) {
    if (item.separator) return "-";
    std::string text = item.text + (item.IsPopup() ? " >" : " " + std::to_string(item.id));
    if (item.checked) text += " [x]";
    if (item.grayed) text += " (grayed)";
    return text;
}

std::vector<std::string> DescribePopup(const ui::Menu& menu, const std::string& text) {
    for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
        const ui::Menu::Item& item = *menu.ItemAt(i);
        if (!item.IsPopup() || item.text != text) continue;
        std::vector<std::string> lines;
        for (int32_t k = 0; k < item.popup->GetItemCount(); ++k)
            lines.push_back(DescribeItem(*item.popup->ItemAt(k)));
        return lines;
    }
    // A missing popup gives one telling line, not an empty list, so a failed comparison shows
    // which text was looked for.
    return {"no popup " + text};
}

ChartHostTest::ChartHostTest() {
    // The buffer is shared between windows, so it is freed at both ends of a test to keep one
    // test's buffer from reaching the next.
    CBufferedWnd::FreeSharedBuffer();
    const uint32_t style = ui::kWsChild | ui::kWsVisible;
    EXPECT_TRUE(frame.Create(nullptr, {0, 0, kChartWidth, kChartHeight}, ui::kWsVisible));
    EXPECT_TRUE(host.Create(&frame, {0, 0, kChartWidth, kChartHeight}, style));
    EXPECT_TRUE(timeScale.Create(&host,
                                 {kScaleWidth, kPaneHeight, kScaleWidth + kPaneWidth, kChartHeight},
                                 style, 1, "TimeScale"));
    chart.Data().timeScale = &timeScale;
}

ChartHostTest::~ChartHostTest() {
    // The record lets go of the time scale before its window is destroyed, so nothing can reach it
    // through the chart data during teardown.
    chart.Data().timeScale = nullptr;
    timeScale.DestroyWindow();
    host.DestroyWindow();
    frame.DestroyWindow();
    CBufferedWnd::FreeSharedBuffer();
}

void ChartHostTest::Place(CStudyPane& pane, int32_t index, bool showLeft) {
    EXPECT_TRUE(
        pane.CreateWithScales(&host, index == 0 ? "BarPane" : "StudyPane", index, showLeft));
    // The left scale is placed even when hidden, so the pane starts at x 60 in either case.
    pane.LeftScale().MoveWindow({0, 0, kScaleWidth, kPaneHeight});
    pane.MoveWindow({kScaleWidth, 0, kScaleWidth + kPaneWidth, kPaneHeight});
    pane.RightScale().MoveWindow({kScaleWidth + kPaneWidth, 0, kChartWidth, kPaneHeight});
}

void ChartHostTest::LoadSeries(int32_t count) {
    chart.Load(bars, count);
    timeScale.Layout(0);
}

std::vector<std::string> ChartHostTest::DrawLog(CStudyPane& pane) {
    recording.ClearLog();
    pane.Draw(recording);
    return recording.Log();
}

void ChartHostTest::SaveScreenshot(CStudyPane& pane, const char* name) {
    // A hidden left scale is cut from the picture: the canvas is then 520 - 60 = 460 wide, and the
    // pane moves from x 60 to 0 and the right scale from 460 to 400.
    const int32_t left = pane.LeftScale().IsWindowVisible() ? 0 : kScaleWidth;
    ui::ImageContext canvas(kChartWidth - left, kChartHeight, 0xFFFFFF);
    const std::pair<ui::Window*, ui::Point> windows[] = {
        {&pane.LeftScale(), {0, 0}},
        {&pane, {kScaleWidth, 0}},
        {&pane.RightScale(), {kScaleWidth + kPaneWidth, 0}},
        {&timeScale, {kScaleWidth, kPaneHeight}},
    };
    for (const auto& [window, at] : windows) {
        if (!window->IsWindowVisible()) continue;
        const ui::Bitmap picture = window->RenderClient();
        const ui::ImageContext source(picture);
        canvas.BitBlt(at.x - left, at.y, picture.Width(), picture.Height(), source, 0, 0,
                      ui::kSrcCopy);
    }
    const QString folder = QCoreApplication::applicationDirPath() + "/artifacts";
    QDir().mkpath(folder);
    EXPECT_TRUE(ui::ImageOf(canvas).save(folder + "/" + name));
}

PaneTest::PaneTest() {
    PlacePane();
}

PaneTest::~PaneTest() {
    pane.reset();
}

LineStudy& PaneTest::AddLine(const std::string& name, int32_t scaleFlags, CStudy* input) {
    // A null input means the root study here, whereas AddOverlay hands null on to make a study
    // that reads nothing. The pane owns the study, so the returned reference is good only while
    // the pane keeps it.
    auto study = std::make_unique<LineStudy>(input ? input : &chart.Root(), &chart.Data(),
                                             chart.NextStudyId());
    study->name = name;
    study->scaleFlags = scaleFlags;
    return static_cast<LineStudy&>(*pane->AddStudy(std::move(study)));
}

void PaneTest::LoadBars(int32_t count) {
    LoadSeries(count);
    pane->Recalculate(1);
}

BarPaneTest::BarPaneTest() {
    Place(*pane, 0, false);
}

BarPaneTest::~BarPaneTest() {
    // The pane goes before the services are reset, so its teardown still runs with those the test
    // installed.
    pane.reset();
    GetViewServices() = {};
}

LineStudy& BarPaneTest::AddOverlay(const std::string& name, bool readsBars) {
    auto study = std::make_unique<LineStudy>(readsBars ? &Bars() : nullptr, &chart.Data(),
                                             chart.NextStudyId());
    study->name = name;
    study->overlay = 1;
    return static_cast<LineStudy&>(*pane->AddStudy(std::move(study)));
}

void BarPaneTest::LoadBars(int32_t count) {
    LoadSeries(count);
    // The studies hear of the loaded series before the pane recalculates; PaneTest::LoadBars
    // leaves this notice out.
    pane->OnSeriesLoaded(chart.Data().subscriptionId);
    pane->Recalculate(1);
}

}  // namespace pane_test
