/*
 * Holds a pane's studies and keeps three things in step with that list: the two scale windows, the
 * mouse state that names studies by index, and a counter of list changes. Studies enter through
 * AddStudy and leave through TakeStudy, which the removals here also go through, so the scale
 * windows hold no pointer to the value scale of a study that has left. Series notifications fan
 * out to the studies in list order. Requests to the chart go as messages to the parent window.
 */
#include "plotmere/chart_window/panes/study_pane.h"

#include <algorithm>

#include "platform/ui/dialog_service.h"
#include "platform/ui/window_handle.h"
#include "platform/ui/window/window_messages.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/series_lock.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/core_ui/drawing/drawing_routines.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/base/study_input_list.h"

using platform::ui::Window;

namespace {

constexpr uint32_t kPaneStyle = platform::ui::kWsChild | platform::ui::kWsVisible |
                                platform::ui::kWsClipSiblings | platform::ui::kWsClipChildren;
constexpr platform::ui::Rect kFirstRect{0, 0, 100, 100};

}  // namespace

// Only the objects are made here; the three windows come with CreateWithScales. The scales exist
// from the start because AddStudy uses both, and a derived constructor may already call it.
CStudyPane::CStudyPane(CChartData* chart)
    : m_chart(chart),
      m_right(std::make_unique<CPriceScaleWnd>(chart)),
      m_left(std::make_unique<CPriceScaleWnd>(chart)) {
    m_left->side = CValueScale::kLeftSide;
}

CStudyPane::~CStudyPane() {
    // The order matters: the window goes first, then the studies, whose removal still calls into
    // both scale objects, and only then the scales.
    DestroyWindow();
    RemoveStudiesFrom(0);
    m_left.reset();
    m_right.reset();
}

bool CStudyPane::CreateWithScales(Window* chart, const char* caption, int32_t index,
                                  bool showLeft) {
    // The index shifts three id ranges: pane 2 gets 103, its right scale 203 and its left scale
    // 303. The ranges stay apart for indexes below 100.
    const auto id = static_cast<uint32_t>(index);
    // The chain stops at the first window that fails, and windows already created are left in
    // place for the destructor.
    return Create(chart, kFirstRect, kPaneStyle, 101 + id, caption) &&
           m_right->Create(chart, kFirstRect, kPaneStyle, 201 + id, "PriceScale") &&
           m_left->Create(chart, kFirstRect,
                          showLeft ? kPaneStyle : kPaneStyle & ~platform::ui::kWsVisible, 301 + id,
                          "PriceScale");
}

void CStudyPane::AddReportRows() {
    const SeriesLock lock(m_chart->GetSeries());
    const CReportTable& table = m_chart->reportTable;
    for (const auto& study : m_studies)
        study->AddReportRows(table.crosshairBar, table.anchorBar, *m_chart);
}

bool CStudyPane::UsesLeftScale() const {
    return std::any_of(m_studies.begin(), m_studies.end(), [](const auto& study) {
        return (study->scaleFlags & CStudy::kScaleLeft) != 0;
    });
}

CStudy* CStudyPane::AddStudy(std::unique_ptr<CStudy> study) {
    if (!study) return nullptr;
    // The reference outlives the move below: the study is on the heap, and only its owning pointer
    // goes into the vector.
    CStudy& added = *study;
    m_studies.push_back(std::move(study));
    ++m_studyChanges;
    added.valueScale.formatCode = added.GetValueFormat();
    AttachScales(added);
    return &added;
}

// A study may carry both flags and then joins both windows. RemoveScale is also called for a scale
// that never joined, as for a newly added study. The left window is shown here but not hidden
// again when its last scale leaves.
void CStudyPane::AttachScales(CStudy& study) {
    if (study.scaleFlags & CStudy::kScaleRight) {
        m_right->AddScale(&study.valueScale);
    } else {
        m_right->RemoveScale(&study.valueScale);
    }
    if (study.scaleFlags & CStudy::kScaleLeft) {
        m_left->AddScale(&study.valueScale);
        m_left->ShowWindow(true);
    } else {
        m_left->RemoveScale(&study.valueScale);
    }
}

int32_t CStudyPane::ResetStudies() {
    for (const auto& study : m_studies) study->ResetCalculation();
    return GetStudyCount();
}

CStudy* CStudyPane::GetStudy(int32_t index) const {
    if (index < 0 || index >= GetStudyCount()) return nullptr;
    return m_studies[static_cast<size_t>(index)].get();
}

void CStudyPane::CollectStudies(std::vector<CStudy*>& list) const {
    for (const auto& study : m_studies) list.push_back(study.get());
}

// Leaves both windows without looking at the scale flags, which may have changed since the scale
// was attached.
void CStudyPane::DetachScales(CStudy& study) {
    m_right->RemoveScale(&study.valueScale);
    m_left->RemoveScale(&study.valueScale);
}

int32_t CStudyPane::RemoveStudy(int32_t index) {
    const CStudy* study = GetStudy(index);
    if (!study) return 0;
    if (!study->GetDependents().empty()) {
        // The question runs a nested message loop, so the index is used again only if the mark
        // still holds. After No, nothing of the pane is read.
        const LoopMark mark = MarkBeforeLoop();
        if (platform::ui::GetDialogService().MessageBox(
                nullptr, kRemoveDependedOnQuestion, "Plotmere",
                platform::ui::kMbYesNo | platform::ui::kMbIconQuestion) != platform::ui::kIdYes ||
            !UnchangedSince(mark))
            return 0;
    }
    // The returned owner is dropped, which deletes the study.
    TakeStudy(index);
    return 1;
}

bool CStudyPane::UnchangedSince(const LoopMark& mark) const {
    // The counter is compared, not the number of studies: one study taken and another added leaves
    // the size the same but moves the counter by 2.
    return platform::ui::IsWindow(mark.pane) && m_studyChanges == mark.studyChanges;
}

std::unique_ptr<CStudy> CStudyPane::TakeStudy(int32_t index) {
    if (!GetStudy(index)) return nullptr;
    const auto at = m_studies.begin() + index;
    // Ownership is moved out before the erase, which would otherwise delete the study.
    std::unique_ptr<CStudy> study = std::move(*at);
    m_studies.erase(at);
    ++m_studyChanges;
    DetachScales(*study);
    // The mouse state names studies by index: an index past the study moves
    // down with its study, the study's own is forgotten.
    for (int32_t* named : {&toolStudy, &selectedToolStudy, &hitToolStudy, &hoveredLabel}) {
        // Taking study 1 turns a hoveredLabel of 1 into -1 and a selectedToolStudy of 2 into 1; a
        // 0 stays.
        if (*named == index) {
            *named = -1;
        } else if (*named > index) {
            --*named;
        }
    }
    // The hit tool has meaning only together with its study, so it is forgotten too.
    if (hitToolStudy < 0) hitTool = -1;
    return study;
}

void CStudyPane::RemoveStudiesFrom(int32_t index) {
    // Going from the end keeps the indexes still to come valid: with four studies and index 1 it
    // takes 3, 2, 1. A negative index counts as 0. Dependents are not asked about here.
    for (int32_t i = GetStudyCount() - 1; i >= std::max(index, 0); --i) TakeStudy(i);
}

bool CStudyPane::IsInPane(const CStudy* study) const {
    return std::any_of(m_studies.begin(), m_studies.end(),
                       [study](const auto& s) { return s.get() == study; });
}

bool CStudyPane::HasExternalDependents() const {
    for (const auto& study : m_studies) {
        for (const CStudy* dependent : study->GetDependents()) {
            if (!IsInPane(dependent)) return true;
        }
    }
    return false;
}

void CStudyPane::OfferOutputs(CStudyInputList& list, const CStudy* except, bool paneDialog) const {
    std::vector<CStudy*> studies;
    CollectStudies(studies);
    AppendStudyInputs(list, studies, except, paneDialog);
}

void CStudyPane::ResolveInputs(const CStudyInputList& list) {
    for (const auto& study : m_studies) study->ResolveInput(list);
}

void CStudyPane::NumberStudies() {
    for (const auto& study : m_studies) {
        if (study->studyId == -1) {
            study->studyId = m_chart->nextStudyId++;
        } else if (study->studyId >= m_chart->nextStudyId) {
            m_chart->nextStudyId = study->studyId + 1;
        }
    }
}

void CStudyPane::OnSeriesLoaded(int32_t subscriptionId) {
    for (const auto& study : m_studies) study->OnSeriesLoaded(subscriptionId);
}

void CStudyPane::OnSeriesUpdated(int32_t subscriptionId) {
    for (const auto& study : m_studies) study->OnSeriesUpdated(subscriptionId);
}

void CStudyPane::OnSeriesReloaded(int32_t subscriptionId) {
    for (const auto& study : m_studies) study->OnSeriesReloaded(subscriptionId);
    // The studies have handled the reload by now, so the ranges are fitted to their new state.
    // Flag 0 lets a bar pane with automatic scaling off keep the user's range.
    Recalculate(0);
    InvalidateWithScales();
}

void CStudyPane::SetInverted(int32_t inverted) {
    // Sets the flag only; nothing is laid out or repainted here.
    for (const auto& study : m_studies) study->valueScale.inverted = inverted;
}

void CStudyPane::ForwardScaleRequest(const CValueScale* scale, int32_t label) {
    // The scale is a member of its study, so comparing addresses finds the owner without reading
    // through the pointer.
    const auto it = std::find_if(m_studies.begin(), m_studies.end(),
                                 [scale](const auto& s) { return &s->valueScale == scale; });
    if (it != m_studies.end() && (*it)->OnScaleLabelClicked(label)) InvalidateWithScales();
}

CPriceScaleWnd& CStudyPane::ScaleOf(const CStudy& study) const {
    // Left wins when both flags are set. A study with neither flag is still drawn against the
    // right scale, though its value scale joined no window.
    return (study.scaleFlags & CStudy::kScaleLeft) ? *m_left : *m_right;
}

bool CStudyPane::FillBackground(platform::ui::DeviceContext& dc, const platform::ui::Rect& client,
                                bool withGrid) const {
    const CTimeScale* timeScale = m_chart->timeScale;
    // One study with a background is enough to keep the grid out. Without a time scale the
    // gradient is still painted, and the conditions below keep the null pointer from being used.
    const bool layGrid = withGrid && timeScale &&
                         std::none_of(m_studies.begin(), m_studies.end(),
                                      [](const auto& study) { return study->HasBackground(); });
    const std::vector<int32_t> gridXs =
        layGrid ? timeScale->TimeGridColumns(client) : std::vector<int32_t>();
    FillGradientRect(dc, client, m_chart->colors[kColorBackgroundStart],
                     m_chart->colors[kColorBackgroundEnd], gridXs,
                     layGrid ? timeScale->TimeGridPen() : platform::ui::Pen());
    return layGrid;
}

void CStudyPane::InvalidateWithScales() {
    Invalidate();
    m_right->Invalidate();
    m_left->Invalidate();
}

platform::ui::LRESULT CStudyPane::NotifyChart(uint32_t code) {
    return NotifyChart(code, static_cast<platform::ui::LPARAM>(GetHandle()));
}

platform::ui::LRESULT CStudyPane::NotifyChart(uint32_t code, platform::ui::LPARAM lParam) {
    Window* chart = GetParent();
    // SendMessage returns only after the chart has handled the notice, which may have changed or
    // ended this pane, so no member is read after it. Without a parent the answer is 0.
    return chart ? chart->SendMessage(kWmChartNotify, code, lParam) : 0;
}
