#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "enable/session/session.h"
#include "plotmere/dialogs/script_editor/dlg_script_editor.h"
#include "plotmere/dialogs/script_editor/script_debug_owner.h"

// The chart-script variant of the Script Editor (chart script files) with
// the debugger: Run (F5) opens the owner's debug session with this editor
// attached, compiles, and runs Initialize and Calculate under the debugger;
// a run stopped at a breakpoint or after a step shows the line and the
// watches; Continue, Step (F8) and Step Into (F9) go on; while the study's
// data loads a 1000 ms timer tries again; Stop (Shift+F5) closes the session
// with "Program Ended". Engine errors select their line and go to the output
// list; a failed run shows "QPM Scripting"'s message box. Closing the dialog
// closes an open session.
class CDlgChartScriptEditor final : public CDlgScriptEditor, private enable::session::Editor {
public:
    static constexpr uintptr_t kDataTimer = 0;
    static constexpr uint32_t kDataTimerMs = 1000;

    explicit CDlgChartScriptEditor(ScriptDebugOwner& owner);
    ~CDlgChartScriptEditor() override;

    enum class State { kIdle, kRunning, kBreak, kEnded };
    State GetState() const { return m_state; }

    // The editor whose session this is; null for none. The engine's error
    // handler finds its editor here.
    static CDlgChartScriptEditor* FromSession(enable::session::Handle session);

protected:
    void UpdateRunUI(platform::ui::CommandUi& ui, platform::ui::Menu::Item& item) override;
    void UpdateStopUI(platform::ui::CommandUi& ui) override;
    void Run() override;
    void Step() override;
    void StepInto() override;
    void Stop() override;
    void RefreshWatches() override;
    void OnOK() override;
    void OnCancel() override;

private:
    class Messages;

    // enable::session::Editor.
    std::string Text() const override;
    std::vector<int> BreakpointLines() const override;
    void RunStopped(int line) override;

    bool HasSession() const;
    void StartRun();
    void Continue();
    // After a step: break mode shows the watches; otherwise Calculate goes
    // on, and anything but a stop ends the run.
    void AfterStep(enable::session::Result result);
    // A run stopped: at a breakpoint the watches show; elsewhere the run
    // goes on (posted).
    void OnStopped();
    // Anything after Calculate: stopped, waiting for data, or the end.
    void AfterCalculate(ScriptDebugOwner::Result result);
    bool AtBreakpoint() const;
    void OnTimer();
    void StartTimer();
    void KillTimer();
    void CloseSession();
    void ShowError(enable::session::Result result) const;
    static std::int32_t OnEngineError(const enable::session::ErrorRecord& record);

    ScriptDebugOwner& m_owner;
    State m_state = State::kIdle;
    enable::session::Handle m_session = enable::session::kNoSession;
    // Receives the timer and the posted Continue.
    std::unique_ptr<Messages> m_messages;
};
