// The chart menu's and the control panel toolbar's commands that change the
// chart record's flags, its type, its view of the bars and the
// bar pane's studies and sessions. The dialogs' commands follow in
// chart_dialogs.cpp, the layouts' in chart_layout_files.cpp.

#include <cstdint>

#include "platform/ui/window/window_input.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/chart/series_walk.h"
#include "plotmere/chart_window/embedded/snapshot_panel.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/themes/color_property_sheet.h"
#include "plotmere/charts/view/print_view_window.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/sessions/session_list.h"
#include "plotmere/core_ui/menus/sessions_menu.h"
#include "plotmere/studies/base/study.h"

using namespace platform::ui;
using namespace chart_ids;

namespace {

bool InRange(uint32_t id, uint32_t first, int32_t count) {
    return id >= first && id < first + static_cast<uint32_t>(count);
}

int32_t Toggled(int32_t flag) {
    return flag ? 0 : 1;
}

bool ControlHeld() {
    return GetKeyState(kVkControl) < 0;
}

}  // namespace

bool CChartWnd::OnMenuCommand(uint32_t id) {
    if (InRange(id, CStudyPane::kCmdEditStudy, CStudyPane::kEditStudyIds)) {
        EditBarPaneStudy(static_cast<int32_t>(id - CStudyPane::kCmdEditStudy));
        return true;
    }
    if (InRange(id, CStudyPane::kCmdRemoveStudy, CStudyPane::kRemoveStudyIds)) {
        RemoveBarPaneStudy(static_cast<int32_t>(id - CStudyPane::kCmdRemoveStudy));
        return true;
    }
    if (id >= kSessionCommandFirst && id < kEditSessionsCommand) {
        SelectSession(static_cast<int32_t>(id - kSessionCommandFirst));
        return true;
    }
    switch (id) {
        case kPrintChart:
            PrintViewWindow(*this);
            return true;
        case kBars:
        case kCandles:
        case kLine:
        case kEquivolume:
        case kHeikinAshi:
            SetChartType(static_cast<int32_t>(id));
            return true;
        case kCrosshairs:
            // With Ctrl every chart takes this chart's new state, itself
            // through the same broadcast.
            if (ControlHeld()) {
                BroadcastToViews(*this, kBroadcastCrosshairs, Toggled(m_data.crosshairs));
            } else {
                SetCrosshairs(Toggled(m_data.crosshairs));
            }
            return true;
        case kDataWindow:
            if (ControlHeld()) {
                BroadcastToViews(*this, kBroadcastDataWindow, Toggled(m_data.dataWindow));
            } else {
                SetDataWindowShown(Toggled(m_data.dataWindow));
            }
            return true;
        case kAnchor:
            ToggleAnchor();
            return true;
        case kDisplayLocks:
            m_data.displayLocks = Toggled(m_data.displayLocks);
            m_symbolLockBox.ShowWindow(m_data.displayLocks != 0);
            m_intervalLockBox.ShowWindow(m_data.displayLocks != 0);
            MarkModified();
            return true;
        case kLogScale:
            m_data.logScale = Toggled(m_data.logScale);
            GetBarPane()->RightScale().logMode = m_data.logScale;
            Publish(kLogScale, m_data.logScale != 0);
            RecomputePanes();
            InvalidateAll();
            MarkModified();
            return true;
        case kInvertedScale:
            m_data.invertedScale = Toggled(m_data.invertedScale);
            GetBarPane()->SetInverted(m_data.invertedScale);
            RecomputePanes();
            InvalidateAll();
            MarkModified();
            return true;
        case kAutoScale:
            ToggleAutoScale();
            return true;
        case kColors:
            if (EditChartColors(m_data.colors)) {
                InvalidateAll();
                MarkModified();
            }
            return true;
        case kFont:
            ChooseChartFont();
            return true;
        case kDisplayNotice:
            m_data.notice = Toggled(m_data.notice);
            GetBarPane()->Invalidate();
            MarkModified();
            return true;
        case kAltNotice:
            m_data.altNotice = Toggled(m_data.altNotice);
            GetBarPane()->Invalidate();
            MarkModified();
            return true;
        case kHideMinorAxis:
            m_data.hideMinorAxis = Toggled(m_data.hideMinorAxis);
            m_timeScale->Invalidate();
            MarkModified();
            return true;
        case kSnapshotWindow:
            m_data.snapshotWindow = Toggled(m_data.snapshotWindow);
            Publish(kSnapshotWindow, m_data.snapshotWindow != 0);
            m_snapshot->ShowWindow(m_data.snapshotWindow != 0);
            if (m_data.dataWindow) ShowDataWindow();
            InvalidateAll();
            MarkModified();
            return true;
        case kRemoveToolsForSymbol:
            GetBarPane()->RemoveToolsForSymbol();
            return true;
        case kRemoveAllTools:
            GetBarPane()->RemoveAllTools();
            return true;
        case kHideReports:
            m_data.hideReports = Toggled(m_data.hideReports);
            Relayout();
            MarkModified();
            return true;
        case kThickenBars:
        case kThinBars:
        case kIncreaseSpacing:
        case kDecreaseSpacing:
            ChangeBarView(id);
            return true;
        case kCloseChart:
            CloseParentFrame();
            return true;
        case kTemplateHelp:
            OpenTemplateHelp();
            return true;
        default:
            return OnDialogCommand(id);
    }
}

// The time scale places the bars anew, keeping the newest in view
// (Equivolume's widths come from the volumes), and every pane fits the type's
// values (Heikin-Ashi's differ).
void CChartWnd::SetChartType(int32_t type) {
    if (m_data.chartType == type) return;
    m_data.chartType = type;
    {
        SeriesWalk walk(m_data);
        m_timeScale->Layout(1);
    }
    RecomputePanes();
    InvalidateAll();
    MarkModified();
}

// Anchoring is a way of reading the data window, not part of the workspace:
// no modified mark.
void CChartWnd::ToggleAnchor() {
    m_data.anchor = Toggled(m_data.anchor);
    m_dataWindow.ResetWidths();
    RefillDataWindow();
    InvalidateAll();
    Publish(kAnchor, m_data.anchor != 0);
}

void CChartWnd::ToggleAutoScale() {
    CStudy* price = GetBarPane()->FirstStudy();
    if (!price) return;
    price->valueScale.autoScale = Toggled(price->valueScale.autoScale);
    if (price->valueScale.autoScale) RecomputePanes();
    InvalidateAll();
    MarkModified();
}

// Every price scale is as wide as the bar pane's right scale needs for the
// new font; the lock boxes write with it too.
void CChartWnd::ChooseChartFont() {
    if (!m_data.ChooseFont()) return;
    m_scaleWidth = GetBarPane()->RightScale().GetAxisWidth();
    const auto font = reinterpret_cast<WPARAM>(&m_data.GetFont());
    m_symbolLockBox.SendMessage(kWmSetFont, font, 1);
    m_intervalLockBox.SendMessage(kWmSetFont, font, 1);
    Relayout();
    // The data window's columns fit the new font's texts.
    if (m_data.dataWindow) {
        m_dataWindow.ResetWidths();
        RefillDataWindow();
    }
    MarkModified();
}

// The time scale tells the chart what changed (thickness: a repaint;
// spacing: the panes refit).
void CChartWnd::ChangeBarView(uint32_t command) {
    {
        SeriesWalk walk(m_data);
        switch (command) {
            case kThickenBars:
                m_timeScale->ChangeThickness(1);
                break;
            case kThinBars:
                m_timeScale->ChangeThickness(-1);
                break;
            case kIncreaseSpacing:
                m_timeScale->ChangeSpacing(1);
                break;
            default:
                m_timeScale->ChangeSpacing(-1);
                break;
        }
    }
    MarkModified();
}

void CChartWnd::EditBarPaneStudy(int32_t index) {
    const int32_t result = GetBarPane()->EditStudy(index);
    if (result != CStudy::kDialogOk && result != CStudy::kDialogRemove) return;
    if (m_data.dataWindow) RefillDataWindow();
    MarkModified();
}

void CChartWnd::RemoveBarPaneStudy(int32_t index) {
    CBarPane& bar = *GetBarPane();
    if (!bar.RemoveStudy(index)) return;
    {
        SeriesWalk walk(m_data);
        bar.Recalculate(0);
    }
    bar.Invalidate();
    bar.RightScale().Invalidate();
    bar.LeftScale().Invalidate();
    if (m_data.dataWindow) RefillDataWindow();
    MarkModified();
}

// The session's window replaces the chart's and the series is asked for
// again, even with the symbol and interval unchanged.
void CChartWnd::SelectSession(int32_t index) {
    int32_t start = 0;
    int32_t end = 0;
    if (!GetSessionTimes(index, &start, &end)) return;
    m_data.sessionStart = start;
    m_data.sessionEnd = end;
    m_data.allHours = 0;
    m_data.RequestSeries();
    MarkModified();
}
