// What the chart's commands (CChartCommands) do through the chart: its
// windows and the time scale's walks over the series.

#include <vector>

#include "platform/ui/window/window_messages.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/chart/series_walk.h"
#include "plotmere/chart_window/embedded/snapshot_panel.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/view/print_view_window.h"
#include "plotmere/charts/view/view_services.h"

using namespace platform::ui;

void CChartWnd::BroadcastToCharts(uint32_t code, int32_t value) {
    BroadcastToViews(*this, code, value);
}

// Changes the two windows only; the displayLocks flag in the chart record is left to the caller.
void CChartWnd::ShowLockBoxes(bool shown) {
    m_symbolLockBox.ShowWindow(shown);
    m_intervalLockBox.ShowWindow(shown);
}

void CChartWnd::ShowSnapshot(bool shown) {
    m_snapshot->ShowWindow(shown);
}

// Does not refill the rows; the font and anchor commands follow the same reset with
// RefillDataWindow.
void CChartWnd::ResetDataWindowWidths() {
    m_dataWindow.ResetWidths();
}

// Every price scale is as wide as the bar pane's right scale needs for the
// font; the lock boxes write with it too.
void CChartWnd::TakeChartFont() {
    // The new font must already be in m_data here, and a Relayout has to follow before the panes
    // take up the new width.
    m_scaleWidth = GetBarPane()->RightScale().GetAxisWidth();
    // The message carries the address of the chart record's own font object, not a copy.
    const auto font = reinterpret_cast<WPARAM>(&m_data.GetFont());
    m_symbolLockBox.SendMessage(kWmSetFont, font, 1);
    m_intervalLockBox.SendMessage(kWmSetFont, font, 1);
}

// Null without a bar pane, and the result must be checked before use, as ResetView does.
CStudy* CChartWnd::PriceStudy() {
    CBarPane* bar = GetBarPane();
    return bar ? bar->FirstStudy() : nullptr;
}

// Sets the scale's mode alone: the logScale flag, the panes' recomputing and the repaint are
// separate steps.
void CChartWnd::SetLogScale(int32_t on) {
    GetBarPane()->RightScale().logMode = on;
}

void CChartWnd::SetInvertedScale(int32_t on) {
    GetBarPane()->SetInverted(on);
}

void CChartWnd::RepaintBarPane() {
    GetBarPane()->Invalidate();
}

void CChartWnd::RemoveToolsForSymbol() {
    GetBarPane()->RemoveToolsForSymbol();
}

void CChartWnd::RemoveAllTools() {
    GetBarPane()->RemoveAllTools();
}

// Hands back the dialog's result, which tells a caller whether the study was changed or removed
// (kDialogOk, kDialogRemove) and so whether to refill the data window and mark the chart modified.
int32_t CChartWnd::EditBarPaneStudy(int32_t index) {
    return GetBarPane()->EditStudy(index);
}

bool CChartWnd::RemoveBarPaneStudy(int32_t index) {
    CBarPane& bar = *GetBarPane();
    // False means nothing was removed, so no recalculation or repaint is needed.
    if (!bar.RemoveStudy(index)) return false;
    {
        // The inner block ends the walk as soon as the recalculation is done, before the repaints
        // are requested.
        SeriesWalk walk(m_data);
        bar.Recalculate(0);
    }
    bar.Invalidate();
    bar.RightScale().Invalidate();
    bar.LeftScale().Invalidate();
    return true;
}

// To be asked before ResetTimeView, which uses the time scale without a check of its own.
bool CChartWnd::HasTimeScale() const {
    return m_timeScale && GetBarPane();
}

void CChartWnd::LayoutBars() {
    SeriesWalk walk(m_data);
    m_timeScale->Layout(1);
}

// The time scale tells the chart what changed (thickness: a repaint;
// spacing: the panes refit).
void CChartWnd::ChangeBarView(int32_t thickness, int32_t spacing) {
    // One walk covers both changes, and a zero leaves that property alone: (1, 0) thickens the
    // bars by a step, (0, -1) only tightens the spacing.
    SeriesWalk walk(m_data);
    if (thickness != 0) m_timeScale->ChangeThickness(thickness);
    if (spacing != 0) m_timeScale->ChangeSpacing(spacing);
}

// Home passes 0 to keep the current spacing, Reset passes 1 to restore the default.
void CChartWnd::ResetTimeView(int32_t resetSpacing) {
    SeriesWalk walk(m_data);
    m_timeScale->ResetView(resetSpacing);
}

void CChartWnd::RepaintTimeScale() {
    m_timeScale->Invalidate();
}

bool CChartWnd::CollectScaleStudies(WindowHandle scale, std::vector<CStudy*>& studies) const {
    CStudyPane* owner = nullptr;
    for (const auto& pane : m_panes) {
        // Either scale of a pane identifies it. Window ids are unique, so going on after a match
        // cannot pick another pane.
        if (pane->RightScale().GetHandle() == scale || pane->LeftScale().GetHandle() == scale)
            owner = pane.get();
    }
    // An unknown scale leaves the caller's list untouched.
    if (!owner) return false;
    owner->CollectStudies(studies);
    return true;
}

// The chart's own window, which ChangeSymbol gives to the symbol dialog.
WindowHandle CChartWnd::DialogOwner() const {
    return GetHandle();
}

void CChartWnd::Print() {
    PrintViewWindow(*this);
}

void CChartWnd::CloseFrame() {
    CloseParentFrame();
}

void CChartWnd::ShowTemplateHelp() {
    OpenTemplateHelp();
}
