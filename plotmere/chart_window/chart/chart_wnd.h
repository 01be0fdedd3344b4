#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/window/button_window.h"
#include "plotmere/charts/data_window/data_window.h"
#include "plotmere/charts/scales/scale_label_target.h"
#include "plotmere/charts/view/child_view.h"
#include "plotmere/chart_window/chart/chart_drag.h"
#include "plotmere/chart_window/chart/chart_layout.h"
#include "plotmere/chart_window/chart/chart_layout_files.h"
#include "plotmere/chart_window/chart/chart_menu_commands.h"
#include "plotmere/chart_window/panes/pane_chart.h"
#include "plotmere/charts/data_window/data_window.h"
#include "plotmere/charts/view/child_view.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

class CBarPane;
class CDataSeries;
class CReportWnd;
class CSnapshotPanel;
class CStudy;
class CStudyPane;
class CStudyPaneWnd;
class CTimeScale;

// The view of a chart of one symbol, the client window of a chart frame: it
// owns the chart record (symbol, interval, settings, the subscription through
// which it holds its series), the time scale, a stack of panes (the bar pane
// first, then study panes top to bottom), a column of report windows on the
// right, the two lock boxes beside the time scale, the data window and the
// snapshot panel. It lays them out, asks the series cache for its series,
// hands the cache's notices (0x81F5) to every study of every pane, and does
// what its panes, scales and data window ask through kWmChartNotify (0x8008);
// they never change its structure themselves. It answers the views'
// broadcast (0x8009) and passes its reports' notices (0x8006) on to the
// control panel.
//
// An index that fails its check ends the operation and changes nothing;
// nothing here throws.
class CChartWnd : public CChildView,
                  public IPaneChart,
                  public IScaleLabelTarget,
                  private CChartLayoutFiles::Host,
                  private CChartCommands::Chart {
public:
    // Children's ids: the pane, right and left scale of pane i are the first
    // ids + i, report i the first report id + i.
    static constexpr uint32_t kTimeScaleId = 1;
    static constexpr uint32_t kFirstPaneId = 101;
    static constexpr uint32_t kFirstRightScaleId = 201;
    static constexpr uint32_t kFirstLeftScaleId = 301;
    static constexpr uint32_t kFirstReportId = 401;
    static constexpr uint32_t kDataWindowId = 1000;
    static constexpr uint32_t kSymbolLockId = 32790;
    static constexpr uint32_t kIntervalLockId = 32791;
    // What the report windows' notices to the chart carry.
    static constexpr uint32_t kReportNotice = 32774;

    // kWmChartNotify codes (wParam) the chart answers; lParam is the
    // sender's handle unless said.
    static constexpr uint32_t kNotifyRecompute = 1;
    static constexpr uint32_t kNotifyCrosshairTime = 2;  // lParam: a time value
    static constexpr uint32_t kNotifyAnchor = 3;
    static constexpr uint32_t kNotifyRepaint = 4;
    static constexpr uint32_t kNotifyRemovePane = 5;
    static constexpr uint32_t kNotifyModified = 6;
    static constexpr uint32_t kNotifyCrosshairStudies = 7;  // from the data window
    static constexpr uint32_t kNotifyScaleStudies = 8;      // lParam: a price scale's handle
    static constexpr uint32_t kNotifyRemoveReport = 9;      // lParam: the report's handle
    static constexpr uint32_t kNotifyStudyDrag = 10;
    static constexpr uint32_t kNotifySeparate = 11;
    static constexpr uint32_t kNotifyRelayout = 12;
    static constexpr uint32_t kNotifyEqualise = 16;
    static constexpr uint32_t kNotifyDataDump = 17;
    static constexpr uint32_t kNotifyLineTool = 18;
    static constexpr uint32_t kNotifyNothing = 19;
    static constexpr uint32_t kNotifyToolsModified = 20;
    static constexpr uint32_t kNotifyShareRange = 21;
    // Posted to itself: the removals asked for by codes 5 and 9.
    static constexpr uint32_t kNotifyRemovePaneNow = 0x105;
    static constexpr uint32_t kNotifyRemoveReportNow = 0x109;
    // 0x8009 codes (wParam).
    static constexpr uint32_t kBroadcastApplySymbol = 1;
    static constexpr uint32_t kBroadcastCrosshairTime = 2;
    static constexpr uint32_t kBroadcastReportValue = 3;
    static constexpr uint32_t kBroadcastCrosshairs = 4;
    static constexpr uint32_t kBroadcastDataWindow = 5;
    // The toolbar buttons the chart checks and enables.
    static constexpr uint32_t kCmdCrosshairs = 32788;
    static constexpr uint32_t kCmdAnchor = 32792;
    static constexpr uint32_t kCmdDataWindow = 34820;
    // Asked before removing a pane whose studies other panes read.
    static constexpr const char* kRemovePaneQuestion =
        "This pane contains studies that other studies depend on.\nDo you still want to remove "
        "it?";
    // The study-drag cursors (built-in resources), by drop code: nothing,
    // the bar pane, the time scale, a splitter, a pane.
    static constexpr int32_t kFirstStudyDragCursor = 14101;
    // Splitter drags: a study pane keeps at least this height, and the
    // study panes together at most this share.
    static constexpr int32_t kMinPaneHeight = ChartDrag::kMinPaneHeight;
    static constexpr double kMaxStudyShare = ChartDrag::kMaxStudyShare;
    // Drop codes of a study drag.
    static constexpr int32_t kDropNothing = -4;
    static constexpr int32_t kDropBarPane = -3;
    static constexpr int32_t kDropTimeScale = -2;
    static constexpr int32_t kDropSplitter = -1;
    // Where a dragged study would go: a drop code, or the index of the study
    // pane it would join; for kDropSplitter the pane below the splitter.
    struct DropTarget {
        int32_t code = kDropNothing;
        int32_t pane = -1;
        bool operator==(const DropTarget&) const = default;
    };
    // The file code 17 writes the main series to.
    static constexpr const char* kDataDumpFile = "DataDump.txt";
    // Layout files (CChartLayoutFiles): the version item first
    // (view_layout_file.h), then the chart's record.
    static constexpr int32_t kLayoutVersion = CChartLayoutFiles::kLayoutVersion;
    // Records of this version or older have no frame group.
    static constexpr int32_t kLastFramelessVersion = 1000;
    // Items of the chart's record: the frame's placement and the view's
    // title in the frame group, the pane and report counts, each report's
    // command id.
    static constexpr int32_t kTagPlacement = 284;
    static constexpr int32_t kTagTitle = 334;
    static constexpr int32_t kTagCount = 131;
    static constexpr int32_t kTagReport = 211;
    static constexpr const char* kDefaultLayoutFile = CChartLayoutFiles::kDefaultLayoutFile;
    static constexpr const char* kCloneFile = CChartLayoutFiles::kCloneFile;
    static constexpr const char* kLayoutFilter = CChartLayoutFiles::kLayoutFilter;
    static constexpr const char* kLayoutExtension = CChartLayoutFiles::kLayoutExtension;

    // The chart record with its defaults and the children's objects; the
    // windows come with Create (OnCreate).
    CChartWnd();
    ~CChartWnd() override;

    // CChildView.
    // The gaps between the children: the splitter bars and the corners
    // beside the time scale.
    void Draw(platform::ui::DeviceContext& dc) override;
    // The whole chart into one context, each child at its place and clipped
    // to it: the chart, the reports shown, each pane with its right and (in
    // use) left scale, the time scale, the data window while its flag is on.
    void DrawToDC(platform::ui::DeviceContext& dc) override;
    // A symbol that is not empty and differs (letter case counts) replaces
    // the chart's when forced, while the symbol lock is off, or when the
    // chart has none; a symbol the router refuses (IsRefusedSymbol) is
    // none, so the chart never holds or saves it. A different
    // interval replaces the chart's, with the all-sessions flag, when forced
    // or while the interval lock is off. When either changed the series is
    // asked for; the chart shows it when the cache answers.
    void SetSymbol(const std::string& symbol, int32_t interval, int32_t allSessions,
                   bool force) override;
    bool HasPendingRequests() const override;
    // With the interval lock on: nonzero, nothing changes. Otherwise the
    // interval and all-sessions flag are stored (no request yet), the lock
    // goes on with its box checked, and 0.
    int32_t LockInterval(int32_t interval, int32_t allSessions) override;

    // The chart's record in a workspace or layout file, in this order: the
    // chart data; the frame group, holding the frame's 44-byte placement
    // (kTagPlacement) and the title when there is one (kTagTitle) unless
    // withoutPlacement, else empty; the pane group: the pane count
    // (kTagCount) and each pane's record, the bar pane first; the report
    // group: the report count and each report's command id (kTagReport)
    // followed by its record; the snapshot panel's record.
    void SaveLayout(CTaggedFile& file, bool withoutPlacement) override;
    // Reads such a record (the file's version set: up to
    // kLastFramelessVersion without the frame group, version 100 with the
    // old bar pane record) into a chart cleared before (ClearForLoad) or
    // just made. Without keepSymbol and the symbol lock the stored symbol is
    // dropped, for the caller to set one; with either, the stored symbol is
    // asked for afresh. A placement is applied unless ignorePlacement, and
    // only when whole and at least partly inside the MDI client. Panes and
    // reports are made only for records present, whatever the counts say; a
    // study pane that loads no study is dropped; a report kind the factory
    // refuses ends the report list; a height that is not a share of 0 to 100
    // is the default 15, and the study panes are then held to 75 % together.
    // Studies are numbered and their inputs bound, and the chart lays out.
    // A snapshot record the panel refuses throws CWorkspaceException once
    // the rest has been settled.
    void LoadLayout(CTaggedFile& file, bool keepSymbol, bool ignorePlacement) override;
    // Layout files, the layout files' (CChartLayoutFiles).
    void LoadDefaultLayout() override;
    void LoadClone() override;
    bool LoadLayoutFile(const std::string& path, bool keepSymbol, bool ignorePlacement);
    bool SaveLayoutFile(const std::string& path, bool withoutPlacement);
    // Before a layout is read: the data window and the snapshot panel
    // hidden, the anchor off (the time scale's too), every report window
    // gone and every study but the price study removed.
    void ClearForLoad() override;
    // "Remove All Studies": every study pane goes, and every study of the
    // bar pane but the price study; relayout; the data window refilled when
    // shown.
    void RemoveAllStudies() override;

    // IPaneChart.
    void CollectChartStudies(std::vector<CStudy*>& studies) const override;
    int32_t GetReportCount() const override;
    void MoveToNewPane(std::unique_ptr<CStudy> study) override;

    // IScaleLabelTarget: the pane that owns the scale window tells its study
    // (ForwardScaleRequest); nothing for a window no pane owns.
    void OnScaleLabel(CPriceScaleWnd& window, CValueScale& scale, int32_t label) override;

    CChartData& Data() override { return m_data; }
    const CChartData& Data() const { return m_data; }
    // Null before OnCreate and after destruction.
    CTimeScale* GetTimeScale() const { return m_timeScale.get(); }
    int32_t GetPaneCount() const { return static_cast<int32_t>(m_panes.size()); }
    // Null outside the panes.
    CStudyPane* GetPane(int32_t index) const;
    CBarPane* GetBarPane() const;
    CReportWnd* GetReport(int32_t index) const;
    CDataWindow& GetDataWindow() { return m_dataWindow; }
    CSnapshotPanel& GetSnapshot() const { return *m_snapshot; }
    platform::ui::ButtonWindow& GetSymbolLockBox() { return m_symbolLockBox; }
    platform::ui::ButtonWindow& GetIntervalLockBox() { return m_intervalLockBox; }
    // Width of every price scale.
    int32_t GetScaleWidth() const { return m_scaleWidth; }
    // Where the children went at the last layout.
    const ChartLayout& GetLayout() const { return m_layout; }
    // The study being inserted, which hears the series notices as the
    // panes' studies do; null when none.
    CStudy* GetPendingStudy() const { return m_pendingStudy; }
    void SetPendingStudy(CStudy* study) { m_pendingStudy = study; }

    // Structure.
    // A new study pane holding the study at `index` (appended for -1),
    // its share `height` (15 for 0), the heights normalised, then a relayout;
    // with a series the study hears it loaded and the pane recomputes. Null
    // (the study deleted) when the pane's windows can't be made.
    CStudyPaneWnd* InsertStudyPane(std::unique_ptr<CStudy> study, int32_t index = -1,
                                   double height = 0);
    // A report window of the command's kind appended to the column, given
    // the series when the chart has one, relayout; the workspace is
    // modified. Null when the factory makes none.
    CReportWnd* AddReport(uint32_t commandId);
    // "Add Study" (32800-33801): the factory's study as the pending study,
    // its property dialog offered the outputs it may read (the bar pane's for
    // an overlay, every pane's otherwise); on OK it joins the bar pane or a
    // new pane, loads and calculates with a series, and the workspace is
    // modified. A refused kind or a cancelled dialog changes nothing but the
    // next study id.
    void InsertStudy(uint32_t commandId);
    // A data-type item of "Add Quenlor Study" (40000 up to 40000 + the
    // catalogue's size - 1): the study of the catalogue record at id - 40000
    // (none outside the catalogue) in a new pane at the bottom, given the
    // series when the chart has one; the server is asked for the array it
    // added; the workspace is modified.
    void InsertDataTypeStudy(uint32_t commandId);
    // Every study pane's share the same (at most 15), relayout and repaint.
    void EqualisePanes();

    // The drop target under the client point of a study dragged from the
    // pane `source` (its own pane is nothing).
    DropTarget ClassifyDrop(platform::ui::Point point, int32_t source);
    // Whether a study, pane splitter or report column drag holds the mouse.
    bool IsDragging() const { return m_drag.IsDragging(); }

    // Updating.
    // The left-scale check and the layout on the client area, then a repaint
    // of everything.
    void Relayout() override;
    // Every pane fits its ranges to the visible bars and repaints with its
    // scales, and the time scale repaints.
    void RecomputePanes() override;
    // The chart and all its children repaint.
    void InvalidateAll() override;
    // The crosshair bar's rows into the report table and the data window
    // (nothing without a crosshair bar).
    void RefillDataWindow() override;
    // The left-scale flag from the panes' studies: when it changes the price
    // axis joins or leaves the bar pane's left scale and every left scale
    // shows or hides. Returns whether it changed.
    bool CheckLeftScale();

    // Flags the commands and broadcasts set. Each marks the workspace
    // modified.
    // The crosshairs flag, published on the toolbar; repaint.
    void SetCrosshairs(int32_t on) override;
    // The data-window flag, published: on fills it and shows it where the
    // user left it, else at the bar pane's top-left, and enables the Anchor
    // button; off hides it, clears the anchor and unchecks and disables the
    // button. Repaint.
    void SetDataWindowShown(int32_t on) override;
    // The lock flags with their boxes.
    void SetSymbolLock(int32_t on);
    void SetIntervalLock(int32_t on);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;
    // The chart menu's, its context menu's and the control panel toolbar's
    // commands, the lock boxes' clicks among them; the others reach the
    // frame.
    bool OnCommand(uint32_t id) override;
    // Splitter and report-column drags, the study drag's drop, and the
    // cursors over the gaps.
    void OnMouse(uint32_t message, uint32_t flags, platform::ui::Point point) override;
    bool OnSetCursor(uint32_t hitTest) override;
    // Another window took the mouse: any drag ends, nothing moved.
    void OnCaptureChanged(platform::ui::WindowHandle newHolder) override;
    // Home, Ctrl+Home (Reset), Left and Right scroll, with Ctrl they move
    // the crosshair.
    void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;
    // A printable character starts the control panel's symbol entry.
    void OnChar(uint32_t character, uint32_t repeat) override;
    platform::ui::LRESULT WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                     platform::ui::LPARAM lParam) override;

private:
    bool CreateChildren();
    // A report window of the command's kind created at the end of the
    // column; null when the factory makes none or its window can't be made.
    CReportWnd* MakeReport(uint32_t commandId);

    // Layouts, in chart_record.cpp and chart_layout_files.cpp.
    void LoadFrameGroup(CTaggedFile& file, bool ignorePlacement);
    void LoadPanes(CTaggedFile& file);
    void LoadReports(CTaggedFile& file);
    void SettleLoadedLayout();
    bool CreateLockBox(platform::ui::ButtonWindow& box, uint32_t id, const char* text,
                       int32_t checked);
    void ApplyLayout(int32_t cx, int32_t cy);
    // The data window at the bar pane's top-left corner, shown, unless the
    // user moved it; then it shows where it is.
    void ShowDataWindow() override;
    void MarkModified() override;
    void Publish(uint32_t commandId, bool checked) const override;
    // Every study of every pane, and the pending study, in order.
    std::vector<CStudy*> AllStudies() const;
    int32_t IndexOfPane(platform::ui::WindowHandle pane) const;

    // The commands' view of the chart (CChartCommands::Chart), in
    // chart_command_ops.cpp.
    void BroadcastToCharts(uint32_t code, int32_t value) override;
    void ShowLockBoxes(bool shown) override;
    void ShowSnapshot(bool shown) override;
    void ResetDataWindowWidths() override;
    void TakeChartFont() override;
    CStudy* PriceStudy() override;
    void SetLogScale(int32_t on) override;
    void SetInvertedScale(int32_t on) override;
    void RepaintBarPane() override;
    void RemoveToolsForSymbol() override;
    void RemoveAllTools() override;
    int32_t EditBarPaneStudy(int32_t index) override;
    bool RemoveBarPaneStudy(int32_t index) override;
    bool HasTimeScale() const override;
    void LayoutBars() override;
    void ChangeBarView(int32_t thickness, int32_t spacing) override;
    void ResetTimeView(int32_t resetSpacing) override;
    void RepaintTimeScale() override;
    bool CollectScaleStudies(platform::ui::WindowHandle scale,
                             std::vector<CStudy*>& studies) const override;
    platform::ui::WindowHandle DialogOwner() const override;
    void Print() override;
    void CloseFrame() override;
    void ShowTemplateHelp() override;

    // The notices, in chart_series.cpp and chart_notices.cpp.
    platform::ui::LRESULT OnSeriesNotice(uint32_t code, CDataSeries* series);
    void OnMainLoaded();
    void OnMainUpdated(bool newBar);
    void OnOtherLoaded(int32_t id);
    void OnOtherUpdated(int32_t id);
    void OnReloaded(int32_t id);
    void OnTitleChanged(CDataSeries& series);
    platform::ui::LRESULT OnChartNotify(uint32_t code, platform::ui::LPARAM lParam);

    // Structure, in chart_structure.cpp. A removal is asked for inside its
    // sender's handler and done once that returned (posted).
    platform::ui::LRESULT AskRemovePane(platform::ui::LPARAM paneHandle);
    void RemovePaneNow(platform::ui::LPARAM paneHandle);
    void RemoveReportNow(platform::ui::LPARAM reportHandle);
    void SeparateStudies(platform::ui::LPARAM paneHandle);
    void AddOverlayStudy(std::unique_ptr<CStudy> study);

    // The mouse, in chart_mouse.cpp.
    void StartStudyDrag(platform::ui::LPARAM paneHandle);
    void DropStudy(platform::ui::Point point);
    void OnLeftPress(platform::ui::Point point);
    void OnMoveWithCapture(platform::ui::Point point);
    void DragSplitter(int32_t y);
    void DragColumn(int32_t x);
    // The right edge of the pane area: left of the report splitter.
    int32_t PaneAreaRight() const;
    void OnViewBroadcast(uint32_t code, platform::ui::LPARAM value);
    void OnAnchorNotice();
    void ShareBarPaneRange();

    // The record comes first, so it outlives every child that points to it.
    CChartData m_data;
    std::unique_ptr<CTimeScale> m_timeScale;
    std::vector<std::unique_ptr<CStudyPane>> m_panes;
    std::vector<std::unique_ptr<CReportWnd>> m_reports;
    int32_t m_scaleWidth = 0;
    platform::ui::ButtonWindow m_symbolLockBox;
    platform::ui::ButtonWindow m_intervalLockBox;
    CStudy* m_pendingStudy = nullptr;
    CDataWindow m_dataWindow;
    std::unique_ptr<CSnapshotPanel> m_snapshot;
    ChartLayout m_layout;
    // The drag holding the mouse.
    ChartDrag m_drag;
    CChartLayoutFiles m_layoutFiles{*this, *this};
    CChartCommands m_commands{*this};
};
