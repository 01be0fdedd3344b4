/*
 * Builds the pane's context menu, shows it and carries out its commands. The menu is tracked with
 * the pane as its target, so a choice arrives at OnCommand, which tests the insert, edit and
 * remove ranges first, then the single commands, and passes the rest to the base. Changes to
 * studies or scales end in a repaint and a notification to the chart. Removing or separating the
 * pane, and giving a new study a pane of its own, are left to the chart.
 */
#include "platform/ui/menu.h"
#include "platform/ui/menu_runner.h"
#include "plotmere/chart_window/menus/add_study_menu.h"
#include "plotmere/chart_window/menus/chart_menu.h"
#include "plotmere/chart_window/panes/pane_chart.h"
#include "plotmere/chart_window/panes/study_pane_wnd.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/factory/study_catalog.h"
#include "plotmere/studies/factory/study_factory.h"

using platform::ui::Menu;
using platform::ui::Point;

namespace {

// "Add Study" and "Remove Study Lines", each followed by a separator: where
// both menus start.
std::unique_ptr<Menu> MenuHead() {
    // The items take positions 0 to 3, and BuildMenu relies on this when it inserts the study
    // popups by position.
    auto menu = std::make_unique<Menu>();
    menu->AppendPopup(MakeAddStudyMenu(PaneStudyMenu()), "Add Study");
    menu->AppendSeparator();
    auto lines = std::make_unique<Menu>();
    lines->AppendItem(CStudyPane::kCmdRemoveToolsForSymbol, "For Current Symbol Only");
    lines->AppendItem(CStudyPane::kCmdRemoveAllTools, "For All Symbols");
    menu->AppendPopup(std::move(lines), "Remove Study Lines");
    menu->AppendSeparator();
    return menu;
}

}  // namespace

std::unique_ptr<Menu> CStudyPaneWnd::BuildMenu() const {
    std::unique_ptr<Menu> menu = MenuHead();
    const CStudy* first = FirstStudy();
    if (GetStudyCount() > 1) {
        menu->AppendItem(kCmdCommonScale, "Use Common Scale");
        menu->AppendItem(kCmdInvertedScale, "Inverted Scale");
        menu->AppendItem(kCmdShowNames, "Display Study Names");
        menu->AppendSeparator();
        menu->AppendItem(kCmdSeparate, "Separate Studies");
        menu->AppendItem(kCmdRemove, "Remove");
        menu->CheckItem(kCmdCommonScale, m_commonScale != 0);
        // Position 2 lies just after "Add Study" and its separator, so the study popups go in
        // before "Remove Study Lines". The checks work by command id, so the shifted positions
        // don't matter to them.
        BuildStudyMenus(*menu, 2);
    } else {
        menu->AppendItem(kCmdInvertedScale, "Inverted Scale");
        menu->AppendItem(kCmdShowNames, "Display Study Name");
        menu->AppendSeparator();
        menu->AppendItem(kCmdProperties, "Properties...");
        menu->AppendItem(kCmdRemove, "Remove");
    }
    // A pane without studies shows the item unchecked.
    menu->CheckItem(kCmdInvertedScale, first && first->valueScale.inverted);
    menu->CheckItem(kCmdShowNames, showNames != 0);
    return menu;
}

// Tracking may end with the pane gone ("Remove"): nothing touches it after.
// Panes have menus of their own only under the chart's full menu.
void CStudyPaneWnd::ShowPaneMenu(Point point) {
    if (m_chart->menuId != kFullChartMenu) return;
    const std::unique_ptr<Menu> menu = BuildMenu();
    ClientToScreen(point);
    // Without kTpmReturnCmd the choice goes to the pane as a command instead of being returned,
    // unlike in ShowToolMenu.
    TrackPopupMenu(*menu, platform::ui::kTpmRightButton, point, *this);
}

bool CStudyPaneWnd::OnCommand(uint32_t id) {
    // Both ends belong to the insert range, while the edit and remove ranges below exclude their
    // upper end.
    if (id >= kCmdFirstStudy && id <= kCmdLastStudy) {
        InsertStudy(id);
        return true;
    }
    if (id >= kCmdEditStudy && id < kCmdEditStudy + kEditStudyIds) {
        // The offset from the first id is the study's index: kCmdEditStudy + 2 edits study 2.
        const int32_t result = EditStudy(static_cast<int32_t>(id - kCmdEditStudy));
        if (result == CStudy::kDialogOk || result == CStudy::kDialogRemove)
            NotifyChart(kNotifyModified);
        return true;
    }
    if (id >= kCmdRemoveStudy && id < kCmdRemoveStudy + kRemoveStudyIds) {
        // Only a removal that took place fits the ranges again and tells the chart.
        if (RemoveStudy(static_cast<int32_t>(id - kCmdRemoveStudy))) {
            Recalculate(0);
            InvalidateWithScales();
            NotifyChart(kNotifyModified);
        }
        return true;
    }
    switch (id) {
        case kCmdProperties:
            EditFirstStudy();
            return true;
        case kCmdRemove:
            // The pane may be destroyed during this call, so nothing of it may be used afterwards.
            NotifyChart(kNotifyRemovePane);
            return true;
        case kCmdCommonScale:
            ToggleCommonScale();
            return true;
        case kCmdSeparate:
            NotifyChart(kNotifySeparate);
            return true;
        case kCmdInvertedScale:
            InvertScales();
            return true;
        case kCmdShowNames:
            showNames = showNames ? 0 : 1;
            // Labels affect neither ranges nor scales, so repainting the pane alone is enough.
            Invalidate();
            NotifyChart(kNotifyModified);
            return true;
        case kCmdRemoveToolsForSymbol:
            RemoveToolsForSymbol();
            return true;
        case kCmdRemoveAllTools:
            RemoveAllTools();
            return true;
        default:
            return CStudyPane::OnCommand(id);
    }
}

void CStudyPaneWnd::EditFirstStudy() {
    CStudy* study = FirstStudy();
    if (!study) return;
    // Read before the dialog, which may change them: ApplyEdit needs the flags as they were.
    const int32_t flags = study->scaleFlags;
    CStudyInputList inputs = OfferedInputs(*study);
    const int32_t result = study->EditProperties(inputs);
    if (result == CStudy::kDialogRemove) {
        // The chart asks its own question about dependents, then removes us.
        NotifyChart(kNotifyRemovePane);
        return;
    }
    if (result != CStudy::kDialogOk) return;
    ApplyEdit(*study, flags);
    NotifyChart(kNotifyModified);
}

void CStudyPaneWnd::ToggleCommonScale() {
    SetCommonScale(m_commonScale ? 0 : 1);
    // One range drawn one way: the studies follow the first study's inversion.
    if (const CStudy* first = FirstStudy(); first && m_commonScale)
        SetInverted(first->valueScale.inverted);
    // Recalculate reads the common scale flag, so it has to follow SetCommonScale; the repaint
    // then shows the new ranges.
    Recalculate(1);
    InvalidateWithScales();
    NotifyChart(kNotifyModified);
}

void CStudyPaneWnd::InvertScales() {
    const CStudy* first = FirstStudy();
    if (!first) return;
    // One value, the opposite of the first study's, is set for the pane instead of each study
    // flipping its own. Inversion changes the direction and not the range, so nothing is fitted
    // again.
    SetInverted(first->valueScale.inverted ? 0 : 1);
    InvalidateWithScales();
    NotifyChart(kNotifyModified);
}

void CStudyPaneWnd::InsertStudy(uint32_t commandId) {
    CStudy* first = FirstStudy();
    if (!first) return;
    // The number is used up even if creation fails or the dialog is cancelled, so ids can have
    // gaps.
    const int32_t id = m_chart->nextStudyId++;
    std::unique_ptr<CStudy> study =
        CreateStudy(static_cast<int32_t>(commandId), first, m_chart, id);
    if (!study) return;
    CStudyInputList inputs;
    OfferOutputs(inputs, study.get(), true);
    if (study->EditProperties(inputs) != CStudy::kDialogOk) return;
    // The study still belongs to this function here: if the parent is no IPaneChart, it is deleted
    // on return.
    if (!study->overlay) {
        if (auto* chart = dynamic_cast<IPaneChart*>(GetParent()))
            chart->MoveToNewPane(std::move(study));
        return;
    }
    study->valueScale.inverted = first->valueScale.inverted;
    CStudy& added = *AddStudy(std::move(study));
    // The order matters: the study is given the series before it calculates, and the ranges are
    // fitted last so that they take in its values. Without a series the study is only added.
    if (m_chart->GetSeries()) {
        added.ResetCalculation();
        added.OnSeriesLoaded(m_chart->subscriptionId);
        added.Calculate();
        m_chart->subscriber.RequestAddedArrays();
        Recalculate(0);
    }
    InvalidateWithScales();
    NotifyChart(kNotifyModified);
}
