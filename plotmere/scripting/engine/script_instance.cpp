/*
 * Drives one script session through a ScriptEngine for a study or a column row. Open creates the
 * session and stores this object as its user value, the way back for the static callbacks and the
 * host functions, which are handed only a session or a running instance. Load or AddText then
 * supplies the user's text, and the run, bind and set calls work on the handle until Close. Script
 * errors come back through the error callbacks, which leave a flag and a number in the members for
 * the caller to read after the run.
 */
#include "plotmere/scripting/engine/script_instance.h"

#include <utility>

#include "enable/text/cp1252.h"
#include "enable/values/error_code.h"
#include "platform/ui/deferred_messages.h"
#include "platform/ui/dialog_service.h"
#include "plotmere/scripting/engine/script_type_library.h"
#include "plotmere/scripting/script_prelude.h"

namespace session = enable::session;

namespace {

constexpr platform::ui::COLORREF kErrorTextColor = 0xFFFFFF;
// A COLORREF keeps red in its lowest byte, so 255 is full red without green or blue.
constexpr platform::ui::COLORREF kErrorCellColor = 255;

// The instance of a host function's call: the user value its host set, or null.
ScriptInstance* InstanceOf(enable::Instance& running) {
    // The cast from void* holds because Open stores a ScriptInstance pointer and nothing else as
    // the user value.
    return static_cast<ScriptInstance*>(session::UserData(session::SessionOf(running)));
}

enable::Status OldUpdate(enable::Instance& running, std::span<enable::Variant>,
                         enable::Variant& result) {
    result = enable::Variant::Boolean(InstanceOf(running) != nullptr);
    return {};
}

enable::Status OldGetField(enable::Instance& running, std::span<enable::Variant> arguments,
                           enable::Variant& result) {
    ScriptInstance* instance = InstanceOf(running);
    // Without an instance the script gets Nothing and a normal status, so the call itself does not
    // fail.
    if (!instance) {
        result = enable::Variant::Nothing();
        return {};
    }
    result = enable::Variant::Object(
        instance->Host().GetOrAddField(std::string(arguments[0].AsString())));
    return {};
}

}  // namespace

enable::HostFunction FindScriptHostFunction(std::string_view name) {
    if (enable::EqualsNoCase(name, "OldUpdate")) return OldUpdate;
    if (enable::EqualsNoCase(name, "OldGetField")) return OldGetField;
    return {};
}

// Opens nothing. The host and the engine are kept by reference and must outlive this object, whose
// destructor may still call the engine.
ScriptInstance::ScriptInstance(Kind kind, ScriptInstanceHost& host, ScriptEngine& engine)
    : m_kind(kind), m_host(host), m_engine(engine) {}

ScriptInstance::~ScriptInstance() {
    Close();
}

bool ScriptInstance::Open() {
    if (IsOpen()) return true;
    // The handle stays local until the engine has accepted the session, so a refused Open leaves
    // m_handle at kNoSession and the next call tries again.
    session::Handle handle = session::kNoSession;
    if (session::Failed(m_engine.Open(kScriptEngineName, handle))) return false;
    m_handle = handle;
    m_engine.SetOption(handle, 1, 1);
    // Set ahead of the text and the callbacks: without the user value an error callback returns
    // with nothing recorded.
    m_engine.SetUserData(handle, this);
    // The library is looked up only here, so a session opened before it was loaded does without it
    // until it is closed and opened again.
    if (const enable::TypeLibrary* library = LoadedScriptTypeLibrary())
        m_engine.SetTypeLibrary(handle, library);
    m_engine.SetGlobalObject(handle, m_host.ScriptFunctionObject());
    // The prelude goes in now so that it precedes the user's text, which Load or AddText adds to
    // the same session.
    m_engine.AddSource(handle, ScriptPrelude());
    if (m_kind == Kind::Study) m_engine.SetHostFunctionResolver(handle, FindScriptHostFunction);
    m_engine.SetProgressCallback(handle, KeepRunning);
    m_engine.SetErrorHandler(handle, m_kind == Kind::Study ? OnStudyError : OnColumnError);
    return true;
}

bool ScriptInstance::Load(std::string_view text) {
    // Cleared before the engine sees the text, so that an error recorded while it is added or
    // compiled is not wiped out.
    m_error = false;
    m_errorNumber = 0;
    m_loadedText = text;
    // The conditions stop at the first failure: no session means no engine call, and text that was
    // not accepted is not compiled.
    if (!IsOpen() || session::Failed(m_engine.AddSource(m_handle, text)) ||
        session::Failed(m_engine.Compile(m_handle))) {
        Close();
        // Set here as well as in the callbacks, since a missing session reports no error of its
        // own.
        m_error = true;
        return false;
    }
    if (m_kind == Kind::Column) {
        m_engine.SetGlobal(m_handle, "CURRENTBAR", -1);
        m_engine.SetGlobal(m_handle, "INTERVAL", 0);
    }
    return true;
}

bool ScriptInstance::AddText(std::string_view text) {
    m_error = false;
    if (IsOpen() && !session::Failed(m_engine.AddSource(m_handle, text))) return true;
    Close();
    m_error = true;
    return false;
}

session::Result ScriptInstance::Run(std::string_view sub) {
    // Checked before the running flag, so a closed instance answers kWrongState even while an
    // earlier run unwinds.
    if (!IsOpen()) return session::kWrongState;
    // A host's runs never nest: not on this instance, nor on one opened while it unwinds.
    if (m_running) return session::kBusy;
    // One flag serves both Run overloads, RunBars and DebugRun, so each refuses while another
    // executes. Close and Open leave it alone, which is how it still guards a session opened
    // during the unwinding.
    m_running = true;
    const session::Result result = m_engine.RunSub(m_handle, sub);
    m_running = false;
    return result;
}

session::Binding ScriptInstance::BindSub(std::string_view sub) {
    session::Binding binding;
    // The engine's result is dropped: a name that was not found shows only when the binding is
    // used.
    if (IsOpen()) m_engine.BindSub(m_handle, sub, binding);
    return binding;
}

session::Binding ScriptInstance::BindGlobal(std::string_view name) {
    session::Binding binding;
    if (IsOpen()) m_engine.BindGlobal(m_handle, name, binding);
    return binding;
}

session::Result ScriptInstance::Run(const session::Binding& sub) {
    if (!IsOpen()) return session::kWrongState;
    if (m_running) return session::kBusy;
    m_running = true;
    const session::Result result = m_engine.RunBoundSub(m_handle, sub);
    m_running = false;
    return result;
}

session::Result ScriptInstance::RunBars(const session::Binding& sub, const session::Binding& global,
                                        std::int32_t first, std::int32_t end,
                                        session::BarSteps& steps) {
    if (!IsOpen()) return session::kWrongState;
    if (m_running) return session::kBusy;
    // Stays set over the whole range, so steps cannot start another run on this instance between
    // two bars. With first 3 and end 6 the sub runs on bars 3, 4 and 5.
    m_running = true;
    const session::Result result =
        m_engine.RunBoundSubOverBars(m_handle, sub, global, first, end, steps);
    m_running = false;
    return result;
}

session::Result ScriptInstance::SetGlobal(const session::Binding& global, std::int32_t value) {
    // The running flag is not asked, so a global can be set while a sub executes.
    if (!IsOpen()) return session::kWrongState;
    return m_engine.SetBoundGlobal(m_handle, global, value);
}

ScriptDebugResult ScriptInstance::DebugRun(std::string_view sub) {
    // Refusals pass through DebugResultOf too, so the caller handles one result type.
    if (!IsOpen()) return DebugResultOf(session::kWrongState);
    if (m_running) return DebugResultOf(session::kBusy);
    m_running = true;
    const session::Result result = m_engine.DebugSub(m_handle, sub);
    m_running = false;
    return DebugResultOf(result);
}

session::Result ScriptInstance::SetGlobal(std::string_view name, std::int32_t value) {
    if (!IsOpen()) return session::kWrongState;
    return m_engine.SetGlobal(m_handle, name, value);
}

// The progress callback never interrupts a run, so "User interrupt" is the
// statement bound's.
bool ScriptInstance::EndedAtLimit() const {
    const auto code = static_cast<enable::ErrorCode>(m_errorNumber);
    return m_error &&
           (code == enable::ErrorCode::UserInterrupt || code == enable::ErrorCode::OutOfMemory);
}

void ScriptInstance::Close() {
    if (!IsOpen()) return;
    // The member is reset before the engine's Close runs, so a call that comes back in here
    // meanwhile finds no session and cannot close it twice.
    m_engine.Close(std::exchange(m_handle, session::kNoSession));
}

void ScriptInstance::ShowPendingError() {
    if (m_pendingMessage.empty()) return;
    // Emptied even when the message is then dropped, because OnStudyError fills only an empty one.
    std::string message = std::exchange(m_pendingMessage, std::string());
    // The same text fails the same way on every symbol and tick: told once.
    if (message == m_toldMessage && m_loadedText == m_toldText) return;
    // Only the last message told is remembered: for one text, A, A, B, A shows A, B and A again.
    // The copy is taken before the move below empties the local string.
    m_toldMessage = message;
    m_toldText = m_loadedText;
    platform::ui::TellUserLater(std::move(message), "Plotmere",
                                platform::ui::kMbOk | platform::ui::kMbIconExclamation);
}

std::int32_t ScriptInstance::KeepRunning(session::Handle, void*, std::string_view, std::uint64_t) {
    return 0;
}

// The flag is set before anything can show a message: a recalculation that reaches the host
// while the message is up finds it and runs nothing.
std::int32_t ScriptInstance::OnStudyError(const session::ErrorRecord& record) {
    auto* instance = static_cast<ScriptInstance*>(session::UserData(record.session));
    if (!instance) return 1;
    instance->m_error = true;
    instance->m_errorNumber = record.number;
    // The first message since the last ShowPendingError is kept, while the number above is always
    // the latest error's.
    if (instance->m_pendingMessage.empty()) instance->m_pendingMessage = record.message;
    return 1;
}

std::int32_t ScriptInstance::OnColumnError(const session::ErrorRecord& record) {
    auto* instance = static_cast<ScriptInstance*>(session::UserData(record.session));
    if (!instance) return 1;
    instance->m_error = true;
    instance->m_errorNumber = record.number;
    // Goes to the host at once, during the run, whereas a study's message waits for
    // ShowPendingError.
    instance->m_host.SetErrorColors(kErrorTextColor, kErrorCellColor);
    return 1;
}
