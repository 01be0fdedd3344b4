#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/charts/view/buffered_wnd.h"
#include "plotmere/studies/base/study_input_list.h"

namespace platform::ui {
class Menu;
}
class CChartData;
class CLineTool;
class CStudy;
class CTaggedFile;
class CValueScale;

// A pane of a chart window: studies stacked in drawing and menu order, drawn
// over the chart's time axis against a right and a left price scale window.
// The pane owns its studies and both scale windows (which the chart creates
// as its own children beside the pane, of the pane's height, so a y means
// the same in pane and scales). The bar pane and the study pane window build
// on it. A pane never changes the chart's structure itself: it asks the
// chart through kWmChartNotify.
//
// A study index that fails its check does nothing: every index here may come
// from a hit test or a menu id.
//
// The mouse (both pane kinds): a press on a name label starts a study drag;
// with the Pointer tool (or Shift) a press pans the chart, with Ctrl sets the
// anchor bar, and on a drawing tool selects it, a second press lifting it to
// be moved; with another tool presses place a new tool on the first study.
// Moves follow with the crosshair, the hovered label and the tool being
// drawn; a right click first ends a tool or goes back to the Pointer, then
// offers the line-study menu over a tool and otherwise the pane's own menu.
// A lifted tool is moved under the pane's mouse capture; a right click or a
// lost capture puts it back where it was.
class CStudyPane : public CBufferedWnd {
public:
    // Asked before a study that other studies read is removed.
    static constexpr const char* kRemoveDependedOnQuestion =
        "This study has other studies depending on it.\nDo you still want to remove it?";

    // wParam codes of kWmChartNotify to the chart. lParam is the pane's
    // handle.
    // The chart removes this pane; the pane does nothing more once it sent it.
    static constexpr uint32_t kNotifyRemovePane = 5;
    static constexpr uint32_t kNotifyModified = 6;
    // The study of the hovered label is dragged: the chart reads hoveredLabel
    // during the call.
    static constexpr uint32_t kNotifyStudyDrag = 10;
    static constexpr uint32_t kNotifySeparate = 11;
    static constexpr uint32_t kNotifyRelayout = 12;
    // The current drawing tool went back to the Pointer.
    static constexpr uint32_t kNotifyToolChanged = 18;
    static constexpr uint32_t kNotifyToolsEdited = 20;

    // Commands of the line-study menu and the tool removals.
    static constexpr uint32_t kCmdToolProperties = 34874;
    static constexpr uint32_t kCmdRemoveTool = 34875;
    static constexpr uint32_t kCmdRemoveToolsForSymbol = 34876;
    static constexpr uint32_t kCmdRemoveAllTools = 34877;
    // The "Edit Study" and "Remove Study" items: the first id + the study's
    // index, for at most this many studies.
    static constexpr uint32_t kCmdEditStudy = 50000;
    static constexpr int32_t kEditStudyIds = 500;
    static constexpr uint32_t kCmdRemoveStudy = 50500;
    static constexpr int32_t kRemoveStudyIds = 100;

    // The chart record is not owned and must outlive the pane.
    explicit CStudyPane(CChartData* chart);
    // The studies go last first, each leaving the scales, then both scale
    // windows.
    ~CStudyPane() override;

    // Creates the pane and its scales as children of the chart window, as
    // the chart's index-th pane: the pane (caption, id 101 + index) and its
    // right scale ("PriceScale", 201 + index) visible, its left scale
    // ("PriceScale", 301 + index) only when showLeft. The chart lays them out
    // afterwards. False when a window can't be created.
    bool CreateWithScales(platform::ui::Window* chart, const char* caption, int32_t index,
                          bool showLeft);

    // The pane's own operations after Draw, in their fixed order.

    // Fits the studies' value ranges to the visible bars and lays the
    // scales' changed labels out again; what a nonzero flag adds is the
    // pane kind's.
    virtual void Recalculate(int32_t flag) = 0;
    // Every study adds its rows to the chart's report table: the values at
    // the table's crosshair bar compared with its anchor bar.
    virtual void AddReportRows();
    // Whether a study shows on the left scale (scale flag 2).
    virtual bool UsesLeftScale() const;
    // Appends the study: its value scale takes the study's value format,
    // joins the right scale window for flag 1 and the left one, which is
    // then shown, for flag 2. Returns the study; null adds nothing.
    virtual CStudy* AddStudy(std::unique_ptr<CStudy> study);
    // The pane's layout record.
    virtual void Load(CTaggedFile& file) = 0;
    virtual void Save(CTaggedFile& file) const = 0;
    // Every study starts its calculation again; returns the study count.
    virtual int32_t ResetStudies();

    // Studies.
    int32_t GetStudyCount() const { return static_cast<int32_t>(m_studies.size()); }
    // Null outside the pane's studies.
    CStudy* GetStudy(int32_t index) const;
    CStudy* FirstStudy() const { return GetStudy(0); }
    // Appends every study, in order.
    void CollectStudies(std::vector<CStudy*>& list) const;
    // Removes and deletes the study after asking the user when other studies
    // read it (kRemoveDependedOnQuestion, Yes/No): 1 when removed, 0 when the
    // user said No, the index is outside the pane, or the pane's studies
    // changed (or the pane went) while the question was up.
    int32_t RemoveStudy(int32_t index);
    // The study leaves the pane (its value scale leaves both scale windows)
    // and is handed to the caller, who moves it to another pane; null
    // outside the pane's studies. The pane's mouse state that names studies
    // by index follows.
    std::unique_ptr<CStudy> TakeStudy(int32_t index);
    // Deletes every study from the last down to the index.
    void RemoveStudiesFrom(int32_t index);
    // Whether a study of another pane reads a study of this one.
    bool HasExternalDependents() const;

    // Inputs and numbering, as the chart builds a study's input list or
    // settles a loaded layout.
    // Every study other than the excepted one and those reading it registers
    // its outputs; paneDialog goes to RegisterOutputs.
    void OfferOutputs(CStudyInputList& list, const CStudy* except, bool paneDialog) const;
    void ResolveInputs(const CStudyInputList& list);
    // A study with id -1 (made for loading without a stored id) takes the
    // chart's next study id, which grows; a stored id at or above the next
    // id raises the next id above it, so ids stay unique.
    void NumberStudies();

    // The chart's series notifications, with the subscription id, to every
    // study. A reload also recomputes the ranges and repaints the pane and
    // both scales.
    void OnSeriesLoaded(int32_t subscriptionId);
    void OnSeriesUpdated(int32_t subscriptionId);
    void OnSeriesReloaded(int32_t subscriptionId);

    // Every study computes its value range over the bars first .. last.
    // Separate (joint 0): with apply each study's value scale takes the
    // study's own range. Joint: the pane's range spans the ranges of the
    // studies without scale flag 4, and with apply every value scale takes
    // it except those of flag-4 studies, which keep their own. A range with
    // no values (a study with nothing visible, or a pane whose studies all
    // have none) leaves the scale as it was.
    void ComputeRanges(int32_t firstBar, int32_t lastBar, bool joint, bool apply);
    // Every study's value scale takes the inverted flag.
    void SetInverted(int32_t inverted);
    // A value label of a scale window was clicked: the study owning the
    // value scale is told (OnScaleLabelClicked); when it asks, the pane and
    // both scales repaint. Nothing for a scale no study of the pane owns.
    void ForwardScaleRequest(const CValueScale* scale, int32_t label);

    // The scale window a study draws against: left for scale flag 2, else
    // right.
    CPriceScaleWnd& ScaleOf(const CStudy& study) const;
    CPriceScaleWnd& RightScale() const { return *m_right; }
    CPriceScaleWnd& LeftScale() const { return *m_left; }

    // The study list of the layout record: a group with the count (131), then
    // each study's type id (135) followed by its own record, from the index
    // on.
    void SaveStudies(CTaggedFile& file, int32_t from) const;
    // Reads such a list and appends what it makes with AddStudy (without
    // inputs, id -1: NumberStudies and ResolveInputs settle them once the
    // whole layout is read). A type the factory can't make is skipped with
    // its record and the list goes on; the count isn't trusted: reading
    // stops at the group's end.
    void LoadStudies(CTaggedFile& file);

    // The study whose name label is at (x, y): the label rows stack from the
    // top, one line height each; a row counts only while its study shows its
    // title and x lies left of the title's end. -1 for none.
    int32_t HitTestNameLabel(int32_t x, int32_t y) const;

    // Studies in menus and their property dialog.
    // "Edit Study" at the position and "Remove Study" after it, each a popup
    // of the studies' titles but the price study's (kCmdEditStudy and
    // kCmdRemoveStudy + index); a popup left empty is grayed. Nothing without
    // studies; a position outside the menu appends.
    void BuildStudyMenus(platform::ui::Menu& menu, int32_t position) const;
    // Runs the study's property dialog offering the inputs it may read (an
    // overlay this pane's studies, others the chart's) and returns its
    // result. Remove (kDialogRemove) removes the study as RemoveStudy does,
    // asking when others read it: No gives 2 and keeps it. OK (kDialogOk)
    // recalculates it and everything reading it, asks for the series arrays
    // it added, and repaints at once, or, when its scale flags changed, moves
    // its value scale to the scale windows they name and asks the chart to
    // lay out (kNotifyRelayout). 0 for an index outside the pane.
    int32_t EditStudy(int32_t index);

    // Drawing tools.
    // Ends what a right click ends first: a tool being drawn (a new one is
    // deleted, a lifted one goes back where it was), else a drawing tool
    // other than the Pointer, which becomes the Pointer (kNotifyToolChanged).
    // False when there was neither.
    bool CancelTool();
    // The first study (in order) with a drawing tool at (x, y), against its
    // own scale, becomes the hit study and its tool the hit tool; false, and
    // both -1, when none is there.
    bool HitTestTools(int32_t x, int32_t y);
    // The line-study menu at the client point with the hit tool shown
    // selected while it is up: "Line Study Properties..." or "Remove Line
    // Study" for the hit tool.
    void ShowToolMenu(platform::ui::Point point);
    // The hit tool's property dialog; OK tells the chart (kNotifyToolsEdited).
    void HitToolProperties();
    // Deletes the hit tool and tells the chart.
    void RemoveHitTool();
    // Every study's tools of the chart's symbol, or of every symbol, go; the
    // chart is told.
    void RemoveToolsForSymbol();
    void RemoveAllTools();

    // The share of the chart's pane height (the chart's layout keeps it).
    double heightPercentage = 0.0;
    // Mouse state: a horizontal pan with the left button, and whether it also
    // moves the value scale; a pending leave notice.
    int32_t panning = 0;
    int32_t verticalPanning = 0;
    int32_t mouseTracked = 0;
    // The pane shows and hit-tests name labels (study pane windows).
    int32_t labelsEnabled = 0;
    // The study whose name label is under the mouse; -1 none.
    int32_t hoveredLabel = -1;
    int32_t panStartX = 0;
    int32_t panStartY = 0;
    // Drawing tools: the study whose tool is being drawn or moved, the study
    // whose tool is selected, and the tool under the mouse with its study;
    // -1 none.
    int32_t toolStudy = -1;
    int32_t selectedToolStudy = -1;
    int32_t hitTool = -1;
    int32_t hitToolStudy = -1;
    int32_t showNames = 1;

protected:
    // The background gradient over the client; the time grid laid into it
    // when withGrid and no study draws a background, which would come between
    // the two. True when the grid went in, so DrawTimeGrid is to skip it.
    bool FillBackground(platform::ui::DeviceContext& dc, const platform::ui::Rect& client,
                        bool withGrid) const;
    // The name labels from the top-left corner, one line per study (a study
    // that shows no title keeps its line empty): each title in the study's
    // colour on background colour 0, the hovered one in the system's
    // highlight colours.
    void DrawNameLabels(platform::ui::DeviceContext& dc) const;
    // The pane and both scales paint again.
    void InvalidateWithScales();
    // kWmChartNotify to the chart with the pane's handle, or the given lParam.
    platform::ui::LRESULT NotifyChart(uint32_t code);
    platform::ui::LRESULT NotifyChart(uint32_t code, platform::ui::LPARAM lParam);
    // The outputs the study's property dialog offers: this pane's for an
    // overlay, else every pane's of the chart.
    CStudyInputList OfferedInputs(const CStudy& study) const;
    // After OK in a study's property dialog; flagsBefore are its scale flags
    // from before it.
    void ApplyEdit(CStudy& study, int32_t flagsBefore);
    // The menu of a right click on no drawing tool; none in the base.
    virtual void ShowPaneMenu(platform::ui::Point /*point*/) {}

    void OnMouse(uint32_t message, uint32_t flags, platform::ui::Point point) override;
    void OnMouseLeave() override;
    // The keys are the chart's: a pane given them by a click passes them on,
    // so typing a letter on a chart starts a symbol.
    void OnSetFocus(platform::ui::WindowHandle losing) override;
    // Over the client area the current drawing tool's cursor.
    bool OnSetCursor(uint32_t hitTest) override;
    // A pan or a move the pane drives ends when another window takes the
    // mouse; a lifted tool goes back where it was.
    void OnCaptureChanged(platform::ui::WindowHandle newHolder) override;
    // The pane's menus come with the right button's release.
    bool OnContextMenu(platform::ui::WindowHandle, platform::ui::Point) override { return true; }

    // A nested loop (a menu, a question, a dialog) delivers anything, also
    // what changes the pane's studies or ends the pane: an index, study or
    // tool kept across one holds only while the pane's window and the count
    // of its study changes are those marked before it.
    struct LoopMark {
        platform::ui::WindowHandle pane;
        uint64_t studyChanges;
    };
    LoopMark MarkBeforeLoop() const { return {GetHandle(), m_studyChanges}; }
    // Looks at the window first: the pane itself may be gone.
    bool UnchangedSince(const LoopMark& mark) const;

    CChartData* m_chart;
    std::unique_ptr<CPriceScaleWnd> m_right;
    std::unique_ptr<CPriceScaleWnd> m_left;
    std::vector<std::unique_ptr<CStudy>> m_studies;
    // Counts every study added or taken.
    uint64_t m_studyChanges = 0;

private:
    // A point for a drawing tool of the study: the bar under x, its time and
    // the value y snaps to. Empty off the series' bars, where an anchor would
    // have no time.
    struct ToolPoint {
        int32_t time;
        double price;
        int32_t bar;
    };
    std::optional<ToolPoint> ToolPointAt(const CStudy& study, platform::ui::Point point) const;
    // The tool being placed or moved, with its study; null when none.
    CLineTool* ToolBeingDrawn(CStudy** study = nullptr) const;
    CLineTool* HitToolOf(CStudy** study) const;

    void OnLeftPress(uint32_t flags, platform::ui::Point point);
    void OnMove(uint32_t flags, platform::ui::Point point);
    void OnLeftRelease(uint32_t flags, platform::ui::Point point);
    void OnRightRelease(platform::ui::Point point);
    void StartStudyDrag();
    void StartPan(platform::ui::Point point);
    void Pan(platform::ui::Point point);
    void EndPan();
    // The hit tool becomes the selection, or is lifted to be moved when it
    // already was.
    void PickHitTool(platform::ui::Point point);
    // A new tool of the kind on the first study, at the point.
    void StartTool(int32_t kind, platform::ui::Point point);
    // The point goes to the tool being drawn unless the tool refuses it
    // (IsValid) or it lies off the bars; a tool it completes is committed.
    void GiveToolPoint(uint32_t flags, platform::ui::Point point);
    // A lifted tool goes back where it was; true when there was one.
    bool RestoreMovedTool();
    void DeselectTool();
    void RemoveTools(bool allSymbols);

    bool IsInPane(const CStudy* study) const;
    // Joins the study's value scale to the scale windows its flags name and
    // leaves the others; the left window shows when it takes it.
    void AttachScales(CStudy& study);
    void DetachScales(CStudy& study);
    // The chart font's width of the study's title; 0 without one.
    int32_t TitleWidth(const CStudy& study) const;
};
