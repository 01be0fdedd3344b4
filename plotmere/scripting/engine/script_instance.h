#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "enable/session/session.h"
#include "plotmere/scripting/engine/script_debug_result.h"
#include "plotmere/scripting/engine/script_engine.h"
#include "plotmere/scripting/engine/script_instance_host.h"

// The name every script session is opened under.
inline constexpr std::string_view kScriptEngineName = "QPM Scripting";

// The engine instance of one script host (a script study, or the runner of a script-column row)
// and the calls that open, load, run and close it. The handle is kNoSession until Open succeeds
// and again after Close; the host opens lazily on its next run after a reset, and closes on a
// reset, a change of text or data series, and destruction (this object's destruction closes too).
//
// Errors set the error flag, which stays until the next Load: a study's error callback keeps the
// message for ShowPendingError, so no message box opens in the middle of a run; a column row's
// turns the row's colours white on red and shows nothing. Every call belongs to the interface
// thread.
class ScriptInstance {
public:
    enum class Kind : std::uint8_t { Study, Column };

    ScriptInstance(Kind kind, ScriptInstanceHost& host,
                   ScriptEngine& engine = DefaultScriptEngine());
    ~ScriptInstance();
    ScriptInstance(const ScriptInstance&) = delete;
    ScriptInstance& operator=(const ScriptInstance&) = delete;

    // Opens the instance: the engine name, the option (1, 1), this object as its user value, the
    // program's type library when loaded, the host's function object, the prelude, the host
    // functions (a study only), the progress callback that never stops a run and the kind's error
    // callback. False, with no instance kept, when the engine refuses to open one. True at once
    // when already open.
    bool Open();

    // Loads the user's text: clears the error flag, adds and compiles it. On failure closes the
    // instance and sets the error flag. A column row then sets CURRENTBAR to -1 and INTERVAL to 0.
    bool Load(std::string_view text);

    // Adds the user's text without compiling it, for a debug session: the script editor attaches
    // itself and compiles (its own copy of the text in place of this one). Clears the error flag;
    // on failure closes the instance and sets the error flag.
    bool AddText(std::string_view text);

    // Runs a sub (Initialize, Calculate) to its end: the engine's result, negative when the sub
    // failed. A run asked for while one of this host's runs executes is refused with kBusy, as is
    // a run without an instance (kWrongState).
    enable::session::Result Run(std::string_view sub);

    // The sub and the script global a host runs and sets on every bar, found once for a run of
    // bars: the calls through them skip the search by name. A binding holds while the instance
    // stays open with its text; an empty or stale one fails as an unknown name does.
    enable::session::Binding BindSub(std::string_view sub);
    enable::session::Binding BindGlobal(std::string_view name);
    // Run and SetGlobal through a binding.
    enable::session::Result Run(const enable::session::Binding& sub);
    enable::session::Result SetGlobal(const enable::session::Binding& global, std::int32_t value);
    // Runs the sub on each bar from first to end - 1 with the global set to the bar, steps
    // around each run (Calculate with CURRENTBAR on the bars of a chart): the last run's result.
    enable::session::Result RunBars(const enable::session::Binding& sub,
                                    const enable::session::Binding& global, std::int32_t first,
                                    std::int32_t end, enable::session::BarSteps& steps);

    // Runs a sub under the debugger (the editor's debug runs).
    ScriptDebugResult DebugRun(std::string_view sub);

    // Sets a script global (CURRENTBAR, INTERVAL); the engine's result.
    enable::session::Result SetGlobal(std::string_view name, std::int32_t value);

    // Closes the instance when there is one; the handle is kNoSession after.
    void Close();

    // Tells the message of a study's script error when one is waiting, and forgets it. The box
    // is deferred (platform/ui/deferred_messages.h): the host calls this from calculations that
    // run inside series notices and under the series' lock, where a box's loop would deliver the
    // ticks and paints it holds up. A message told already for the same loaded text is not told
    // again: the script fails alike on every symbol change and tick.
    void ShowPendingError();

    bool IsOpen() const { return m_handle != enable::session::kNoSession; }
    enable::session::Handle Handle() const { return m_handle; }
    bool HasError() const { return m_error; }
    // The error ended a run at one of its bounds: the statements a run may
    // execute or the memory a script may hold. Such a script ends there on
    // any data.
    bool EndedAtLimit() const;
    Kind GetKind() const { return m_kind; }
    ScriptInstanceHost& Host() const { return m_host; }

private:
    static std::int32_t KeepRunning(enable::session::Handle, void*, std::string_view,
                                    std::uint64_t);
    static std::int32_t OnStudyError(const enable::session::ErrorRecord& record);
    static std::int32_t OnColumnError(const enable::session::ErrorRecord& record);

    Kind m_kind;
    ScriptInstanceHost& m_host;
    ScriptEngine& m_engine;
    enable::session::Handle m_handle = enable::session::kNoSession;
    bool m_error = false;
    std::int32_t m_errorNumber = 0;
    bool m_running = false;
    std::string m_pendingMessage;
    // The text of the last Load, and the error told last with the text it was told for.
    std::string m_loadedText;
    std::string m_toldMessage;
    std::string m_toldText;
};

// The host functions of App declarations, by name in any letter case: OldUpdate (true when the
// instance has a host; changes nothing) and OldGetField (the host's GetOrAddField; Nothing
// without a host). Every other name has none.
enable::HostFunction FindScriptHostFunction(std::string_view name);
