/*
 * Finds the drawing tool under a point, remembers it as two indexes (the study, and the tool
 * within that study's current group) and runs the tool's menu, property dialog and removal on it.
 * HitTestTools sets the two; HitToolOf turns them back into pointers whenever a step needs them,
 * so no step has to trust a pointer kept across a modal loop. Edits and removals are reported to
 * the chart and repainted.
 */
#include "platform/ui/dialog_service.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_runner.h"
#include "plotmere/chart_window/panes/study_pane.h"
#include "plotmere/charts/tools/line_tool.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/base/study.h"

using namespace platform::ui;

bool CStudyPane::HitTestTools(int32_t x, int32_t y) {
    // Cleared before the first return, so a miss leaves no earlier hit for the tool commands to
    // act on.
    hitTool = -1;
    hitToolStudy = -1;
    if (!m_chart->timeScale) return false;
    // The first study with a hit wins. CStudyPaneWnd draws its studies in the opposite order, so
    // the one on top is asked first.
    for (int32_t i = 0; i < GetStudyCount(); ++i) {
        const CStudy& study = *m_studies[static_cast<size_t>(i)];
        const int32_t hit = study.HitTestLineTools(ScaleOf(study), *m_chart->timeScale, x, y);
        if (hit >= 0) {
            hitTool = hit;
            hitToolStudy = i;
            return true;
        }
    }
    return false;
}

// Writes *study even when it returns null: an owner can exist without a current group. Callers
// therefore test the returned tool, not the study.
CLineTool* CStudyPane::HitToolOf(CStudy** study) const {
    CStudy* owner = GetStudy(hitToolStudy);
    const CLineToolGroup* group =
        owner ? owner->GetLineTools().GetList().GetCurrentGroup() : nullptr;
    *study = owner;
    return group ? group->GetTool(hitTool) : nullptr;
}

void CStudyPane::ShowToolMenu(Point point) {
    CStudy* study = nullptr;
    CLineTool* tool = HitToolOf(&study);
    if (!tool) return;
    Menu menu;
    menu.AppendItem(kCmdToolProperties, "Line Study Properties...");
    menu.AppendItem(kCmdRemoveTool, "Remove Line Study");
    // Shown selected while the menu is up, so the user sees which tool it is
    // for; the study's own selection stays as it was.
    const bool selected = tool == study->GetLineTools().GetSelected();
    tool->SetSelected(true);
    Invalidate();
    UpdateWindow();
    ClientToScreen(point);
    const LoopMark mark = MarkBeforeLoop();
    const uint32_t chosen = TrackPopupMenu(menu, kTpmRightButton | kTpmReturnCmd, point, *this);
    // The tool is found again: the menu's loop may have removed it, its
    // study or the pane.
    if (!UnchangedSince(mark)) return;
    CStudy* owner = nullptr;
    // Until this test passes, the old pointers are only compared, not followed.
    if (HitToolOf(&owner) != tool || owner != study) return;
    // Put back before the command runs, as removal may leave no tool to restore.
    tool->SetSelected(selected);
    if (chosen == kCmdToolProperties) {
        HitToolProperties();
    } else if (chosen == kCmdRemoveTool) {
        RemoveHitTool();
    }
    Invalidate();
}

void CStudyPane::HitToolProperties() {
    CStudy* study = nullptr;
    CLineTool* tool = HitToolOf(&study);
    if (tool && tool->EditProperties() == kIdOk) NotifyChart(kNotifyToolsEdited);
    Invalidate();
}

void CStudyPane::RemoveHitTool() {
    CStudy* study = GetStudy(hitToolStudy);
    if (study && study->GetLineTools().RemoveTool(hitTool)) {
        // The pane lets go of its selected study only if the removal left that study without a
        // selected tool.
        if (selectedToolStudy == hitToolStudy && !study->GetLineTools().GetSelected())
            selectedToolStudy = -1;
        NotifyChart(kNotifyToolsEdited);
    }
    hitTool = -1;
    hitToolStudy = -1;
    Invalidate();
}

void CStudyPane::RemoveToolsForSymbol() {
    RemoveTools(false);
}

void CStudyPane::RemoveAllTools() {
    RemoveTools(true);
}

// The pane's selected study is dropped in both modes, and the chart is told even if no study held
// a tool.
void CStudyPane::RemoveTools(bool allSymbols) {
    for (const auto& study : m_studies) study->RemoveLineTools(allSymbols);
    selectedToolStudy = -1;
    NotifyChart(kNotifyToolsEdited);
    Invalidate();
}
