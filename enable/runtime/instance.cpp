/*
 * Runs a compiled program for a host, one run at a time, and lets a debugger step, inspect and
 * reset it. An entry call pushes a frame and reaches Start, which sets step mode, budget and
 * state, lets Execute work on the frames and has Finish turn the outcome into a result. A stopped
 * run keeps its frames, which the step calls resume, CallStack reads and Evaluate builds on, until
 * the run ends or Reset drops them. The statement limit, the memory account's alarm and progress
 * calls share the counters m_budget and m_budgetRest.
 */
#include "enable/runtime/instance.h"

#include <algorithm>

#include "enable/automation/face.h"
#include "enable/compiler/compiler.h"
#include "enable/runtime/value_text.h"
#include "enable/values/coercion.h"

namespace enable {

namespace {

// What an evaluation may execute: enough for a watch that calls a small function, never a hang.
constexpr std::uint64_t kEvaluationBudget = 1'000'000;

}  // namespace

Instance::Instance(std::shared_ptr<const Program> program, ObjectRef globalObject,
                   RuntimeHost& host)
    : m_program(std::move(program)),
      m_global(std::move(globalObject)),
      m_builtins(host),
      m_memory(std::make_shared<MemoryAccount>(m_limits.memoryBytes)) {
    // The account keeps pointers to both counters, so this object must stay in place until the
    // destructor takes them back.
    m_memory->SetAlarm(&m_budget, &m_budgetRest);
    // The class is compared by address: the global object counts only if it has the very ClassInfo
    // the program names.
    m_globalValid = m_global && m_program->globalClass == &m_global->Class();
    m_errRef = MakeObject<ErrObject>();
    m_err = AutomationCast<ErrObject>(m_errRef);
    m_globals.reserve(m_program->globals.size());
    for (const GlobalSlot& slot : m_program->globals) m_globals.push_back(slot.initial);
    // Gives each procedure its own stretch of one flat array: procedures with 2, 0 and 3 member
    // names start at 0, 2 and 2, and 5 sites are made.
    std::size_t sites = 0;
    m_firstMemberSite.reserve(m_program->procedures.size());
    for (const CompiledProcedure& procedure : m_program->procedures) {
        m_firstMemberSite.push_back(sites);
        sites += procedure.memberNames.size();
    }
    m_memberSites.resize(sites);
    m_breakAt.assign(m_program->statements.size(), 0);
}

Instance::~Instance() {
    while (!m_frames.empty()) PopFrame();
    // Storage the script made may outlive it, and still credits the account when freed.
    m_memory->SetAlarm(nullptr, nullptr);
}

// The memory limit is passed on at once, while the statement budget is split anew only at the next
// start or resume.
void Instance::SetLimits(const RuntimeLimits& limits) {
    m_limits = limits;
    m_memory->SetLimit(limits.memoryBytes);
}

[[gnu::always_inline]] inline void Instance::StartBudget() {
    const std::uint64_t total = m_limits.statementBudget;
    // With a progress interval the budget is handed out in slices: a limit of 1000 and an interval
    // of 300 give 300 now and leave 700 for NextBudgetStep. Without one, the whole limit is the
    // first slice.
    m_budget = m_progressInterval != 0 ? std::min(total, m_progressInterval) : total;
    m_budgetRest = total - m_budget;
    m_memory->TakeExceeded();
    m_memory->TakeWorkOwed();
}

[[gnu::always_inline]] inline RunResult Instance::Finish(Outcome outcome) {
    m_retired.clear();
    if (outcome == Outcome::Returned) {
        m_state = RunState::Idle;
        m_returned = Variant();
        return RunResult();
    }
    return FinishStopped(outcome);
}

RunResult Instance::FinishStopped(Outcome outcome) {
    RunResult result;
    switch (outcome) {
        case Outcome::Returned:
            break;
        case Outcome::Stopped:
            m_state = RunState::Stopped;
            result.outcome = RunOutcome::Stopped;
            result.position = PositionOf(m_frames.back());
            break;
        case Outcome::Failed:
            m_state = RunState::Idle;
            result.outcome = RunOutcome::Failed;
            result.error = std::move(m_failure);
            m_failure = {};
            break;
    }
    return result;
}

// Inlined into a host's run of its Sub on every bar.
[[gnu::always_inline]] inline RunResult Instance::Start(Step step) {
    m_step = step;
    m_stepDepth = m_frames.size();
    m_debugging = m_step != Step::None || !m_breakpoints.empty();
    if (!m_debugging) m_resumeSkip = false;
    StartBudget();
    // A cancel asked for before this point is forgotten.
    m_cancel.store(false, std::memory_order_relaxed);
    m_state = RunState::Running;
    const ChargeScope charged(m_memory);
    return Finish(Execute(0));
}

RunResult Instance::Run(std::string_view name) {
    // A stopped run is refused as well: it must end or be Reset first.
    if (m_state != RunState::Idle) return {RunOutcome::Busy, {}, {}};
    return RunProcedure(m_program->FindProcedure(name));
}

RunResult Instance::RunProcedure(int index) {
    if (m_state != RunState::Idle) return {RunOutcome::Busy, {}, {}};
    if (index < 0 || static_cast<std::size_t>(index) >= m_program->procedures.size())
        return {RunOutcome::NoSuchProcedure, {}, {}};
    const CompiledProcedure& procedure = m_program->procedures[index];
    m_sp = 0;
    // A host's Sub of every bar takes nothing: its frame is made without a list of arguments.
    if (procedure.parameters.empty()) {
        if (const ErrorCode e = PushEntryFrame(index, procedure); e != ErrorCode::None)
            return FailedEntry(procedure, e);
        return Start(Step::None);
    }
    // This call has no arguments to pass, so a required parameter fails here, before a frame
    // exists, and the state stays idle.
    for (const ParameterSpec& parameter : procedure.parameters) {
        if (!parameter.optional) {
            RunResult result{RunOutcome::Failed, {}, {}};
            result.error.number = static_cast<std::int32_t>(ErrorCode::ArgumentNotOptional);
            result.error.description = std::string(ErrorMessage(ErrorCode::ArgumentNotOptional));
            result.error.position = procedure.position;
            return result;
        }
    }
    std::vector<Variant> missing(procedure.parameters.size(), Variant::Missing());
    if (const ErrorCode e = PushFrame(index, procedure, missing.data(), missing.size());
        e != ErrorCode::None) {
        return FailedEntry(procedure, e);
    }
    return Resume(Step::None);
}

// No statement has run yet, so the error points at the procedure itself.
RunResult Instance::FailedEntry(const CompiledProcedure& procedure, ErrorCode error) {
    const Status status(error);
    RunResult result{RunOutcome::Failed, {}, {}};
    result.error = {status.Number(), std::string(status.Text()), {}, procedure.position};
    return result;
}

RunResult Instance::Continue() {
    return Resume(Step::None);
}

RunResult Instance::StepInto() {
    return Resume(Step::Into);
}

RunResult Instance::StepOver() {
    return Resume(Step::Over);
}

RunResult Instance::StepOut() {
    return Resume(Step::Out);
}

RunResult Instance::Resume(Step step) {
    if (m_state == RunState::Running) return {RunOutcome::Busy, {}, {}};
    // Without frames there is nothing to resume, so a step or Continue then answers Busy too.
    if (m_frames.empty()) return {RunOutcome::Busy, {}, {}};
    return Start(step);
}

void Instance::SetProgress(std::uint64_t interval,
                           std::function<bool(std::uint64_t executed)> progress) {
    m_progressInterval = progress ? interval : 0;
    m_progress = m_progressInterval != 0 ? std::move(progress) : nullptr;
}

// Refills m_budget from m_budgetRest or says why the run must end. Memory is tested first, so that
// running out of it is not reported as a statement limit. With a limit of 1000, an interval of 300
// and no work owed, progress hears 300, 600 and 900, the last slice is 100 and the call after it
// fails.
Status Instance::NextBudgetStep() {
    if (m_memory->TakeExceeded())
        return Status(ErrorCode::OutOfMemory, "The script ran past its memory limit");
    // Work on data past the countdown is owed to the rest of the budget.
    const std::uint64_t owed = m_memory->TakeWorkOwed();
    if (m_budgetRest <= owed)
        return Status(ErrorCode::UserInterrupt, "The script ran past its statement limit");
    m_budgetRest -= owed;
    if (m_progress && !m_progress(m_limits.statementBudget - m_budgetRest))
        return Status(ErrorCode::UserInterrupt);
    m_budget = std::min(m_budgetRest, m_progressInterval);
    m_budgetRest -= m_budget;
    return {};
}

void Instance::Reset() {
    // A running program still uses its frames, so only a stopped one is torn down.
    if (m_state != RunState::Stopped) return;
    while (!m_frames.empty()) PopFrame();
    m_sp = 0;
    m_state = RunState::Idle;
}

void Instance::SetBreakpoint(int unit, int line, bool on) {
    if (on) {
        m_breakpoints.emplace(unit, line);
    } else {
        m_breakpoints.erase({unit, line});
    }
    UpdateBreakpoints();
}

void Instance::ClearBreakpoints() {
    m_breakpoints.clear();
    UpdateBreakpoints();
}

// Recomputes one flag per statement from the breakpoint set, so that a statement's flag can be
// looked up by index. With two statements on a line only the first gets the flag, so the line
// counts once. A breakpoint on a line where no statement starts sets no flag.
void Instance::UpdateBreakpoints() {
    const std::vector<StatementInfo>& statements = m_program->statements;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const StatementInfo& s = statements[i];
        m_breakAt[i] =
            s.firstOnLine && m_breakpoints.contains({s.position.unit, s.position.line}) ? 1 : 0;
    }
}

SourcePosition Instance::PositionOf(const Frame& frame) const {
    // A frame that has not reached a statement yet reports its procedure's position.
    if (frame.statementPc != kNoStatement) {
        const std::int32_t statement = frame.procedure->statementAt[frame.statementPc];
        return m_program->statements[static_cast<std::size_t>(statement)].position;
    }
    return frame.procedure->position;
}

std::vector<StackEntry> Instance::CallStack() const {
    std::vector<StackEntry> stack;
    if (m_state != RunState::Stopped) return stack;
    for (auto frame = m_frames.rbegin(); frame != m_frames.rend(); ++frame)
        stack.push_back({frame->procedure->name, PositionOf(*frame)});
    return stack;
}

Evaluation Instance::Evaluate(std::string_view expression) {
    Evaluation evaluation;
    if (m_state == RunState::Running) {
        evaluation.text = "The script is running";
        return evaluation;
    }
    // Without a stopped run there are no locals, and the procedure index passed below is -1.
    const Frame* stopped = m_frames.empty() ? nullptr : &m_frames.back();
    CompiledProcedure code;
    Diagnostic error;
    if (!CompileEvaluation(*m_program, stopped ? stopped->procedureIndex : -1, expression, code,
                           error)) {
        evaluation.text = error.message;
        return evaluation;
    }
    // The evaluation runs as one more frame on the stopped ones, on the locals of the innermost.
    const std::size_t base = m_frames.size();
    // The evaluation changes these, and the stopped run must later resume with the values it had.
    const std::size_t savedSp = m_sp;
    const RunState savedState = m_state;
    const bool savedDebugging = m_debugging;
    const bool savedSkip = m_resumeSkip;
    const std::uint64_t savedBudget = m_budget;
    const std::uint64_t savedBudgetRest = m_budgetRest;
    Frame frame;
    frame.procedure = &code;
    // Taken before push_back, which may move the frames and leave stopped dangling.
    frame.locals = stopped ? stopped->locals : nullptr;
    frame.stackBase = m_sp;
    EnsureStack(m_sp + static_cast<std::size_t>(code.maxStack));
    m_frames.push_back(frame);
    m_state = RunState::Running;
    // Keeps breakpoints in functions the expression calls from stopping inside the evaluation.
    m_debugging = false;
    m_evaluating = true;
    // All in one slice: with nothing in the rest, NextBudgetStep fails at the end of it, before
    // any call to progress.
    m_budget = kEvaluationBudget;
    m_budgetRest = 0;
    m_cancel.store(false, std::memory_order_relaxed);
    const ChargeScope charged(m_memory);
    // Execute gets the depth without the new frame, so that it ends with that frame and leaves the
    // stopped ones alone.
    const Outcome outcome = Execute(base);
    // Work the evaluation's last statement owes is not the stopped run's.
    m_memory->TakeWorkOwed();
    m_retired.clear();
    m_evaluating = false;
    m_state = savedState;
    m_debugging = savedDebugging;
    m_resumeSkip = savedSkip;
    m_budget = savedBudget;
    m_budgetRest = savedBudgetRest;
    m_sp = savedSp;
    if (outcome != Outcome::Returned) {
        evaluation.text = m_failure.description;
        m_failure = {};
        return evaluation;
    }
    evaluation.ok = true;
    evaluation.value = std::move(m_returned);
    evaluation.text = ValueText(evaluation.value);
    return evaluation;
}

Status Instance::SetGlobal(std::string_view name, const Variant& value) {
    const NameBinding* binding = m_program->FindModuleName(name, -1);
    // Constants have a binding too, but are refused just like unknown names.
    if (!binding || binding->kind != NameBinding::Kind::Global)
        return Status(ErrorCode::SubOrFunctionNotDefined,
                      "No module variable " + std::string(name));
    return StoreGlobal(static_cast<std::size_t>(binding->slot), binding->rawType, value);
}

Status Instance::StoreGlobalSlot(int slot, const Variant& value) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_globals.size())
        return Status(ErrorCode::SubOrFunctionNotDefined, "No module variable");
    return StoreGlobal(static_cast<std::size_t>(slot),
                       m_program->globals[static_cast<std::size_t>(slot)].rawType, value);
}

// A host function may set a variable during a run whose object the run has lent out (the object
// of a member call it is in, an argument): the old value stays alive until the run ends.
Status Instance::StoreGlobal(std::size_t slot, std::uint16_t rawType, const Variant& value) {
    if (m_state == RunState::Running) m_retired.push_back(m_globals[slot]);
    return StoreInSlot(m_globals[slot], rawType, value);
}

Status Instance::GetGlobal(std::string_view name, Variant& value) const {
    const NameBinding* binding = m_program->FindModuleName(name, -1);
    if (!binding)
        return Status(ErrorCode::SubOrFunctionNotDefined,
                      "No module variable " + std::string(name));
    // A constant's value sits in its binding, not in m_globals, so it can be read here though
    // SetGlobal refuses it.
    value =
        binding->kind == NameBinding::Kind::Constant ? binding->value : m_globals[binding->slot];
    return {};
}

}  // namespace enable
