/*
 * Runs a chart script under the script engine's debugger and shows its progress in the dialog. Run
 * leads to StartRun, which opens the owner's session, compiles, and calls Initialize and
 * Calculate; each result then leads to a break, a timed retry or Stop. The engine calls back
 * through the Editor interface and through OnEngineError, which finds its dialog in a map keyed by
 * session handle. A run is live while m_session equals the owner's current handle, which is what
 * HasSession tests.
 */
#include "plotmere/dialogs/script_editor/dlg_chart_script_editor.h"

#include <array>
#include <cstring>
#include <map>

#include "enable/values/variant.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/timers.h"
#include "platform/ui/window/window.h"
#include "platform/ui/window/window_messages.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/dialogs/controls/script_edit.h"
#include "plotmere/dialogs/script_editor/script_editor_services.h"

namespace session = enable::session;
using platform::ui::CommandUi;

namespace {

constexpr const char* kProgramEnded = "Program Ended";
constexpr const char* kUnknownWatch = "<unknown>";
constexpr const char* kInvalidWatch = "INVALID";
constexpr const char* kErrorCaption = "QPM Scripting";
// What an error handler answers the engine (its answer is not used).
constexpr std::int32_t kErrorHandled = 3;

// Engine errors carry a handle and no object, and this map leads them back to the dialog. The
// pointers do not own; CloseSession, which the destructor also calls, takes the entry out again.
std::map<session::Handle, CDlgChartScriptEditor*>& Editors() {
    static std::map<session::Handle, CDlgChartScriptEditor*> editors;
    return editors;
}

// The system's text for the engine's result codes; null for none.
const char* SystemTextOf(session::Result result) {
    switch (result) {
        case session::kNoSuchSub:
            return "The specified procedure could not be found.";
        case session::kInvalidHandle:
            return "The handle is invalid.";
        case session::kInvalidArgument:
            return "The parameter is incorrect.";
        case session::kBusy:
            return "The requested resource is in use.";
        default:
            return nullptr;
    }
}

}  // namespace

// A hidden window for the debugger's timer and for the Continue it posts to
// itself, so that these arrive through the message loop as the engine's
// callbacks have unwound.
class CDlgChartScriptEditor::Messages final : public platform::ui::Window {
public:
    explicit Messages(CDlgChartScriptEditor& editor) : m_editor(editor) {
        Create(nullptr, {0, 0, 0, 0}, 0);
    }
    ~Messages() override { DestroyWindow(); }

protected:
    void OnTimer(uintptr_t id) override {
        if (id == kDataTimer) m_editor.OnTimer();
    }
    bool OnCommand(uint32_t id) override {
        if (id != static_cast<uint32_t>(kCmdRun)) return false;
        m_editor.Run();
        return true;
    }

private:
    CDlgChartScriptEditor& m_editor;
};

// Messages keeps a reference to this editor. As the last member declared it is the first
// destroyed, while the members its handlers use still exist.
CDlgChartScriptEditor::CDlgChartScriptEditor(ScriptDebugOwner& owner)
    : CDlgScriptEditor(dialogs::kChartScriptFile, dialogs::kProtectedChartScriptFile),
      m_owner(owner),
      m_messages(std::make_unique<Messages>(*this)) {}

CDlgChartScriptEditor::~CDlgChartScriptEditor() {
    CloseSession();
}

CDlgChartScriptEditor* CDlgChartScriptEditor::FromSession(session::Handle session) {
    const auto it = Editors().find(session);
    return it == Editors().end() ? nullptr : it->second;
}

bool CDlgChartScriptEditor::HasSession() const {
    // If the owner has closed or replaced its session, m_session still holds the old handle; the
    // comparison makes that count as no session.
    return m_session != session::kNoSession && m_owner.DebugSession() == m_session;
}

void CDlgChartScriptEditor::UpdateRunUI(CommandUi& ui, platform::ui::Menu::Item& item) {
    if (IsLocked()) {
        ui.Enable(false);
        return;
    }
    // One item serves both uses, so its text is rewritten whenever its state is asked for.
    item.text = HasSession() ? "&Continue\tF5" : "&Go\tF5";
    ui.Enable();
}

void CDlgChartScriptEditor::UpdateStopUI(CommandUi& ui) {
    ui.Enable(HasSession());
}

std::string CDlgChartScriptEditor::Text() const {
    return Edit() != nullptr ? Edit()->GetText() : std::string();
}

std::vector<int> CDlgChartScriptEditor::BreakpointLines() const {
    std::vector<int> lines;
    if (Edit() == nullptr) return lines;
    for (const int32_t line : Edit()->MarkedLines(dialogs::EditMark::kBreakpoint)) {
        lines.push_back(line + 1);
    }
    return lines;
}

void CDlgChartScriptEditor::RunStopped(int line) {
    dialogs::ScriptEditControl* edit = Edit();
    if (edit == nullptr) return;
    m_state = State::kBreak;
    if (line <= 0) {
        edit->SetBreakLine(-1);
        return;
    }
    const int32_t start = edit->LineIndex(line - 1);
    if (start >= 0) edit->SetSel({start, start});
    edit->SetBreakLine(line - 1);
}

void CDlgChartScriptEditor::Run() {
    if (IsLocked()) return;
    if (HasSession()) {
        Continue();
    } else {
        StartRun();
    }
}

void CDlgChartScriptEditor::StartRun() {
    CloseSession();
    if (!m_owner.OpenDebugSession(*this)) {
        Stop();
        return;
    }
    m_session = m_owner.DebugSession();
    // The map entry and the error handler are set before AttachEditor and Compile, so that errors
    // raised in those calls find this editor.
    Editors()[m_session] = this;
    if (session::Failed(session::SetErrorHandler(m_session, &OnEngineError))) {
        Stop();
        return;
    }
    m_state = State::kRunning;
    Controls().ResetContent(kIdOutput);
    session::Result result = session::AttachEditor(m_session, this);
    if (!session::Failed(result)) result = session::Compile(m_session);
    if (session::Failed(result)) {
        ShowError(result);
        Stop();
        return;
    }
    const session::Result compiled = result;
    switch (m_owner.DebugInitialize()) {
        case ScriptDebugOwner::kStopped:
            OnStopped();
            return;
        case ScriptDebugOwner::kCompleted:
        case ScriptDebugOwner::kNoSuchSub: {
            const ScriptDebugOwner::Result calculated = m_owner.DebugCalculate();
            if (calculated == ScriptDebugOwner::kStopped ||
                calculated == ScriptDebugOwner::kDataLoading) {
                AfterCalculate(calculated);
                return;
            }
            if (calculated == ScriptDebugOwner::kCompleted) {
                Stop();
                return;
            }
            // On this first pass any other result, such as kNoSuchSub for a missing Calculate, is
            // shown as an error. Later passes go through AfterCalculate, which ends the run
            // without a message box.
            ShowError(compiled);
            Stop();
            return;
        }
        default:
            ShowError(compiled);
            Stop();
            return;
    }
}

void CDlgChartScriptEditor::Continue() {
    m_state = State::kRunning;
    // Cleared before the engine goes on: a stop during the call can set a new mark through
    // RunStopped, and clearing afterwards would erase it.
    Edit()->SetBreakLine(-1);
    if (session::Continue(m_session) == session::kBreakMode) {
        RefreshWatches();
        return;
    }
    AfterCalculate(m_owner.DebugCalculate());
}

void CDlgChartScriptEditor::AfterCalculate(ScriptDebugOwner::Result result) {
    if (!HasSession()) return;
    switch (result) {
        case ScriptDebugOwner::kStopped:
            OnStopped();
            return;
        case ScriptDebugOwner::kDataLoading:
            m_state = State::kRunning;
            StartTimer();
            return;
        default:
            Stop();
            return;
    }
}

void CDlgChartScriptEditor::OnStopped() {
    m_state = State::kBreak;
    if (AtBreakpoint()) {
        RefreshWatches();
    } else {
        // The message comes back through Messages::OnCommand to Run, which continues because the
        // session is open.
        m_messages->PostMessage(platform::ui::kWmCommand, static_cast<uint32_t>(kCmdRun));
    }
}

bool CDlgChartScriptEditor::AtBreakpoint() const {
    const dialogs::ScriptEditControl* edit = Edit();
    if (edit == nullptr) return false;
    const int32_t line = edit->LineFromChar(edit->GetSel().min);
    return edit->HasMark(line, dialogs::EditMark::kBreakpoint);
}

void CDlgChartScriptEditor::Step() {
    // Without a session the step becomes a full Run, which goes on past stops that are not at
    // breakpoints.
    if (!HasSession()) {
        Run();
        return;
    }
    AfterStep(session::StepOver(m_session));
}

void CDlgChartScriptEditor::StepInto() {
    if (!HasSession()) {
        Run();
        return;
    }
    AfterStep(session::StepInto(m_session));
}

void CDlgChartScriptEditor::AfterStep(session::Result result) {
    if (result == session::kBreakMode) {
        m_state = State::kBreak;
        RefreshWatches();
        return;
    }
    Edit()->SetBreakLine(-1);
    // Calculate starts over here. A stop in it holds wherever it falls, as OnStopped's breakpoint
    // test is not made after a step.
    if (m_owner.DebugCalculate() == ScriptDebugOwner::kStopped) {
        m_state = State::kBreak;
        RefreshWatches();
        return;
    }
    Stop();
}

void CDlgChartScriptEditor::OnTimer() {
    // Killed first, so that a slow Calculate gathers no further ticks. AfterCalculate starts the
    // timer again if data is still loading.
    KillTimer();
    if (!HasSession()) {
        Stop();
        return;
    }
    AfterCalculate(m_owner.DebugCalculate());
}

void CDlgChartScriptEditor::StartTimer() {
    platform::ui::SetTimer(m_messages->GetHandle(), kDataTimer, kDataTimerMs);
}

void CDlgChartScriptEditor::KillTimer() {
    platform::ui::KillTimer(m_messages->GetHandle(), kDataTimer);
}

void CDlgChartScriptEditor::Stop() {
    KillTimer();
    // Read before CloseSession resets m_session. It keeps "Program Ended" to one line a run: a
    // second Stop, or the one OnOK makes on an idle editor, returns below.
    const bool open = HasSession();
    CloseSession();
    if (Edit() != nullptr) Edit()->SetBreakLine(-1);
    if (!open) return;
    m_state = State::kEnded;
    AddOutput(kProgramEnded);
}

void CDlgChartScriptEditor::CloseSession() {
    // The entry goes first, so an error raised during the close finds no editor. The owner's
    // session is closed even if it is not m_session.
    if (m_session != session::kNoSession) Editors().erase(m_session);
    if (m_owner.DebugSession() != session::kNoSession) m_owner.CloseDebugSession();
    m_session = session::kNoSession;
    // kEnded stays, so closing again after a finished run does not turn it back into kIdle.
    if (m_state != State::kEnded) m_state = State::kIdle;
}

void CDlgChartScriptEditor::RefreshWatches() {
    if (!HasSession() || !IsAttached()) return;
    const int32_t rows = Controls().GetCount(kIdWatch);
    for (int32_t row = 0; row < rows; ++row) {
        const std::string name = Controls().GetCellText(kIdWatch, row, 0);
        if (name.empty()) continue;
        // Zeroed for each row, so a buffer that Evaluate leaves untouched reads as empty text, not
        // as the previous row's.
        std::array<char, session::kEvaluationTextSize> text{};
        enable::Variant value;
        const session::Result result = session::Evaluate(m_session, name, text, value);
        std::string shown;
        if (session::Failed(result)) {
            shown = kUnknownWatch;
        } else if (value.Type() == enable::VarType::Double && IsNoValue(value.AsDouble())) {
            // The program's missing value, which scripts call INVALID.
            shown = kInvalidWatch;
        } else {
            shown = text.data();
        }
        Controls().SetCellText(kIdWatch, row, 1, shown);
    }
}

void CDlgChartScriptEditor::ShowError(session::Result result) const {
    const char* text = SystemTextOf(result);
    platform::ui::GetDialogService().MessageBox(nullptr,
                                                text != nullptr ? text : "Error running script",
                                                kErrorCaption, platform::ui::kMbIconExclamation);
}

std::int32_t CDlgChartScriptEditor::OnEngineError(const session::ErrorRecord& record) {
    CDlgChartScriptEditor* editor = FromSession(record.session);
    if (editor == nullptr || !editor->IsAttached()) return kErrorHandled;
    // Lines of the prelude (unit 0) are not the user's.
    if (record.unit > 0) editor->Edit()->SelectErrorLine(record.line - 1);
    // Prelude errors are listed too; just the line selection is left out for them.
    editor->AddOutput(std::string(record.message));
    return kErrorHandled;
}

void CDlgChartScriptEditor::OnOK() {
    // The run ends while the output list can still take its last line. If the base then fails to
    // collect the values and stays open, the run is over all the same.
    Stop();
    CDlgScriptEditor::OnOK();
}

void CDlgChartScriptEditor::OnCancel() {
    Stop();
    CDlgScriptEditor::OnCancel();
}
