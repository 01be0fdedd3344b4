#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/window_handle.h"

class CChartData;
class CStudy;

// The commands a chart window carries out on itself: the chart menu's, its
// context menu's and the control panel toolbar's that change the chart
// record's flags, its type, its view of the bars and the bar pane's studies
// and sessions; and the dialogs on the chart (the studies shown with the
// crosshairs, the symbol entry, the chart offset, the sessions, a pair's
// order calculator), Home and Reset. The chart owns it and hands it these
// ids; it decides what changes, what is marked and published, and does the
// rest through the chart's operations (Chart).
class CChartCommands {
public:
    // What the commands need of the chart: its record, its windows' views of
    // the record, the bar pane and the time scale, and the frame around it.
    class Chart {
    public:
        virtual ~Chart() = default;

        virtual CChartData& Data() = 0;
        // The workspace is modified.
        virtual void MarkModified() = 0;
        // A toolbar button's checked state.
        virtual void Publish(uint32_t commandId, bool checked) const = 0;

        // Every pane fits its ranges to the visible bars and repaints.
        virtual void RecomputePanes() = 0;
        // The chart and all its children repaint.
        virtual void InvalidateAll() = 0;
        virtual void Relayout() = 0;
        // The flags the chart's own broadcast sets too.
        virtual void SetCrosshairs(int32_t on) = 0;
        virtual void SetDataWindowShown(int32_t on) = 0;
        // Every chart, this one included, takes a broadcast code
        // (CChartWnd::kBroadcastCrosshairs, kBroadcastDataWindow).
        virtual void BroadcastToCharts(uint32_t code, int32_t value) = 0;
        // The lock boxes and the snapshot panel shown or hidden.
        virtual void ShowLockBoxes(bool shown) = 0;
        virtual void ShowSnapshot(bool shown) = 0;
        // The data window at its place and shown; its rows refilled; its
        // columns back to their widths for the record's font.
        virtual void ShowDataWindow() = 0;
        virtual void RefillDataWindow() = 0;
        virtual void ResetDataWindowWidths() = 0;
        // The record's font (just chosen) taken by the price scales' width
        // and the lock boxes; no layout yet.
        virtual void TakeChartFont() = 0;

        // The bar pane's first study; null when there is none.
        virtual CStudy* PriceStudy() = 0;
        virtual void SetLogScale(int32_t on) = 0;
        virtual void SetInvertedScale(int32_t on) = 0;
        virtual void RepaintBarPane() = 0;
        virtual void RemoveToolsForSymbol() = 0;
        virtual void RemoveAllTools() = 0;
        // The bar pane study's property dialog: its CStudy::kDialog* result.
        virtual int32_t EditBarPaneStudy(int32_t index) = 0;
        // False (nothing changed) for an index outside the studies that may
        // go; else the pane recalculates and repaints with its scales.
        virtual bool RemoveBarPaneStudy(int32_t index) = 0;

        // False before the chart's children are made: the view commands
        // then do nothing.
        virtual bool HasTimeScale() const = 0;
        // The time scale places the bars anew, keeping the newest in view.
        virtual void LayoutBars() = 0;
        // Thicker or thinner bars, wider or narrower spacing, by steps.
        virtual void ChangeBarView(int32_t thickness, int32_t spacing) = 0;
        // The newest bars in view, with the default spacing when asked.
        virtual void ResetTimeView(int32_t resetSpacing) = 0;
        virtual void RepaintTimeScale() = 0;

        virtual void SetSymbol(const std::string& symbol, int32_t interval, int32_t allSessions,
                               bool force) = 0;
        virtual void CollectChartStudies(std::vector<CStudy*>& studies) const = 0;
        // The studies of the pane whose right or left scale is the window;
        // false when no pane owns it.
        virtual bool CollectScaleStudies(platform::ui::WindowHandle scale,
                                         std::vector<CStudy*>& studies) const = 0;
        // The window the chart's dialogs belong to.
        virtual platform::ui::WindowHandle DialogOwner() const = 0;
        virtual void Print() = 0;
        virtual void CloseFrame() = 0;
        virtual void ShowTemplateHelp() = 0;
    };

    explicit CChartCommands(Chart& chart) : m_chart(chart) {}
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
    void ChangeChartOffset();

    Chart& m_chart;
};
