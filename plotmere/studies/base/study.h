#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gdi/color_ref.h"
#include "platform/ui/gdi/gdi_types.h"
#include "plotmere/charts/scales/value_scale.h"
#include "plotmere/core/series/series_array.h"
#include "plotmere/studies/base/study_tools.h"

namespace platform::ui {
class DeviceContext;
}
class CChartData;
class CDataSeries;
class CPlotStyle;
class CPriceScaleWnd;
class CScriptSource;
class CStudy;
class CStudyInputList;
class CTaggedFile;
class CTimeScale;

// The studies that read a study's outputs, in the order they were added; not
// owned.
using CStudyArray = std::vector<CStudy*>;

// Which output of which study a study reads. The id is what a layout saves;
// after loading, ResolveInput finds the study by it.
struct StudyInput {
    CStudy* study = nullptr;
    int32_t outputIndex = 0;
    int32_t studyId = 0;
};

// The base of every study (indicator) a chart shows. A study owns its output
// series, computed from one input (an output of another study of the chart),
// and is told to recalculate by that input; so the chart's studies form a
// dependency graph rooted at the price study. Studies never own their input
// or their dependents: destroying a study unbinds it from both sides.
//
// The virtual operations keep their order: the script study implements the
// same table. Everything here runs on the interface thread.
class CStudy {
public:
    // Output flags in each output's flag word.
    static constexpr int32_t kMainOutput = 0x4;    // read by default, labelled, snapped to first
    static constexpr int32_t kHiddenOutput = 0x8;  // never offered as an input, never snapped to
    static constexpr int32_t kNotSnapped = 0x20;
    static constexpr int32_t kOpenField = 0x100;
    static constexpr int32_t kHighField = 0x200;  // also an upper band
    static constexpr int32_t kLowField = 0x400;   // also a lower band
    static constexpr int32_t kCloseField = 0x800;

    // Scale flag bits.
    static constexpr int32_t kScaleRight = 1;
    static constexpr int32_t kScaleLeft = 2;
    static constexpr int32_t kScaleOwnRange = 4;  // kept out of the pane's common range

    // The output read when a study is made without an input: the price
    // study's "Close".
    static constexpr int32_t kDefaultInputOutput = 3;
    // Where the studies that read open, high and low by index (Stochastic,
    // Williams %R, Donchian Channels ...) find them: the price study's
    // "Open", "High" and "Low". Their input needs kPriceOutputs outputs at
    // least.
    static constexpr int32_t kOpenOutput = 0;
    static constexpr int32_t kHighOutput = 1;
    static constexpr int32_t kLowOutput = 2;
    static constexpr int32_t kPriceOutputs = 3;
    // EditProperties results besides cancel.
    static constexpr int32_t kDialogOk = 1;
    static constexpr int32_t kDialogRemove = 34805;
    // The roots of input chains.
    static constexpr int32_t kPriceStudyCommand = 33801;
    static constexpr int32_t kSecondaryChartCommand = 32832;
    // The tags every study's record shares (study_record.h): in the item
    // group the id, the two flags and the scale flags; the input reference
    // group's output index and study id (198 again); and 146, where older
    // layouts kept the output index in the item group.
    static constexpr int32_t kTagStudyId = 198;
    static constexpr int32_t kTagLastValueLabel = 177;
    static constexpr int32_t kTagReport = 178;
    static constexpr int32_t kTagScaleFlags = 224;
    static constexpr int32_t kTagInputOutput = 137;
    static constexpr int32_t kTagOldInputOutput = 146;

    // With an input, the study reads the input's main output and joins its
    // dependents; without one (a study made for loading, with id -1) it reads
    // output 3 of whatever ResolveInput finds later. The derived constructor
    // then sets its command id and adds its outputs.
    CStudy(CStudy* input, CChartData* chart, int32_t id);
    CStudy(const CStudy&) = delete;
    CStudy& operator=(const CStudy&) = delete;

    // Leaves the input's dependents and tells every dependent that its input
    // is gone (each drops it and resets), then frees the outputs.
    virtual ~CStudy();

    // Recomputes the outputs from the last computed bar and tells the
    // dependents (the calculation frame below does the common steps).
    virtual void Calculate() = 0;
    // The chart's series notifications with the subscription id of the series
    // concerned. Base: the drawing tools follow the chart's symbol.
    virtual void OnSeriesLoaded(int32_t subscriptionId);
    // Last bar changed or a new bar. Base: nothing.
    virtual void OnSeriesUpdated(int32_t subscriptionId);
    virtual void OnSeriesReloaded(int32_t subscriptionId);
    // Whether the study overrides DrawBackground: a pane none of whose studies
    // does lays its time grid into its background fill, as nothing is drawn
    // between the two. Base: false.
    virtual bool HasBackground() const { return false; }
    // Drawn before the pane's grids; nonzero tells the grids so. Base: 0.
    virtual int32_t DrawBackground(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                                   const CPriceScaleWnd& scale, const CTimeScale& timeScale);
    virtual void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                      const CPriceScaleWnd& scale, const CTimeScale& timeScale) = 0;
    // Sets rangeMax and rangeMin (and the last-value labels) for the visible
    // bars; the range rules of study_ranges.h do the common forms.
    virtual void ComputeValueRange(int32_t firstBar, int32_t lastBar) = 0;
    // The study's rows of the data window for the bar, with the comparison
    // values at secondBar (study_report_rows.h). A study without rows leaves
    // this empty.
    virtual void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) = 0;
    // The value format code of its values (2, 4, 100, 102 ...).
    virtual int32_t GetValueFormat() const = 0;
    // Runs the property dialog offering the inputs; returns kDialogOk,
    // kDialogRemove or any other value for cancel.
    virtual int32_t EditProperties(CStudyInputList& inputs) = 0;
    virtual void GetTitle(std::string& title) const = 0;
    // Base: the chart's text colour; studies give their main output's.
    virtual platform::ui::COLORREF GetColor() const;
    virtual void Load(CTaggedFile& file) = 0;
    virtual void Save(CTaggedFile& file) const = 0;
    // Appends "title:output" for every output not hidden. paneDialog is set
    // when a pane builds the list for a property dialog (the price study then
    // leaves out its outputs that are not snapped to).
    virtual void RegisterOutputs(CStudyInputList& inputs, bool paneDialog);
    // After loading: binds to the entry of the saved study id and output
    // index. A saved id of -1 binds nothing; a study that is this one or
    // depends on it is refused (a damaged layout could name a cycle).
    virtual void ResolveInput(const CStudyInputList& inputs);
    // The study is going away: when it is the input, the input is cleared and
    // the calculation reset, so the outputs stay empty until a new input.
    virtual void OnStudyRemoved(CStudy* removed);
    // True when the study is the input or anywhere up the input chain.
    virtual bool DependsOn(const CStudy* study) const;
    // Last computed bar 0 and every output emptied.
    virtual void ResetCalculation();
    // True makes the pane repaint itself and its scales. Base: false.
    virtual bool OnScaleLabelClicked(int32_t label);
    // The study's input chain rebuilt over a script source; null when the
    // study can't be (the base).
    virtual std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous);
    // The value a drawing tool's point at y over the bar snaps to: the main
    // output's, else another snappable output's value within 8 pixels (7
    // snaps, 8 doesn't), else the scale's value for y.
    virtual double ValueAtPoint(const CPriceScaleWnd& scale, int32_t y, int32_t bar) const;
    // A root of input chains (the price study, a second-symbol study): the
    // data series it shows, which interval studies request at their own
    // interval. Null for every other study (the base) and while none is
    // loaded.
    virtual const CDataSeries* GetRootSeries() const;

    // Dependents.
    // Appends the study unless it is already there.
    void AddDependent(CStudy* study);
    // Removes the first occurrence; returns the new count.
    int32_t RemoveDependent(CStudy* study);
    // Calculate of every dependent in order (each tells its own, depth
    // first); returns the number of dependents.
    int32_t NotifyDependents();
    // ResetCalculation of every dependent and of its dependents, depth first;
    // returns the number of direct dependents.
    int32_t ResetDependents();
    const CStudyArray& GetDependents() const { return m_dependents; }

    // The first output flagged as main, else 0.
    int32_t MainOutputIndex() const;
    // The first output whose flags share a bit with the mask; null when none.
    const CSeries* FindOutputByFlags(int32_t mask) const;
    const CSeriesArray& GetOutputs() const { return m_outputs; }
    // Null outside the outputs.
    const CSeries* GetOutput(int32_t index) const { return m_outputs.GetAt(index); }
    // The name the output was registered under, whatever title it shows
    // now: the name of the field that holds the same values in the study's
    // script source. Empty outside the outputs.
    std::string OutputKey(int32_t index) const;

    // Input.
    const StudyInput& GetInput() const { return m_input; }
    CStudy* GetInputStudy() const { return m_input.study; }
    // The name of the input output the study reads, as titles show it; empty
    // without an input.
    std::string InputOutputName() const;
    // Binds the input to the list's entry: false (nothing changed) for an
    // entry outside the list or a study that is this one or depends on it.
    bool SetInputFromList(const CStudyInputList& inputs, int32_t entry);
    // The field of the source named like the input output was registered
    // (OutputKey), else the source's default field.
    const CSeries* GetInputScriptSource(const CScriptSource& source) const;
    // The input reference group of a record: {137 output index, 198 study
    // id}. Loading reads the two in any order and skips other items; a
    // missing item keeps its field. The study is found by ResolveInput once
    // the whole layout is read, since it may come after its dependent.
    void SaveInputRef(CTaggedFile& file) const;
    void LoadInputRef(CTaggedFile& file);
    // Item 146 of older layouts: the input's output index.
    void LoadOldInputOutput(int32_t outputIndex) { m_input.outputIndex = outputIndex; }

    // Drawing tools, against this study's value scale.
    void DrawLineTools(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                       const CPriceScaleWnd& scale, const CTimeScale& timeScale) const;
    int32_t HitTestLineTools(const CPriceScaleWnd& scale, const CTimeScale& timeScale, int32_t x,
                             int32_t y) const;
    int32_t SelectLineTool(int32_t index) { return m_tools.Select(index); }
    void SetLineToolSelected(int32_t index, bool on) { m_tools.SetSelected(index, on); }
    bool DeselectLineTool() { return m_tools.Deselect(); }
    // Into the chart symbol's group.
    void CommitToolBeingDrawn();
    void DeleteToolBeingDrawn() { m_tools.DeleteBeingDrawn(); }
    void RemoveLineTools(bool allSymbols) { m_tools.Remove(allSymbols); }
    CStudyTools& GetLineTools() { return m_tools; }
    const CStudyTools& GetLineTools() const { return m_tools; }

    CChartData* GetChartData() const { return m_chart; }
    int32_t GetLastComputedBar() const { return m_lastComputedBar; }

protected:
    // The spare slots every study output grows by, so that a new bar rarely
    // reallocates.
    static constexpr int32_t kSpareSlots = 64;

    // The steps every calculation shares. BeginCalculation returns the series
    // the study reads (the input study's selected output) when the study can
    // compute: an input is bound, it holds every output below outputsRead (a
    // study that reads high and low by index needs 3, with volume 5) and the
    // selected output, and that output has at least minimumBars values. The
    // outputs (or the first outputsGrown of them; -1 all) are then grown to
    // that count + shift with 64 spare slots, new slots missing: an interval
    // study leaves out the outputs only its interval's bars use, which would
    // otherwise be cleared on every tick. Otherwise it returns null and
    // touches nothing.
    const CSeries* BeginCalculation(int32_t minimumBars, int32_t outputsRead = 0, int32_t shift = 0,
                                    int32_t outputsGrown = -1);
    // The outputs (or the first outputsGrown of them; -1 all) grown to hold
    // count values with 64 spare slots, new slots missing: what
    // BeginCalculation does, for a study that reads series of its own.
    void GrowOutputs(int32_t count, int32_t outputsGrown = -1);
    // What a study of a length shifted `offset` bars forward needs before it
    // computes: length + offset bars, at least 1, held within int32.
    static int32_t MinimumBarsWithOffset(int32_t length, int32_t offset);
    // What a study of chained lengths needs: their sum (ADX's DMI and ADX
    // periods less one, TSI's three ...), at least 1, held within int32.
    static int32_t MinimumBarsOfSum(std::initializer_list<int64_t> lengths);
    // The input study's output at the index; null without an input or
    // outside its outputs.
    const CSeries* InputOutput(int32_t index) const;
    // An output and the style whose per-bar colours follow it.
    struct StyledOutput {
        const CSeriesView* output;
        CPlotStyle* style;
    };
    // After the math: the last computed bar becomes count - 1 (so the last
    // bar, which may still change, is recomputed next time), each style's
    // conditional colours are rebuilt and the dependents told.
    void FinishCalculation(int32_t count, std::initializer_list<StyledOutput> styled = {});
    // The study's title, or the given one, becomes the output's name. The
    // name the output was registered under stays its key (OutputKey).
    void RetitleOutput(int32_t index);
    void RetitleOutput(int32_t index, std::string title);
    // For a study that rewrote outputs before its last computed bar: its
    // dependents, and theirs, compute again from `bar` at their next
    // Calculate. The series math gives from any earlier start exactly what a
    // run from scratch gives (falling back to one where it must).
    void RewindDependents(int32_t bar);
    // The next Calculate starts at `bar` when that lies before the last
    // computed bar, and so do the dependents' (RewindDependents); a negative
    // bar changes nothing.
    void ResumeFrom(int32_t bar);
    CSeries* MutableOutput(int32_t index) { return m_outputs.GetAt(index); }

    // Re-binds the drawing tools to the chart's symbol and time scale.
    void RebindLineTools();
    // The body of studies that calculate when the chart's main series loads.
    void CalculateOnMainSeriesLoaded(int32_t subscriptionId);
    bool IsMainSeries(int32_t subscriptionId) const;

    // Points an input slot at an output of a study, keeping the dependents
    // of old and new input right; refuses this study and studies that depend
    // on it.
    bool BindInput(StudyInput& slot, CStudy* study, int32_t outputIndex);
    // Clears a slot whose study is going away (no unbinding: it is gone).
    static void ClearInput(StudyInput& slot);
    // Whether any input slot reads the study.
    virtual bool ReadsFrom(const CStudy* study) const;

    // The fields of every study, in this order; each study class appends its
    // own after them.
    CSeriesArray m_outputs;

private:
    CStudyArray m_dependents;
    // The registered names of retitled outputs, by index; empty for an
    // output never retitled.
    std::vector<std::string> m_outputKeys;

public:
    // Unique within the chart; -1 for a study made for loading. Saved.
    int32_t studyId;

protected:
    CChartData* m_chart;  // not owned
    StudyInput m_input;
    CStudyTools m_tools;

public:
    int32_t commandId = 0;  // the insert-study command that makes this kind
    // 1: drawn over the prices in the bar pane; else a pane of its own.
    int32_t overlay = 0;
    CValueScale valueScale;
    int32_t scaleFlags = kScaleRight;
    double rangeMax = 1.0;
    double rangeMin = 0.0;
    int32_t lastValueLabel = 1;  // the main output's last value on the scale
    int32_t report = 1;          // rows in the data window

protected:
    int32_t m_lastComputedBar = 0;

public:
    int32_t titleShown = 1;
};
