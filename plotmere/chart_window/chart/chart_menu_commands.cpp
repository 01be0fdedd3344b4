// The chart menu's and the control panel toolbar's commands that change the
// chart record's flags, its type, its view of the bars and the
// bar pane's studies and sessions. The dialogs' commands follow in
// chart_dialogs.cpp, the layouts' in chart_layout_files.cpp.

#include <cstdint>

#include "platform/ui/window/window_input.h"
#include "plotmere/chart_window/chart/chart_menu_commands.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/chart_window/panes/study_pane.h"
#include "plotmere/charts/themes/color_property_sheet.h"
#include "plotmere/core/sessions/session_list.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/core_ui/menus/sessions_menu.h"
#include "plotmere/studies/base/study.h"

using namespace platform::ui;
using namespace chart_ids;

namespace {

bool InRange(uint32_t id, uint32_t first, int32_t count) {
    // The range is half open: with first 100 and count 3, ids 100 to 102 match and 103 does not. A
    // count of 0 matches nothing.
    return id >= first && id < first + static_cast<uint32_t>(count);
}

int32_t Toggled(int32_t flag) {
    // Any nonzero flag becomes 0, so the result is strictly 0 or 1 whatever value was stored.
    return flag ? 0 : 1;
}

bool ControlHeld() {
    // GetKeyState sets the high bit of its signed result while the key is down, which makes it
    // negative. The low bit, the toggle state, doesn't affect the test.
    return GetKeyState(kVkControl) < 0;
}

}  // namespace

bool CChartCommands::OnMenuCommand(uint32_t id) {
    // The id ranges are tested before the switch because their ids carry an index: the distance
    // from the first id is the study's or session's position, counted from 0.
    if (InRange(id, CStudyPane::kCmdEditStudy, CStudyPane::kEditStudyIds)) {
        EditBarPaneStudy(static_cast<int32_t>(id - CStudyPane::kCmdEditStudy));
        return true;
    }
    if (InRange(id, CStudyPane::kCmdRemoveStudy, CStudyPane::kRemoveStudyIds)) {
        RemoveBarPaneStudy(static_cast<int32_t>(id - CStudyPane::kCmdRemoveStudy));
        return true;
    }
    // The end is exclusive, so kEditSessionsCommand itself is not taken for a session and goes on
    // to the switch.
    if (id >= kSessionCommandFirst && id < kEditSessionsCommand) {
        SelectSession(static_cast<int32_t>(id - kSessionCommandFirst));
        return true;
    }
    switch (id) {
        case kPrintChart:
            m_chart.Print();
            return true;
        case kBars:
        case kCandles:
        case kLine:
        case kEquivolume:
        case kHeikinAshi:
            // The command id itself serves as the stored chart type, so these ids are also values
            // in the chart's record and can't be renumbered freely.
            SetChartType(static_cast<int32_t>(id));
            return true;
        case kCrosshairs:
            // With Ctrl every chart takes this chart's new state, itself
            // through the same broadcast.
            if (ControlHeld()) {
                m_chart.BroadcastToCharts(CChartWnd::kBroadcastCrosshairs,
                                          Toggled(m_chart.Data().crosshairs));
            } else {
                m_chart.SetCrosshairs(Toggled(m_chart.Data().crosshairs));
            }
            return true;
        case kDataWindow:
            // The new state is worked out once, from this chart, and sent as a value. If this
            // chart's data window is off and another's is on, both are asked to show it, where a
            // toggle in each would leave them opposite.
            if (ControlHeld()) {
                m_chart.BroadcastToCharts(CChartWnd::kBroadcastDataWindow,
                                          Toggled(m_chart.Data().dataWindow));
            } else {
                m_chart.SetDataWindowShown(Toggled(m_chart.Data().dataWindow));
            }
            return true;
        case kAnchor:
            ToggleAnchor();
            return true;
        case kDisplayLocks:
            m_chart.Data().displayLocks = Toggled(m_chart.Data().displayLocks);
            m_chart.ShowLockBoxes(m_chart.Data().displayLocks != 0);
            m_chart.MarkModified();
            return true;
        case kLogScale:
            // The record's flag changes first, as the calls below pass its new value on to the
            // scale and to Publish. Panes are recomputed before the repaint so that it draws with
            // the new scale.
            m_chart.Data().logScale = Toggled(m_chart.Data().logScale);
            m_chart.SetLogScale(m_chart.Data().logScale);
            m_chart.Publish(kLogScale, m_chart.Data().logScale != 0);
            m_chart.RecomputePanes();
            m_chart.InvalidateAll();
            m_chart.MarkModified();
            return true;
        case kInvertedScale:
            m_chart.Data().invertedScale = Toggled(m_chart.Data().invertedScale);
            m_chart.SetInvertedScale(m_chart.Data().invertedScale);
            m_chart.RecomputePanes();
            m_chart.InvalidateAll();
            m_chart.MarkModified();
            return true;
        case kAutoScale:
            ToggleAutoScale();
            return true;
        case kColors:
            // False means the colors are to be left as they are, so there is neither a repaint nor
            // a modified mark.
            if (EditChartColors(m_chart.Data().colors)) {
                m_chart.InvalidateAll();
                m_chart.MarkModified();
            }
            return true;
        case kFont:
            ChooseChartFont();
            return true;
        case kDisplayNotice:
            m_chart.Data().notice = Toggled(m_chart.Data().notice);
            m_chart.RepaintBarPane();
            m_chart.MarkModified();
            return true;
        case kAltNotice:
            m_chart.Data().altNotice = Toggled(m_chart.Data().altNotice);
            m_chart.RepaintBarPane();
            m_chart.MarkModified();
            return true;
        case kHideMinorAxis:
            m_chart.Data().hideMinorAxis = Toggled(m_chart.Data().hideMinorAxis);
            m_chart.RepaintTimeScale();
            m_chart.MarkModified();
            return true;
        case kSnapshotWindow:
            m_chart.Data().snapshotWindow = Toggled(m_chart.Data().snapshotWindow);
            m_chart.Publish(kSnapshotWindow, m_chart.Data().snapshotWindow != 0);
            m_chart.ShowSnapshot(m_chart.Data().snapshotWindow != 0);
            // A data window that is on is shown again after the snapshot window has been switched,
            // and the repaint follows once both are settled.
            if (m_chart.Data().dataWindow) m_chart.ShowDataWindow();
            m_chart.InvalidateAll();
            m_chart.MarkModified();
            return true;
        case kRemoveToolsForSymbol:
            m_chart.RemoveToolsForSymbol();
            return true;
        case kRemoveAllTools:
            m_chart.RemoveAllTools();
            return true;
        case kHideReports:
            m_chart.Data().hideReports = Toggled(m_chart.Data().hideReports);
            // A full layout is needed, not just a repaint: hiding the reports gives their column
            // and its splitter back to the panes, and showing them takes that width away again.
            m_chart.Relayout();
            m_chart.MarkModified();
            return true;
        case kThickenBars:
        case kThinBars:
        case kIncreaseSpacing:
        case kDecreaseSpacing:
            ChangeBarView(id);
            return true;
        case kCloseChart:
            m_chart.CloseFrame();
            return true;
        case kTemplateHelp:
            m_chart.ShowTemplateHelp();
            return true;
        default:
            // Ids not known here go to the dialog commands, whose answer tells the caller whether
            // anyone handled the id.
            return OnDialogCommand(id);
    }
}

// The time scale places the bars anew, keeping the newest in view
// (Equivolume's widths come from the volumes), and every pane fits the type's
// values (Heikin-Ashi's differ).
void CChartCommands::SetChartType(int32_t type) {
    // Choosing the type already shown does nothing, so it doesn't mark the workspace modified.
    if (m_chart.Data().chartType == type) return;
    m_chart.Data().chartType = type;
    m_chart.LayoutBars();
    m_chart.RecomputePanes();
    m_chart.InvalidateAll();
    m_chart.MarkModified();
}

// Anchoring is a way of reading the data window, not part of the workspace:
// no modified mark.
void CChartCommands::ToggleAnchor() {
    m_chart.Data().anchor = Toggled(m_chart.Data().anchor);
    // The widths are reset before the refill, so the columns are sized for the texts of the new
    // mode and not held at the old widths.
    m_chart.ResetDataWindowWidths();
    m_chart.RefillDataWindow();
    m_chart.InvalidateAll();
    m_chart.Publish(kAnchor, m_chart.Data().anchor != 0);
}

void CChartCommands::ToggleAutoScale() {
    CStudy* price = m_chart.PriceStudy();
    // Auto scaling is kept in the price study's value scale, not in the chart's record, so without
    // a price study there is nothing to toggle.
    if (!price) return;
    price->valueScale.autoScale = Toggled(price->valueScale.autoScale);
    // Only switching it on refits the panes. Switching it off skips the recompute, so the present
    // range stays as the starting point for manual scaling.
    if (price->valueScale.autoScale) m_chart.RecomputePanes();
    m_chart.InvalidateAll();
    m_chart.MarkModified();
}

// The scales and lock boxes take the new font, and the chart lays out
// anew.
void CChartCommands::ChooseChartFont() {
    // When no font was chosen, nothing is laid out again or marked.
    if (!m_chart.Data().ChooseFont()) return;
    m_chart.TakeChartFont();
    m_chart.Relayout();
    // The data window's columns fit the new font's texts.
    if (m_chart.Data().dataWindow) {
        m_chart.ResetDataWindowWidths();
        m_chart.RefillDataWindow();
    }
    m_chart.MarkModified();
}

void CChartCommands::ChangeBarView(uint32_t command) {
    switch (command) {
        case kThickenBars:
            // The first argument is the step in bar thickness and the second the step in spacing;
            // one of them is 0 in each call.
            m_chart.ChangeBarView(1, 0);
            break;
        case kThinBars:
            m_chart.ChangeBarView(-1, 0);
            break;
        case kIncreaseSpacing:
            m_chart.ChangeBarView(0, 1);
            break;
        // OnMenuCommand sends only the four bar view ids here, so this case is kDecreaseSpacing. A
        // new id routed to this method needs its own case, or it would narrow the spacing.
        default:
            m_chart.ChangeBarView(0, -1);
            break;
    }
    m_chart.MarkModified();
}

void CChartCommands::EditBarPaneStudy(int32_t index) {
    const int32_t result = m_chart.EditBarPaneStudy(index);
    // Only an accepted dialog or a removal made from it changes the study. Any other result, such
    // as a cancel, leaves the data window and the modified mark alone.
    if (result != CStudy::kDialogOk && result != CStudy::kDialogRemove) return;
    if (m_chart.Data().dataWindow) m_chart.RefillDataWindow();
    m_chart.MarkModified();
}

void CChartCommands::RemoveBarPaneStudy(int32_t index) {
    // False means no study was removed, so the data window's rows still hold.
    if (!m_chart.RemoveBarPaneStudy(index)) return;
    if (m_chart.Data().dataWindow) m_chart.RefillDataWindow();
    m_chart.MarkModified();
}

// The session's window replaces the chart's and the series is asked for
// again, even with the symbol and interval unchanged.
void CChartCommands::SelectSession(int32_t index) {
    int32_t start = 0;
    int32_t end = 0;
    // The times go into locals first, so an index with no session leaves the chart's own window
    // untouched and asks for no series.
    if (!GetSessionTimes(index, &start, &end)) return;
    m_chart.Data().sessionStart = start;
    m_chart.Data().sessionEnd = end;
    // A chosen session ends the all hours state. This and both times must be stored before
    // RequestSeries, which is called on the same record and is given no arguments.
    m_chart.Data().allHours = 0;
    m_chart.Data().RequestSeries();
    m_chart.MarkModified();
}
