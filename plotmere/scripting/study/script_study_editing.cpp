// The script study's properties and the script editor's debug runs.
#include <algorithm>
#include <string>

#include "plotmere/core/series/data_series.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/script_editor/dlg_chart_script_editor.h"
#include "plotmere/scripting/study/script_study.h"

namespace {

// The study as the editor's debugger sees it.
class StudyDebugOwner final : public ScriptDebugOwner {
public:
    // The adapter keeps a plain reference, so the study has to outlive it; EditProperties ensures
    // this by making the adapter a local of the study's own method.
    explicit StudyDebugOwner(CScriptStudy& study) : m_study(study) {}
    bool OpenDebugSession(enable::session::Editor& editor) override {
        return m_study.OpenDebugSession(editor);
    }
    enable::session::Handle DebugSession() const override { return m_study.DebugSession(); }
    // The cast carries the bare number over, so the values of ScriptDebugResult and of the
    // debugger's Result have to agree.
    Result DebugInitialize() override { return static_cast<Result>(m_study.DebugInitialize()); }
    Result DebugCalculate() override { return static_cast<Result>(m_study.DebugCalculate()); }
    void CloseDebugSession() override { m_study.CloseDebugSession(); }

private:
    CScriptStudy& m_study;
};

}  // namespace

int32_t CScriptStudy::EditProperties(CStudyInputList&) {
    // The study's own session closes before the dialog opens, because the debugger runs the script
    // in this same m_instance through OpenDebugSession.
    m_instance.Close();
    StudyDebugOwner owner(*this);
    CDlgChartScriptEditor dialog(owner);
    ScriptEditorValues& values = dialog.Values();
    // The dialog works on these copies. The study's title, text and placement stay as they are
    // until OK is confirmed below.
    values.title = m_title;
    // The editor locks a protected text itself and gives it back on OK.
    values.text = m_text;
    values.displayOnMainChart = m_chartPlacement;

    // The flag covers just the modal loop, during which messages are still dispatched and can
    // reach the study.
    m_editing = true;
    const int32_t result = dialog.DoModal();
    m_editing = false;
    // Whatever the editor's debugger left open goes; the script starts over
    // at the next calculation, a script error forgotten.
    CloseDebugSession();
    m_error = false;
    // Any result but OK leaves here with the title, text and placement unchanged, though the debug
    // session and the error state have already been reset.
    if (result != dialogs::kIdOk) return result;
    SetTitle(values.title);
    SetChartPlacement(values.displayOnMainChart);
    if (values.text != m_text) SetText(values.text);
    return result;
}

// Starts a fresh session holding the saved script text. m_debugEditor is set last, so after a
// failure DebugSession() still reports no session.
bool CScriptStudy::OpenDebugSession(enable::session::Editor& editor) {
    m_instance.Close();
    Restart();
    if (!m_instance.Open() || !m_instance.AddText(m_text)) return false;
    m_debugEditor = &editor;
    return true;
}

enable::session::Handle CScriptStudy::DebugSession() const {
    // m_debugEditor, not the state of m_instance, tells whether a debug session exists, since
    // m_instance also serves ordinary calculations.
    return m_debugEditor ? m_instance.Handle() : enable::session::kNoSession;
}

ScriptDebugResult CScriptStudy::DebugInitialize() {
    const CDataSeries* series = m_chart->GetSeries();
    if (!series) return ScriptDebugResult::NoDataSeries;
    // Initialize runs before the first bar, hence -1, and INTERVAL is set beforehand so that the
    // script can already read it there. Setting m_lastComputedBar to 0 makes the first
    // DebugCalculate begin at bar 0.
    SetCurrentBar(-1);
    m_instance.SetGlobal("INTERVAL", series->GetInterval());
    m_lastComputedBar = 0;
    return m_instance.DebugRun("Initialize");
}

// Runs Calculate bar by bar and can be called again to go on, with m_lastComputedBar as the place
// to resume. A stop at bar 4 stores 5, so the next call starts at bar 5; a wait for data at bar 4
// stores 4, so that bar runs again once the data is there.
ScriptDebugResult CScriptStudy::DebugCalculate() {
    if (!m_chart->GetSeries()) return ScriptDebugResult::NoDataSeries;
    if (m_sources.IsAnyStillLoading()) return ScriptDebugResult::DataLoading;
    const auto count = static_cast<int32_t>(GetChartDates().size());
    ReserveOutputs();
    const BarRun run = BindBarRun();
    for (int32_t bar = std::max(m_lastComputedBar, 0); bar < count; ++bar) {
        PrepareBar(bar);
        m_instance.SetGlobal(run.currentBar, bar);
        // Counted before the run, so that MadeWaitingSource can tell the sources this run of
        // Calculate added from the earlier ones.
        const int32_t sources = m_sources.GetCount();
        const ScriptDebugResult result = m_instance.DebugRun("Calculate");
        if (result == ScriptDebugResult::Stopped) {
            // The editor finishes this bar's run; the next call goes on after it.
            m_lastComputedBar = bar + 1;
            return result;
        }
        if (result != ScriptDebugResult::Completed) {
            FinishCalculation(count);
            return result;
        }
        if (MadeWaitingSource(sources)) {
            m_lastComputedBar = bar;
            return ScriptDebugResult::DataLoading;
        }
    }
    FinishCalculation(count);
    return ScriptDebugResult::Completed;
}

void CScriptStudy::CloseDebugSession() {
    // EditProperties calls this after every dialog, whether or not the debugger was used; without
    // a debug session there is nothing to close.
    if (!m_debugEditor) return;
    m_instance.Close();
    m_debugEditor = nullptr;
}
