#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "enable/session/session.h"
#include "plotmere/scripting/engine/script_debug_result.h"
#include "plotmere/scripting/engine/script_instance.h"
#include "plotmere/scripting/engine/script_instance_host.h"
#include "plotmere/scripting/functions/script_source_host.h"
#include "plotmere/scripting/functions/script_sources.h"
#include "plotmere/scripting/study/study_proxy.h"
#include "plotmere/studies/base/study.h"

class CDataSeries;
class CScriptField;
class CScriptPriceSource;

// "Script" (33798): the study whose outputs a user script computes. It owns
// the script's engine instance, its function library (the proxy, the
// script's global object), its output fields and its data sources, the
// first of which is the price source over the chart's series. The script
// runs incrementally: Initialize once, then Calculate once for every new or
// changed bar, the last bar again on every tick.
//
// It reads no other study: its data comes through its sources, which take
// the chart's series notices themselves, so it computes when those notices
// reach it rather than when the price study recalculates (by then its price
// source would not yet hold the new bars). Other studies may read its
// outputs. Everything here runs on the interface thread.
class CScriptStudy final : public CStudy, public ScriptInstanceHost, private ScriptSourceHost {
public:
    static constexpr int32_t kCommand = 33798;
    // The record's own items.
    static constexpr int32_t kTagTitle = 212;
    static constexpr int32_t kTagText = 322;
    static constexpr int32_t kTagChartPlacement = 197;
    // Output flags: the first output and the outputs scripts add.
    static constexpr int32_t kFirstOutputFlags = kMainOutput;
    static constexpr int32_t kAddedOutputFlags = kHiddenOutput;
    // Tag 212 is a short string; a longer title is cut to this many
    // characters when saved.
    static constexpr size_t kLongestSavedTitle = 127;

    // The input is not read (a script study reads only its sources); the
    // chart data gives the series, the subscriber and the font.
    CScriptStudy(CStudy* input, CChartData* chart, int32_t id);
    // Closes the engine instance, then deletes the outputs' fields and the
    // sources.
    ~CScriptStudy() override;

    // Runs the script over the bars from the last computed bar on: nothing
    // while the properties dialog is open or after a script error (until a
    // reset); opens and loads the instance when there is none (then the
    // script state starts over); without the chart's bars nothing. At the
    // start Initialize (CURRENTBAR -1, INTERVAL the series' interval code);
    // nothing more while a source waits for its data. Then for each bar:
    // CURRENTBAR and every output and source on it, the outputs' copies
    // taken, Calculate. A run that fails ends the loop; a source the run
    // made that still waits for its data ends it too, and that bar runs
    // again once the data is there. The last computed bar becomes count - 1
    // (the last bar runs again next time), or the bar that waits.
    void Calculate() override;
    // The chart's own series: the instance is closed, the script state
    // starts over, the price source takes the series and the script runs
    // from the start. Any other: to every source, and the script runs on
    // when one took the series.
    void OnSeriesLoaded(int32_t subscriptionId) override;
    // To every source; the script runs on when one took the series.
    void OnSeriesUpdated(int32_t subscriptionId) override;
    void OnSeriesReloaded(int32_t subscriptionId) override;
    // "Error In Script" in red on white at the pane's bottom left after a
    // script error; else, once a bar has run, every output not hidden by its
    // display type.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Over the outputs not hidden: their values on the bars, 0 as well when
    // one is a histogram or columns; with the label flag and a bar run, each
    // one's value at the last computed bar (or the last visible one, if
    // earlier) labelled in its decimals and pen colour.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // With the report flag: a row for each output not hidden that reaches
    // the bar, in its decimals and pen colour.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    // The first output's decimals (0 to 10).
    int32_t GetValueFormat() const override;
    // The script's text, title and chart placement in the chart-script
    // editor, whose debugger runs the script here; OK takes them back (a
    // locked text as it was). The instance is closed first, whatever the
    // debugger left open is closed after, and the script state starts over
    // at the next calculation.
    int32_t EditProperties(CStudyInputList& inputs) override;
    void GetTitle(std::string& title) const override { title = m_title; }
    platform::ui::COLORREF GetColor() const override { return 0; }
    // One group: {198 id, 177, 178, 224 scale flags, 212 title (at most 127
    // characters), 322 text (protected texts stored complemented after their
    // marker), 197 chart placement}, the value scale, the drawing tools.
    // Loading skips unknown items and keeps the defaults of missing ones.
    void Load(CTaggedFile& file) override;
    void Save(CTaggedFile& file) const override;
    // It reads no study: nothing to bind.
    void ResolveInput(const CStudyInputList&) override {}
    // A script's state starts over only by the notices above, a new text or
    // the properties dialog.
    void ResetCalculation() override {}

    // The engine instance's host.
    enable::ObjectRef ScriptFunctionObject() override { return m_proxy.Face(); }
    // OldGetField: GetOrAddField(name, the chart's bar count)'s face.
    enable::ObjectRef GetOrAddField(const std::string& name) override;

    // Outputs.
    // A new output series of that name and flags with its field on the
    // script's current bar; with a size other than -1 room for size + 64
    // values. Returns its index.
    int32_t AddOutput(const std::string& name, int32_t flags, int32_t size);
    // The price source's field of that name, else the output of that name
    // (exact), else a new output (flag 8).
    CScriptField& GetOrAddField(const std::string& name, int32_t size);
    // The output of that name, else a new one.
    CScriptField& GetOrAddOutput(const std::string& name, int32_t size);
    // The first field of that name among the sources, in their order; null
    // when none has one.
    CScriptField* FindInputField(const std::string& name) const;
    // Output 0 for an index outside the outputs.
    CScriptField& GetOutputAt(int32_t index) const;
    int32_t GetOutputFieldCount() const { return static_cast<int32_t>(m_fields.size()); }
    // The source of the study's that owns the field; null when none.
    CScriptSource* FindSourceOf(const CScriptField& field) const;
    CScriptPriceSource& GetPriceSource() const;
    int32_t GetSourceCount() const { return m_sources.GetCount(); }
    CScriptSource* GetSourceAt(int32_t index) const { return m_sources.GetAt(index); }
    // The chart's bar dates as the price source last took them.
    const std::vector<int32_t>& GetChartDates() const;

    // Script state.
    // Every output but the first goes (copies that read them with it), the
    // first output's style is reset and its values emptied, every source but
    // the price source goes, the last computed bar becomes -1 and the
    // studies reading the outputs start over.
    void ResetScriptState();
    // CURRENTBAR, the output fields and every source on the bar (-1: before
    // the first).
    void SetCurrentBar(int32_t bar);

    const std::string& GetText() const { return m_text; }
    // A new text: the instance is closed and the error cleared; the script
    // starts over at the next calculation.
    void SetText(std::string text);
    // The title, which the first output carries as its name.
    void SetTitle(std::string title);
    // 197: -1 until the editor first offered "Display On Main Chart", then
    // 0 or 1 (drawn over the prices).
    int32_t GetChartPlacement() const { return m_chartPlacement; }
    void SetChartPlacement(int32_t placement);
    bool HasError() const { return m_error; }
    bool IsEditing() const { return m_editing; }
    const ScriptInstance& Instance() const { return m_instance; }
    CStudyProxy& Proxy() { return m_proxy; }

    // The script editor's debugger (the chart-script editor drives these).
    // Closes the instance, starts the script state over and opens an
    // instance with the user's text added, not compiled, the editor linked:
    // the editor attaches itself, sets its error handler and compiles through
    // the session handle. False, with no instance, when the engine refuses.
    bool OpenDebugSession(enable::session::Editor& editor);
    // The debug session's handle; kNoSession when none is open.
    enable::session::Handle DebugSession() const;
    // The editor of the open debug session; null when none.
    enable::session::Editor* GetDebugEditor() const { return m_debugEditor; }
    // Initialize under the debugger: NoDataSeries without the chart's bars;
    // else the engine's result (Completed, NoSuchSub, RunFailed, Stopped).
    ScriptDebugResult DebugInitialize();
    // Calculate under the debugger over the bars not yet run: DataLoading
    // while a source waits (before anything runs), NoDataSeries without the
    // chart's bars; Stopped when a run stops in break mode (the editor
    // finishes that bar, and the next call goes on with the bar after it);
    // NoSuchSub or RunFailed as the engine gives; Completed after the last
    // bar.
    ScriptDebugResult DebugCalculate();
    // Closes the debug session; the next calculation opens a new instance.
    void CloseDebugSession();

private:
    // ScriptSourceHost.
    ScriptSources& Sources() override { return m_sources; }
    CSeriesSubscriber& Subscriber() override;
    CScriptSource* OwnPrices() override { return m_sources.GetAt(0); }
    std::string OwnSymbol() const override;
    int32_t OwnInterval() const override;
    void RequestSeries(const std::string& symbol, int32_t interval,
                       int32_t subscriptionId) override;

    // Opens and loads the instance and starts the script state over; false
    // (the error flag set when the text failed) when it can't.
    bool StartInstance();
    // Resets a script state whose instance was just closed: everything
    // starts again with Initialize, and a script error is forgotten.
    void Restart();
    // Reserves every output for the chart's bars.
    void ReserveOutputs();
    // Every output with a copy source takes its value at offset 0.
    void TakeCopies();
    // What every bar of a run sets and runs, found once a run rather than by name on every bar.
    struct BarRun {
        enable::session::Binding calculate;
        enable::session::Binding currentBar;
    };
    BarRun BindBarRun();
    // A run's steps around each bar's run of Calculate.
    class CalculateSteps;
    // Calculate's steps once the instance and the chart's series are there.
    void RunScript(const CDataSeries& series);
    // SetCurrentBar but for CURRENTBAR, which a bar's run sets with its run of Calculate.
    void PlaceOnBar(int32_t bar);
    // Everything on the bar but CURRENTBAR and the copies taken, before a run of Calculate.
    void PrepareBar(int32_t bar);
    // Whether the sources the run just made (beyond the first `before`)
    // include one that waits for its data.
    bool MadeWaitingSource(int32_t before) const;
    void DropOutputsFrom(int32_t keep);
    // A dropped output's buffer for the outputs the script adds again when it starts over, as
    // a built-in study keeps its outputs' buffers from one full run to the next.
    struct SpareBuffer {
        std::unique_ptr<double[]> values;
        int32_t capacity = 0;
    };
    // Gives a new output a spare buffer of at least size slots, when one is left.
    void TakeSpareBuffer(CSeries& series, int32_t size);
    void DropSourcesFrom(int32_t keep);
    // Before a series the script reads is taken anew: the windows its functions go on from start
    // over, the outputs' exponential averages too (unseeded, one would go on gathering its seed
    // from the old values).
    void ForgetWindows();

    ScriptInstance m_instance;
    std::string m_title = "Script";
    std::string m_text;
    int32_t m_chartPlacement = -1;
    bool m_error = false;
    bool m_editing = false;
    // Set once a bar has run since the script state started over.
    bool m_computed = false;
    // Set during a calculation, which a message loop inside a run (a
    // script's message box) must not start again.
    bool m_calculating = false;
    enable::session::Editor* m_debugEditor = nullptr;
    CStudyProxy m_proxy;
    std::vector<std::unique_ptr<CScriptField>> m_fields;
    // Kept from a restart to the end of the next run of the script.
    std::vector<SpareBuffer> m_spareBuffers;
    ScriptSources m_sources;
};
