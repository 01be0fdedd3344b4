/*
 * Fills the menus that list a pane's studies and carries out an edit from its dialog to the
 * recalculated chart. An index into m_studies ties the steps together: the menu adds it to a base
 * command id, and EditStudy takes an index into the same list. EditStudy gathers the inputs the
 * study may use, shows the dialog, and hands an accepted change to ApplyEdit, which recalculates
 * before it repaints or asks for a new layout.
 */
#include <string>

#include "platform/ui/menu.h"
#include "plotmere/chart_window/panes/pane_chart.h"
#include "plotmere/chart_window/panes/study_pane.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/base/study.h"

using platform::ui::Menu;

namespace {

constexpr int32_t kDialogCancel = 2;

}  // namespace

void CStudyPane::BuildStudyMenus(Menu& menu, int32_t position) const {
    if (m_studies.empty()) return;
    auto edit = std::make_unique<Menu>();
    auto remove = std::make_unique<Menu>();
    for (int32_t i = 0; i < GetStudyCount(); ++i) {
        const CStudy& study = *m_studies[static_cast<size_t>(i)];
        // Skipped studies leave gaps in the ids instead of shifting them: with this one at index
        // 0, the study at index 1 still gets kCmdEditStudy + 1.
        if (study.commandId == CStudy::kPriceStudyCommand) continue;
        std::string title;
        study.GetTitle(title);
        const auto index = static_cast<uint32_t>(i);
        if (i < kEditStudyIds) edit->AppendItem(kCmdEditStudy + index, title);
        if (i < kRemoveStudyIds) remove->AppendItem(kCmdRemoveStudy + index, title);
    }
    const bool empty = edit->GetItemCount() == 0;
    // A position outside the menu appends: -1 on a menu of 5 items gives 5, so the popups land at
    // 5 and 6.
    const int32_t at =
        position >= 0 && position <= menu.GetItemCount() ? position : menu.GetItemCount();
    menu.InsertPopup(at, std::move(edit), "Edit Study");
    menu.InsertPopup(at + 1, std::move(remove), "Remove Study");
    menu.ItemAt(at)->grayed = empty;
    menu.ItemAt(at + 1)->grayed = empty;
}

CStudyInputList CStudyPane::OfferedInputs(const CStudy& study) const {
    CStudyInputList inputs;
    const auto* chart = dynamic_cast<const IPaneChart*>(GetParent());
    if (study.overlay || !chart) {
        OfferOutputs(inputs, &study, true);
        return inputs;
    }
    std::vector<CStudy*> studies;
    chart->CollectChartStudies(studies);
    AppendStudyInputs(inputs, studies, &study, true);
    return inputs;
}

int32_t CStudyPane::EditStudy(int32_t index) {
    CStudy* study = GetStudy(index);
    if (!study) return 0;
    // Copied before the dialog, because ApplyEdit compares it with the flags the study has
    // afterwards.
    const int32_t flags = study->scaleFlags;
    CStudyInputList inputs = OfferedInputs(*study);
    const LoopMark mark = MarkBeforeLoop();
    const int32_t result = study->EditProperties(inputs);
    // Once the mark no longer matches, neither the study pointer nor the index is used again, and
    // the caller gets a cancel.
    if (!UnchangedSince(mark)) return kDialogCancel;
    if (result == CStudy::kDialogRemove) return RemoveStudy(index) ? result : kDialogCancel;
    if (result == CStudy::kDialogOk) ApplyEdit(*study, flags);
    return result;
}

// The whole subtree computes from bar 0 with the study's new settings.
void CStudyPane::ApplyEdit(CStudy& study, int32_t flagsBefore) {
    study.ResetCalculation();
    study.ResetDependents();
    study.OnSeriesLoaded(m_chart->subscriptionId);
    study.Calculate();
    m_chart->subscriber.RequestAddedArrays();
    if (study.scaleFlags == flagsBefore) {
        Recalculate(0);
        InvalidateWithScales();
        UpdateWindow();
        return;
    }
    AttachScales(study);
    NotifyChart(kNotifyRelayout);
}
