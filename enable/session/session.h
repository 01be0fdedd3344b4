#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "enable/compiler/program.h"
#include "enable/values/object_ref.h"
#include "enable/values/variant.h"

namespace enable {

class Instance;
class TypeLibrary;

// The engine as a program drives it: sessions, each a script of source units compiled together
// (the prelude first, then the user's text) and one running copy of it, reached through a handle.
// Every operation answers a result code: negative is a failure, the rest success. A handle that
// was never opened or is already closed fails every operation with kInvalidHandle.
//
// Compiled code is shared: a process compiles each distinct set of texts (for one global-object
// class and one host-function resolver) once and every session of it runs that code, keeping only
// its own state (module variables, the run in progress). A session belongs to one thread at a
// time; sessions on different threads are independent.
namespace session {

using Result = std::int32_t;
using Handle = std::uint32_t;
inline constexpr Handle kNoSession = 0;

inline constexpr Result kOk = 0;
// The run stopped in break mode (a breakpoint, a step, a Stop statement); its frames are kept
// for Continue and the steps. A plain run never stays there (see RunSub).
inline constexpr Result kBreakMode = 0x00040202;
// No procedure of that name (Win32 error 127 as an HRESULT).
inline constexpr Result kNoSuchSub = static_cast<Result>(0x8007007F);
// The run ended in a runtime error (Win32 error 1627 as an HRESULT).
inline constexpr Result kRunFailed = static_cast<Result>(0x8007065B);
// The texts don't compile; the error handler was told the first fault.
inline constexpr Result kCompileFailed = static_cast<Result>(0x80004005);
inline constexpr Result kInvalidHandle = static_cast<Result>(0x80070006);
inline constexpr Result kInvalidArgument = static_cast<Result>(0x80070057);
// A run is executing or stopped in break mode (Win32 error 170 as an HRESULT).
inline constexpr Result kBusy = static_cast<Result>(0x800700AA);
// The operation doesn't fit the session's state: a run before compiling, a source or global
// object after it, a step outside break mode.
inline constexpr Result kWrongState = static_cast<Result>(0x8000FFFF);
// No module variable of that name.
inline constexpr Result kUnknownName = static_cast<Result>(0x80020006);

inline bool Failed(Result result) {
    return result < 0;
}

// What the error handler is told of a fault: the session, the message and the family's error
// number (0 for a compile error), and where it stands: the unit (the order the sources were added
// in, the prelude 0) and the 1-based line and column within that unit's own text.
struct ErrorRecord {
    Handle session = kNoSession;
    std::string_view message;
    std::int32_t number = 0;
    int unit = 0;
    int line = 1;
    int column = 1;
};

// Told the first fault of a compile that fails and the runtime error a run ends in; a missing
// procedure is no fault. Its answer is not used. It may call any operation, Close too.
using ErrorHandler = std::int32_t (*)(const ErrorRecord& record);

// Called every kProgressInterval statements of a run (never of an evaluation) with the session,
// its user value, the procedure the run started with and the statements this call has executed. A
// non-zero answer ends the run with error 18 "User interrupt occurred", which the error handler
// is told.
using ProgressCallback = std::int32_t (*)(Handle session, void* userData,
                                          std::string_view procedure, std::uint64_t executed);
inline constexpr std::uint64_t kProgressInterval = 100'000;

// Finds the function of a "Declare ... App" declaration by its name (any letter case); an empty
// function for a name it doesn't know, which makes the declaration a compile error. It must
// answer alike for a name every time, and the functions it gives are shared by every session of
// the code compiled with it: they find their session through SessionOf(instance).
using HostFunctionResolver = HostFunction (*)(std::string_view name);

// An editor showing the user's text (the last source added) while it is debugged. Not owned.
class Editor {
public:
    virtual ~Editor() = default;
    // The user's text as the editor holds it; CompileSession compiles it in place of the last
    // source added.
    virtual std::string Text() const = 0;
    // The 1-based lines of the user's text that hold a breakpoint.
    virtual std::vector<int> BreakpointLines() const = 0;
    // A debug run stopped in break mode before the statement on this 1-based line of the user's
    // text; 0 when it stands in another unit.
    virtual void RunStopped(int line) = 0;
};

// The evaluation buffer's size: the text, cut to fit, ends with a NUL.
inline constexpr std::size_t kEvaluationTextSize = 256;

// Prepares the engine's shared state at start-up; the first session would otherwise. kOk.
Result InitializeEngine();

// Opens a session and writes its handle; the handle is kNoSession on failure. The engine name is
// the host's name for its scripting, any text but an empty one (kInvalidArgument).
Result Open(std::string_view engineName, Handle& session);

// An option of the engine the program sets on every session; no option changes anything here.
Result SetOption(Handle session, std::int32_t option, std::int32_t value);

// The session's user value, for callbacks and host functions to find their host; null until set
// and for an invalid or closed handle.
Result SetUserData(Handle session, void* userData);
void* UserData(Handle session);

// Keeps the program's type library with the session (not owned; may be null).
Result SetTypeLibrary(Handle session, const TypeLibrary* library);
const TypeLibrary* TypeLibraryOf(Handle session);

// The object whose methods and properties the script calls without a qualifier; its class is
// compiled in, so it is set before CompileSession (kWrongState after).
Result SetGlobalObject(Handle session, ObjectRef object);

// Adds a source unit (copied); the prelude first, then the user's text. kWrongState once compiled.
Result AddSource(Handle session, std::string_view text);

// The resolver of App declarations, set before compiling. Without one every App declaration
// compiles, and calling it is error 453 "Specified DLL function not found".
Result SetHostFunctionResolver(Handle session, HostFunctionResolver resolver);
Result SetProgressCallback(Handle session, ProgressCallback callback);
Result SetErrorHandler(Handle session, ErrorHandler handler);

// Compiles the sources added and makes the session's running copy: kCompileFailed after telling
// the error handler, kWrongState without a source. With an editor attached its text replaces the
// last source first. Compiling the same texts again keeps the running copy and its state; other
// texts start a new one (kBusy while a run executes or is stopped). A failed compile keeps what
// an earlier one made.
Result Compile(Handle session);

// Sets a module variable (any letter case, the user's text first), converted to its type.
// kUnknownName for no such variable, kWrongState before compiling, kRunFailed when the value
// doesn't convert.
Result SetGlobal(Handle session, std::string_view name, std::int32_t value);

// Runs a procedure that takes no arguments to its end, ignoring breakpoints: kOk, kNoSuchSub
// (the error handler is not told), kRunFailed (it is), kBusy during another run. A Stop
// statement ends the run there (its frames dropped) with kBreakMode.
Result RunSub(Handle session, std::string_view name);

// A procedure or a module variable found by name once, for a host that runs or sets it on and on
// (Calculate and CURRENTBAR on every bar of a chart): the bound calls below skip the search by
// name. A binding holds until the session compiles other texts; a stale one, or one that found
// nothing, fails as an unknown name does.
struct Binding {
    std::uint32_t program = 0;  // the session's compile it belongs to; 0 for none
    std::int32_t index = -1;
};

// Finds the procedure (the module variable) of that name as RunSub (SetGlobal) would: kNoSuchSub
// (kUnknownName) when there is none, kWrongState before compiling; the binding is emptied first.
Result BindSub(Handle session, std::string_view name, Binding& sub);
Result BindGlobal(Handle session, std::string_view name, Binding& global);

// RunSub and SetGlobal through a binding.
Result RunBoundSub(Handle session, const Binding& sub);
Result SetBoundGlobal(Handle session, const Binding& global, std::int32_t value);

// What a host does around each bar's run in RunBoundSubOverBars.
class BarSteps {
public:
    // Readies the host for the run of the bar.
    virtual void Prepare(std::int32_t bar) = 0;
    // After the bar's run gave kOk: whether the runs go on to the next bar.
    virtual bool GoesOn(std::int32_t bar) = 0;

protected:
    ~BarSteps() = default;
};

// A host's runs of a bar after another (Calculate with CURRENTBAR on each bar of a chart) as one
// call into the session, which is found once for all of them. For each bar from first to end - 1:
// steps.Prepare(bar), SetBoundGlobal(global, bar), then RunBoundSub(sub) whatever the setting
// gave. Ends after a run that fails, with its result (a run that a Stop statement ended,
// kBreakMode, goes on to the next bar); kOk after the last bar or when GoesOn answers false;
// kInvalidHandle once the session is closed (by a step or a run).
Result RunBoundSubOverBars(Handle session, const Binding& sub, const Binding& global,
                           std::int32_t first, std::int32_t end, BarSteps& steps);

// Runs a procedure under the debugger: the attached editor's breakpoints hold, and the run may
// stop in break mode (kBreakMode, the editor told where). Otherwise as RunSub.
Result DebugSub(Handle session, std::string_view name);

// From break mode: on to the end or the next stop; one statement, over calls; one statement,
// into calls. Results as DebugSub; kWrongState outside break mode.
Result Continue(Handle session);
Result StepOver(Handle session);
Result StepInto(Handle session);

// Evaluates an expression where the run is stopped (its locals first), or at module level; no
// breakpoint stops it and it has its own budget of 1,000,000 statements. The value and its text
// (numbers with up to 15 digits), or kRunFailed with the error message as the text.
Result Evaluate(Handle session, std::string_view expression,
                std::span<char, kEvaluationTextSize> text, Variant& value);

// Attaches an editor (null detaches); it must stay alive until detached or the session closes.
Result AttachEditor(Handle session, Editor* editor);

// Closes the session; the caller then forgets the handle. Break mode frames are freed. Asked from
// inside a call into the session (a callback or a host function during a run), the run is
// cancelled, the handle is invalid at once and no further callback comes, and the session is
// freed when that call has unwound.
Result Close(Handle session);

// The session whose running copy this is (host functions are called on one); only for instances
// a session made.
Handle SessionOf(const Instance& instance);

// What the shared code cache has done since the process started: texts parsed and sets of texts
// compiled (each a miss of its cache).
struct CodeCacheCounts {
    std::uint64_t parses = 0;
    std::uint64_t compiles = 0;
};
CodeCacheCounts CodeCacheStatistics();
// Forgets every cached parse and program (sessions keep the code they run).
void DropCodeCache();

}  // namespace session
}  // namespace enable
