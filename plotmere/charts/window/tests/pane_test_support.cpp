/*
 * Builds a host window holding a study pane, its two scales and a time scale, and fills the pane
 * with studies that record how the pane uses them. LineStudy logs its drawing and keeps the
 * arguments it is called with, SpyChart collects the pane's notifications, and RecordingMenus
 * keeps the items of a tracked menu and returns a preset answer. A test adds lines, loads bars,
 * which also lays out the time scale and recalculates the pane, then compares the draw log or the
 * recorded calls.
 */
#include "plotmere/charts/window/tests/pane_test_support.h"

#include "platform/ui/message_ids.h"
#include "platform/ui/window/window_messages.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/studies/base/study_ranges.h"

namespace pane_test {

namespace {

constexpr int32_t kTagParameter = 133;

}  // namespace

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
    // Starts at m_lastComputedBar itself, so that bar is written again. With an input of 10,
    // offset 1 and width 4, Line gets 11 and Upper 15; a bar without a value gets none in either
    // output.
    for (int32_t i = m_lastComputedBar; i < count; ++i) {
        const double v = input->GetValue(i);
        MutableOutput(0)->GetBuffer()[i] = IsNoValue(v) ? kNoValue : v + offset;
        if (m_outputs.GetSize() > 1)
            MutableOutput(1)->GetBuffer()[i] = IsNoValue(v) ? kNoValue : v + offset + width;
    }
    for (int32_t k = 0; k < m_outputs.GetSize(); ++k) MutableOutput(k)->SetCount(count);
    FinishCalculation(count);
}

void LineStudy::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    // Noted before the fixed range can return early, so a test sees the requested bars in both
    // cases.
    askedFirst = firstBar;
    askedLast = lastBar;
    // The pair holds the maximum first: {10, 2} gives rangeMax 10 and rangeMin 2, whatever the
    // outputs hold.
    if (fixedRange) {
        rangeMax = fixedRange->first;
        rangeMin = fixedRange->second;
        return;
    }
    std::vector<RangedOutput> outputs;
    for (int32_t k = 0; k < m_outputs.GetSize(); ++k) outputs.push_back({GetOutput(k), GetColor()});
    RangeFormA(*this, outputs, firstBar, lastBar);
}

namespace {

void Note(ui::DeviceContext& dc, const std::string& what, const std::string& name,
          const CPriceScaleWnd& scale) {
    // Only a recording context keeps the line, such as "draw A left"; on another context the study
    // draws without a log.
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
    // Runs after the offered names are kept and before the base edits, so a test can act on the
    // study in the middle of the call.
    if (whileOpen) whileOpen(*this);
    return KitStudy::EditProperties(inputs);
}

const StudyRecord& LineStudy::Record() const {
    static const StudyRecord shape{StudyRecord::CommonItems::kAll,
                                   {record::Int(kTagParameter, &LineStudy::parameter)},
                                   {record::ValueScale(), record::InputRef()}};
    return shape;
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
        // Matches only notices that carry the window's handle in lParam; kNotifyNewPane carries
        // the address of a study pointer there instead.
        if (notice.lParam == static_cast<ui::LPARAM>(from.GetHandle()))
            codes.push_back(notice.code);
    }
    return codes;
}

ui::LRESULT SpyChart::WindowProc(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) {
    if (message != ui::kWmChartNotify) return Window::WindowProc(message, wParam, lParam);
    const auto code = static_cast<uint32_t>(wParam);
    notices.push_back({code, lParam});
    // lParam points at the sender's own unique_ptr. Moving from it here takes ownership while the
    // sender still waits in the call and leaves its pointer null.
    if (code == CStudyPane::kNotifyNewPane)
        handedOver.push_back(std::move(*reinterpret_cast<std::unique_ptr<CStudy>*>(lParam)));
    if (onNotice) onNotice(code);
    return 1;
}

uint32_t RecordingMenus::Track(const ui::Menu& menu, uint32_t, ui::Point, ui::WindowHandle) {
    std::vector<std::string> items;
    for (int32_t i = 0; i < menu.GetItemCount(); ++i)
        items.push_back(DescribeItem(*menu.ItemAt(i)));
    // Kept before the callback runs, so the callback already finds this menu's items; answer is
    // read after it, so the callback may still change it.
    tracked.push_back(items);
    if (during) during();
    return answer;
}

std::string DescribeItem(const ui::Menu::Item& item) {
    if (item.separator) return "-";
    // A popup shows " >" in place of an id. A checked, grayed item "Names" with id 12 reads "Names
    // 12 [x] (grayed)".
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
    // One telling line instead of an empty list, so a missing popup can't pass for one without
    // items.
    return {"no popup " + text};
}

PaneTest::PaneTest() {
    // The drawing buffer is shared between windows, so it is freed before and after each test to
    // keep one test's buffer out of the next.
    CBufferedWnd::FreeSharedBuffer();
    const uint32_t style = ui::kWsChild | ui::kWsVisible;
    EXPECT_TRUE(host.Create(nullptr, {0, 0, 2 * kScaleWidth + kPaneWidth, kPaneHeight + 28},
                            ui::kWsVisible));
    EXPECT_TRUE(timeScale.Create(
        &host, {kScaleWidth, kPaneHeight, kScaleWidth + kPaneWidth, kPaneHeight + 28}, style, 1,
        "TimeScale"));
    // Must be set before a recalculation, which needs the chart's time scale to find the visible
    // bars.
    chart.Data().timeScale = &timeScale;
    PlacePane();
}

void PaneTest::PlacePane() {
    // Index 1 gives the pane id 102 and the scales 202 and 302. The moves below then place left
    // scale, pane and right scale side by side at one height, so a y means the same in all three.
    EXPECT_TRUE(pane->CreateWithScales(&host, "StudyPane", 1, true));
    pane->LeftScale().MoveWindow({0, 0, kScaleWidth, kPaneHeight});
    pane->MoveWindow({kScaleWidth, 0, kScaleWidth + kPaneWidth, kPaneHeight});
    pane->RightScale().MoveWindow(
        {kScaleWidth + kPaneWidth, 0, 2 * kScaleWidth + kPaneWidth, kPaneHeight});
}

PaneTest::~PaneTest() {
    // The pane goes first, while the chart record and the host window it was created in still
    // exist; the chart then drops its time scale pointer before that window is destroyed.
    pane.reset();
    chart.Data().timeScale = nullptr;
    timeScale.DestroyWindow();
    host.DestroyWindow();
    CBufferedWnd::FreeSharedBuffer();
}

LineStudy& PaneTest::AddLine(const std::string& name, int32_t scaleFlags, CStudy* input) {
    auto study = std::make_unique<LineStudy>(input ? input : &chart.Root(), &chart.Data(),
                                             chart.NextStudyId());
    study->name = name;
    // Set before AddStudy, which reads the flags to choose the scale windows the study joins. The
    // pane owns the study afterwards, so the returned reference lasts only until the study is
    // removed.
    study->scaleFlags = scaleFlags;
    return static_cast<LineStudy&>(*pane->AddStudy(std::move(study)));
}

void PaneTest::LoadBars(int32_t count) {
    chart.Load(bars, count);
    // The layout must come between loading and recalculating, because the ranges are computed over
    // the bars the time scale shows.
    timeScale.Layout(0);
    pane->Recalculate(1);
}

std::vector<std::string> PaneTest::DrawLog() {
    // Cleared first, so the result holds this one drawing only.
    recording.ClearLog();
    pane->Draw(recording);
    return recording.Log();
}

}  // namespace pane_test
