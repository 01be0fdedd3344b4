#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/charts/view/buffered_wnd.h"

class CChartData;
class CStudy;
class CStudyInputList;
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
class CStudyPane : public CBufferedWnd {
public:
    // Asked before a study that other studies read is removed.
    static constexpr const char* kRemoveDependedOnQuestion =
        "This study has other studies depending on it.\nDo you still want to remove it?";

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
    // user said No or the index is outside the pane.
    int32_t RemoveStudy(int32_t index);
    // The study leaves the pane (its value scale leaves both scale windows)
    // and is handed to the caller, who moves it to another pane; null
    // outside the pane's studies.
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
    // The name labels from the top-left corner, one line per study (a study
    // that shows no title keeps its line empty): each title in the study's
    // colour on background colour 0, the hovered one in the system's
    // highlight colours.
    void DrawNameLabels(platform::ui::DeviceContext& dc) const;
    // The pane and both scales paint again.
    void InvalidateWithScales();

    CChartData* m_chart;
    std::unique_ptr<CPriceScaleWnd> m_right;
    std::unique_ptr<CPriceScaleWnd> m_left;
    std::vector<std::unique_ptr<CStudy>> m_studies;

private:
    bool IsInPane(const CStudy* study) const;
    void DetachScales(CStudy& study);
    // The chart font's width of the study's title; 0 without one.
    int32_t TitleWidth(const CStudy& study) const;
};
