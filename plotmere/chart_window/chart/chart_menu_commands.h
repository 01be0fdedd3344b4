#pragma once

#include <cstdint>

#include "platform/ui/window_handle.h"

class CChartWnd;

// The commands a chart window carries out on itself: the chart menu's, its
// context menu's and the control panel toolbar's that change the chart
// record's flags, its type, its view of the bars and the bar pane's studies
// and sessions; and the dialogs on the chart (the studies shown with the
// crosshairs, the symbol entry, the chart offset, the sessions, a pair's
// order calculator), Home and Reset. The chart owns it and hands it these
// ids; it works through the chart's own operations.
class CChartCommands {
public:
    explicit CChartCommands(CChartWnd& chart) : m_chart(chart) {}
    CChartCommands(const CChartCommands&) = delete;
    CChartCommands& operator=(const CChartCommands&) = delete;

    // False for an id that is none of these commands.
    bool OnMenuCommand(uint32_t id);
    // The price study's scaling goes back to automatic, and the time scale
    // to the newest bars (with the default spacing for a full reset).
    void ResetView(int32_t resetSpacing);
    // kWmChartNotify codes 7 (the data window: every pane's studies) and 8
    // (a price scale, by its handle: its pane's): which studies show their
    // values with the crosshairs.
    void EditStudyList(uint32_t code, platform::ui::LPARAM scale);

private:
    bool OnDialogCommand(uint32_t id);
    // Selecting the current type does nothing.
    void SetChartType(int32_t type);
    void ToggleAnchor();
    void ToggleAutoScale();
    void ChooseChartFont();
    // Thicken, Thin, Increase and Decrease Spacing.
    void ChangeBarView(uint32_t command);
    // The bar pane's "Edit Study" and "Remove Study" items, by study index.
    void EditBarPaneStudy(int32_t index);
    void RemoveBarPaneStudy(int32_t index);
    // The "Sessions" popup's session by its index in the session list.
    void SelectSession(int32_t index);
    void ChangeSymbol();
    void CalculatePair();

    CChartWnd& m_chart;
};
