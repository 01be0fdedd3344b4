/*
 * Carries out the session operations on the SessionState that a SessionCall finds from the handle
 * and keeps alive until the call ends. Sources, global object and resolver are gathered first;
 * Compile turns them into an Instance; the run operations then check its state, set its
 * breakpoints, run it and turn the outcome into a result code. Callbacks may call back into the
 * session, even to close it, so the closed flag is tested before calling out. Each compile that
 * makes a new instance raises the program number that bindings are matched against.
 */
#include "enable/session/session.h"

#include <algorithm>
#include <cstring>

#include "enable/runtime/instance.h"
#include "enable/session/code_cache.h"
#include "enable/session/session_table.h"

namespace enable::session {

namespace {

bool IsUsable(const SessionState& state) {
    return !state.closed;
}

// A closed session reports nothing, which is how no callback follows Close. The record holds a
// view of message, not a copy, so a handler that wants the text later must copy it.
void ReportError(SessionState& state, std::string_view message, std::int32_t number,
                 const SourcePosition& position) {
    if (!IsUsable(state) || !state.errorHandler) return;
    const ErrorRecord record{state.handle,  message,       number,
                             position.unit, position.line, position.column};
    state.errorHandler(record);
}

// The user's text is the last unit: with a prelude and one text there are two units, and this
// gives 1.
int UserUnit(const SessionState& state) {
    return static_cast<int>(state.units.size()) - 1;
}

// The instance's breakpoints: the editor's for a debug call, none for a plain run.
void PrepareBreakpoints(SessionState& state, bool debugging) {
    Instance& instance = *state.instance;
    // The flag lets plain runs in a row skip the clearing. A debug call clears and sets again, so
    // lines the editor has dropped don't linger.
    if (state.breakpointsOn) {
        instance.ClearBreakpoints();
        state.breakpointsOn = false;
    }
    if (!debugging || !state.editor) return;
    for (const int line : state.editor->BreakpointLines()) {
        instance.SetBreakpoint(UserUnit(state), line, true);
        state.breakpointsOn = true;
    }
}

// The result of a run, continue or step, with the error handler and the editor told.
Result Conclude(SessionState& state, const RunResult& result) {
    switch (result.outcome) {
        case RunOutcome::Completed:
            return kOk;
        case RunOutcome::NoSuchProcedure:
            return kNoSuchSub;
        case RunOutcome::Busy:
            return kBusy;
        case RunOutcome::Stopped:
            if (IsUsable(state) && state.editor)
                state.editor->RunStopped(
                    result.position.unit == UserUnit(state) ? result.position.line : 0);
            return kBreakMode;
        case RunOutcome::Failed:
            ReportError(state, result.error.description, result.error.number,
                        result.error.position);
            return kRunFailed;
    }
    return kRunFailed;
}

void InstallProgress(SessionState& state) {
    if (!state.instance) return;
    if (!state.progress) {
        state.instance->SetProgress(0, nullptr);
        return;
    }
    SessionState* owner = &state;
    state.instance->SetProgress(kProgressInterval, [owner](std::uint64_t executed) {
        // True lets the run go on. With the session closed the callback is skipped, and ending the
        // run is left to the cancel request made by Close.
        if (!IsUsable(*owner) || !owner->progress) return true;
        return owner->progress(owner->handle, owner->userData, owner->running, executed) == 0;
    });
}

// An idle instance with the breakpoints the run wants.
Result Ready(SessionState& state, bool debugging) {
    if (!state.instance) return kWrongState;
    if (state.instance->State() != RunState::Idle) return kBusy;
    // Comes after the idle check, so that a call made from inside a run can't change that run's
    // breakpoints.
    PrepareBreakpoints(state, debugging);
    return kOk;
}

Result Begin(SessionState& state, std::string_view procedure, bool debugging) {
    if (const Result ready = Ready(state, debugging); ready != kOk) return ready;
    state.running = std::string(procedure);
    // Marks running as set by name, so the next bound run copies its own procedure's name whatever
    // its index.
    state.runningBound = -1;
    return kOk;
}

}  // namespace

Result InitializeEngine() {
    SessionTable::Get();
    // Called for its side effect: the first use constructs the static cache. The counts are
    // dropped.
    CodeCacheStatistics();
    return kOk;
}

Result Open(std::string_view engineName, Handle& session) {
    session = kNoSession;
    if (engineName.empty()) return kInvalidArgument;
    session = SessionTable::Get().Add(std::make_unique<SessionState>());
    return kOk;
}

Result SetOption(Handle session, std::int32_t, std::int32_t) {
    const SessionCall call(session);
    return call ? kOk : kInvalidHandle;
}

Result SetUserData(Handle session, void* userData) {
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    call->userData = userData;
    return kOk;
}

void* UserData(Handle session) {
    const SessionCall call(session);
    return call ? call->userData : nullptr;
}

Result SetTypeLibrary(Handle session, const TypeLibrary* library) {
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    call->typeLibrary = library;
    return kOk;
}

const TypeLibrary* TypeLibraryOf(Handle session) {
    const SessionCall call(session);
    return call ? call->typeLibrary : nullptr;
}

Result SetGlobalObject(Handle session, ObjectRef object) {
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    if (call->compiled) return kWrongState;
    call->globalObject = std::move(object);
    return kOk;
}

Result AddSource(Handle session, std::string_view text) {
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    if (call->compiled) return kWrongState;
    call->units.emplace_back(text);
    return kOk;
}

Result SetHostFunctionResolver(Handle session, HostFunctionResolver resolver) {
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    if (call->compiled) return kWrongState;
    call->resolver = resolver;
    return kOk;
}

Result SetProgressCallback(Handle session, ProgressCallback callback) {
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    call->progress = callback;
    // An instance already compiled gets the callback at once; without one this does nothing, and
    // Compile installs it later.
    InstallProgress(*call);
    return kOk;
}

Result SetErrorHandler(Handle session, ErrorHandler handler) {
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    call->errorHandler = handler;
    return kOk;
}

Result Compile(Handle session) {
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    SessionState& state = *call;
    if (state.units.empty()) return kWrongState;
    // A copy, so that a failed compile leaves state.units matching the instance that is kept.
    std::vector<std::string> texts = state.units;
    if (state.editor) texts.back() = state.editor->Text();
    // Tested before the busy check, so compiling unchanged texts gives kOk even in break mode, and
    // the bindings stay good.
    if (state.compiled && texts == state.units) return kOk;
    if (state.instance && state.instance->State() != RunState::Idle) return kBusy;
    const ClassInfo* globalClass = state.globalObject ? &state.globalObject->Class() : nullptr;
    std::shared_ptr<const CompileResult> compiled =
        CompileShared(texts, globalClass, state.resolver);
    if (!compiled->Succeeded()) {
        const Diagnostic& first = compiled->diagnostics.front();
        // The local shared pointer keeps the message alive while the handler runs, even if the
        // handler drops the code cache.
        ReportError(state, first.message, 0, first.position);
        return kCompileFailed;
    }
    state.units = std::move(texts);
    state.compiled = std::move(compiled);
    state.instance = std::make_unique<Instance>(state.compiled->program, state.globalObject);
    // Makes earlier bindings stale: one taken under program 1 fails Holds once this is 2.
    ++state.program;
    // Indexes belong to one program, so the same index may now mean another procedure and the name
    // must be copied again.
    state.runningBound = -1;
    state.instance->SetUserData(&state);
    state.breakpointsOn = false;
    InstallProgress(state);
    return kOk;
}

Result SetGlobal(Handle session, std::string_view name, std::int32_t value) {
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    if (!call->instance) return kWrongState;
    const Status status = call->instance->SetGlobal(name, Variant::Long(value));
    if (status.Ok()) return kOk;
    return status.Code() == ErrorCode::SubOrFunctionNotDefined ? kUnknownName : kRunFailed;
}

namespace {

// A plain run's end: a Stop statement ends it where it stands, as no one debugs it.
Result ConcludePlain(SessionState& state, const RunResult& result) {
    if (result.outcome != RunOutcome::Stopped) return Conclude(state, result);
    // Without this the instance would stay stopped and the next run would get kBusy.
    state.instance->Reset();
    return kBreakMode;
}

// The bound calls use the binding's index without a range check, so this test must pass first.
bool Holds(const SessionState& state, const Binding& binding) {
    return state.instance && binding.program == state.program;
}

}  // namespace

Result RunSub(Handle session, std::string_view name) {
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    SessionState& state = *call;
    if (const Result ready = Begin(state, name, false); ready != kOk) return ready;
    return ConcludePlain(state, state.instance->Run(name));
}

Result BindSub(Handle session, std::string_view name, Binding& sub) {
    sub = {};
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    if (!call->instance) return kWrongState;
    const int index = call->instance->GetProgram().FindProcedure(name);
    if (index < 0) return kNoSuchSub;
    sub = {call->program, index};
    return kOk;
}

Result BindGlobal(Handle session, std::string_view name, Binding& global) {
    global = {};
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    if (!call->instance) return kWrongState;
    const NameBinding* binding = call->instance->GetProgram().FindModuleName(name, -1);
    // A name of another kind is refused, since SetBound would take its slot for a variable's.
    if (!binding || binding->kind != NameBinding::Kind::Global) return kUnknownName;
    global = {call->program, binding->slot};
    return kOk;
}

namespace {

// A host runs the same bound procedure bar after bar: its name is copied for the progress
// callback only when another run came between.
Result RunBound(SessionState& state, const Binding& sub) {
    if (!Holds(state, sub)) return kNoSuchSub;
    if (const Result ready = Ready(state, false); ready != kOk) return ready;
    // For index 4 the first run copies the name and stores 4; later runs skip the copy until
    // RunSub, DebugSub or another binding changes runningBound.
    if (state.runningBound != sub.index) {
        state.running = state.instance->GetProgram().procedures[sub.index].name;
        state.runningBound = sub.index;
    }
    return ConcludePlain(state, state.instance->RunProcedure(sub.index));
}

Result SetBound(SessionState& state, const Binding& global, std::int32_t value) {
    if (!Holds(state, global)) return kUnknownName;
    // Tried first as the direct way; when it answers false, the value goes through SetGlobalSlot,
    // which may answer with an error.
    if (state.instance->SetLongInPlace(global.index, value)) return kOk;
    const Status status = state.instance->SetGlobalSlot(global.index, Variant::Long(value));
    return status.Ok() ? kOk : kRunFailed;
}

}  // namespace

Result RunBoundSub(Handle session, const Binding& sub) {
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    return RunBound(*call, sub);
}

Result SetBoundGlobal(Handle session, const Binding& global, std::int32_t value) {
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    return SetBound(*call, global, value);
}

Result RunBoundSubOverBars(Handle session, const Binding& sub, const Binding& global,
                           std::int32_t first, std::int32_t end, BarSteps& steps) {
    // Held for every bar: a session closed meanwhile stays alive until the last run unwinds.
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    SessionState& state = *call;
    // With first 5 and end 8 the bars are 5, 6 and 7; when first is not below end nothing runs and
    // the result is kOk.
    for (std::int32_t bar = first; bar < end; ++bar) {
        steps.Prepare(bar);
        // Prepare may have closed the session, and the handle isn't looked up again inside the
        // loop, so the flag is tested here.
        if (state.closed) return kInvalidHandle;
        SetBound(state, global, bar);
        // Failed tests for a negative code, so the positive kBreakMode lets the loop go on.
        // ConcludePlain has reset the instance by then, and the next bar finds it idle.
        if (const Result result = RunBound(state, sub); Failed(result)) return result;
        if (!steps.GoesOn(bar)) break;
    }
    return kOk;
}

Result DebugSub(Handle session, std::string_view name) {
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    SessionState& state = *call;
    if (const Result ready = Begin(state, name, true); ready != kOk) return ready;
    // Not ConcludePlain, whose reset would drop the frames that Continue, the steps and Evaluate
    // need.
    return Conclude(state, state.instance->Run(name));
}

namespace {

// The shared body of Continue and the steps: resume is called only on a stopped instance. The
// breakpoints are read from the editor again each time, so one added during the stop holds for the
// rest of the run.
template <class Resume>
Result ResumeStopped(Handle session, Resume resume) {
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    SessionState& state = *call;
    if (!state.instance || state.instance->State() != RunState::Stopped) return kWrongState;
    PrepareBreakpoints(state, true);
    return Conclude(state, resume(*state.instance));
}

}  // namespace

Result Continue(Handle session) {
    return ResumeStopped(session, [](Instance& instance) { return instance.Continue(); });
}

Result StepOver(Handle session) {
    return ResumeStopped(session, [](Instance& instance) { return instance.StepOver(); });
}

Result StepInto(Handle session) {
    return ResumeStopped(session, [](Instance& instance) { return instance.StepInto(); });
}

Result Evaluate(Handle session, std::string_view expression,
                std::span<char, kEvaluationTextSize> text, Variant& value) {
    text[0] = '\0';
    value = Variant();
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    if (!call->instance) return kWrongState;
    if (call->instance->State() == RunState::Running) return kBusy;
    Evaluation evaluation = call->instance->Evaluate(expression);
    // One byte is kept for the NUL: a text of 300 bytes is cut to 255, and the NUL goes at index
    // 255.
    const std::size_t length = std::min(evaluation.text.size(), text.size() - 1);
    std::memcpy(text.data(), evaluation.text.data(), length);
    text[length] = '\0';
    // Tested after the copy, because on failure the text carries the error message.
    if (!evaluation.ok) return kRunFailed;
    value = std::move(evaluation.value);
    return kOk;
}

Result AttachEditor(Handle session, Editor* editor) {
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    call->editor = editor;
    return kOk;
}

Result Close(Handle session) {
    const SessionCall call(session);
    if (!call) return kInvalidHandle;
    // Freed by the outermost call when it ends: this one, or a run this was asked from.
    call->closed = true;
    // Asks a run in progress to end, so that the call it was started from can unwind and the state
    // be freed.
    if (call->instance) call->instance->RequestCancel();
    return kOk;
}

Handle SessionOf(const Instance& instance) {
    // The cast relies on Compile having stored the state as the instance's user value; nothing
    // else may be stored there.
    const auto* state = static_cast<const SessionState*>(instance.UserData());
    return state ? state->handle : kNoSession;
}

}  // namespace enable::session
