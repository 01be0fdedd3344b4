#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "enable/automation/dispatch.h"
#include "enable/builtins/builtins.h"
#include "enable/builtins/print_line.h"
#include "enable/compiler/program.h"
#include "enable/runtime/err_object.h"
#include "enable/runtime/run_result.h"
#include "enable/runtime/slot_stack.h"
#include "enable/values/memory_account.h"
#include "enable/values/object_ref.h"

namespace enable {

enum class RunState : std::uint8_t { Idle, Running, Stopped };

// One running copy of a compiled program: its module variables and Static locals (kept from run
// to run for as long as the instance lives), its Err object and printed line, and the frames of
// the run in progress. Runs execute on a machine of explicit frames, so a script's recursion never
// recurses in C++, and a run can stop at any statement and return to its caller with its frames
// kept: a later Continue or step resumes it where it stood.
//
// Every call but RequestCancel belongs to one thread at a time. A call made while a run executes
// (from a host object the script called) is refused: Run, Continue and the steps answer Busy,
// Evaluate fails, Reset does nothing. The instance must outlive its runs.
class Instance {
public:
    // globalObject: the object whose members the program calls unqualified; it must be of the
    // class the program was compiled for (otherwise those calls fail with error 91).
    Instance(std::shared_ptr<const Program> program, ObjectRef globalObject,
             RuntimeHost& host = DefaultRuntimeHost());
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // Runs the procedure of that name (any case; it must need no arguments) until it returns,
    // fails, or stops in break mode. NoSuchProcedure when there is none, Busy while a run is
    // executing or stopped.
    RunResult Run(std::string_view procedure);
    // Run for the procedure of an index the program gives (Program::FindProcedure), for a host
    // that found it once and runs it again and again; NoSuchProcedure outside the procedures.
    RunResult RunProcedure(int index);

    // Resumes a stopped run: until it ends or stops again (a breakpoint, Stop); step into to the
    // next statement anywhere; step over to the next statement of this procedure or a caller;
    // step out to the next statement of a caller. Busy unless stopped.
    RunResult Continue();
    RunResult StepInto();
    RunResult StepOver();
    RunResult StepOut();

    // Ends a stopped run, dropping its frames; nothing otherwise.
    void Reset();

    RunState State() const { return m_state; }

    // Breakpoints by unit and 1-based line: a run stops before the first statement written on the
    // line. A line without a statement holds none.
    void SetBreakpoint(int unit, int line, bool on);
    void ClearBreakpoints();

    // Evaluates an expression where the run is stopped (its locals, then the module variables,
    // constants, procedures and the global object's members), or at module level when idle. No
    // breakpoint stops it; it may call procedures and has its own small statement budget. Fails
    // while a run executes, and for an unknown name.
    Evaluation Evaluate(std::string_view expression);

    // The frames of a stopped run, innermost first; empty when idle.
    std::vector<StackEntry> CallStack() const;

    // Module variables by name (any case; the user's text first): set (coerced to the declared
    // type) or read; constants read too. A status for an unknown name or a value that doesn't
    // convert.
    Status SetGlobal(std::string_view name, const Variant& value);
    Status GetGlobal(std::string_view name, Variant& value) const;
    // SetGlobal for the slot of a module variable the program gives (FindModuleName's binding),
    // found once; a status for a slot outside the module variables.
    Status SetGlobalSlot(int slot, const Variant& value) {
        if (value.RawType() == RawTypeOf(VarType::Long) && SetLongInPlace(slot, value.AsLong()))
            return {};
        return StoreGlobalSlot(slot, value);
    }
    // A host's bar number between runs: a whole number into a Long or Variant variable that
    // holds no storage is written as it is, with nothing to keep alive or convert. False when
    // SetGlobalSlot must do it.
    bool SetLongInPlace(int slot, std::int32_t value) {
        if (slot < 0 || static_cast<std::size_t>(slot) >= m_globals.size() ||
            m_state == RunState::Running)
            return false;
        const std::uint16_t rawType = m_program->globals[static_cast<std::size_t>(slot)].rawType;
        Variant& held = m_globals[static_cast<std::size_t>(slot)];
        if ((rawType != RawTypeOf(VarType::Long) && rawType != RawTypeOf(VarType::Variant)) ||
            (held.RawType() != RawTypeOf(VarType::Long) && !held.IsEmpty()))
            return false;
        // Nothing to release: the slot holds a number or nothing.
        std::construct_at(&held, Variant::Long(value));
        return true;
    }

    // Calls progress every interval statements of a run, continue or step (never of an
    // evaluation) with the statements that call has executed; a false answer ends the run with
    // "User interrupt occurred", which no handler catches. An interval of 0 or an empty function
    // turns it off. Takes effect from the next call.
    void SetProgress(std::uint64_t interval, std::function<bool(std::uint64_t executed)> progress);

    void SetLimits(const RuntimeLimits& limits);
    const RuntimeLimits& Limits() const { return m_limits; }
    // Ends the executing run at its next backward jump or call with "User interrupt occurred".
    // Any thread may call it; a run started later clears it.
    void RequestCancel() { m_cancel.store(true, std::memory_order_relaxed); }

    // A value of the host's own, kept for host functions to find their host.
    void SetUserData(void* data) { m_userData = data; }
    void* UserData() const { return m_userData; }

    const Program& GetProgram() const { return *m_program; }
    ErrObject& Err() { return *m_err; }
    RuntimeHost& Host() { return m_builtins.Host(); }

private:
    enum class Step : std::uint8_t { None, Into, Over, Out };
    enum class Outcome : std::uint8_t { Returned, Stopped, Failed };
    enum class Handler : std::uint8_t { None, ResumeNext, Label };

    static constexpr std::size_t kNoStatement = static_cast<std::size_t>(-1);

    struct MemberSite;

    struct Frame {
        Frame() = default;
        // A call's frame, made in place field by field (not zeroed whole first: a call's cost).
        Frame(const CompiledProcedure* procedure, int index, MemberSite* memberSites,
              Variant* locals, std::size_t localCount, SlotStack::Mark slotMark,
              std::size_t stackBase)
            : procedure(procedure),
              procedureIndex(index),
              memberSites(memberSites),
              locals(locals),
              localCount(localCount),
              slotMark(slotMark),
              stackBase(stackBase) {}

        const CompiledProcedure* procedure = nullptr;
        int procedureIndex = -1;  // -1 for an evaluation
        // The procedure's first call site in the instance's member cache; null for an evaluation.
        MemberSite* memberSites = nullptr;
        std::size_t pc = 0;
        Variant* locals = nullptr;
        std::size_t localCount = 0;  // 0 when the locals are borrowed (an evaluation)
        SlotStack::Mark slotMark;
        std::size_t stackBase = 0;
        // The first instruction of the statement executing; kNoStatement before the first.
        std::size_t statementPc = kNoStatement;
        Handler handler = Handler::None;
        std::size_t handlerPc = 0;
        bool inHandler = false;
        std::size_t failedStatementPc = 0;
    };

    RunResult Resume(Step step);
    // Resume once the run is known to stand in a frame and not to execute.
    RunResult Start(Step step);
    // SetGlobalSlot for any value and slot.
    Status StoreGlobalSlot(int slot, const Variant& value);
    // A run that failed before its first statement: its frame could not be made.
    static RunResult FailedEntry(const CompiledProcedure& procedure, ErrorCode error);
    void StartBudget();
    // The countdown to the next budget event ran out: the limit, or a progress call. A failure
    // when the run must end.
    Status NextBudgetStep();
    RunResult Finish(Outcome outcome);
    // Finish for a run that stopped or failed.
    RunResult FinishStopped(Outcome outcome);
    Outcome Execute(std::size_t baseDepth);

    // Pushes a frame for procedure with the arguments at args; an error of an argument's
    // conversion (the frame is then not pushed).
    ErrorCode PushFrame(int index, const CompiledProcedure& procedure, Variant* args,
                        std::size_t count);
    // PushFrame for a procedure without parameters that a run starts in (a host's Sub of every
    // bar), inline: the frame is made on every run.
    [[gnu::always_inline]] ErrorCode PushEntryFrame(int index, const CompiledProcedure& procedure) {
        if (m_frames.size() >= static_cast<std::size_t>(m_limits.maxDepth))
            return ErrorCode::OutOfStackSpace;
        SlotStack::Mark mark;
        Variant* locals = TakeLocals(procedure, 0, mark);
        PlaceFrame(index, procedure, locals, mark);
        return ErrorCode::None;
    }
    // The procedure's local slots, those from firstUnbound on made from their initial values
    // (the slots before are its parameters', left Empty for their arguments).
    [[gnu::always_inline]] Variant* TakeLocals(const CompiledProcedure& procedure,
                                               std::size_t firstUnbound, SlotStack::Mark& mark) {
        const std::size_t localCount = procedure.initialLocals.size();
        Variant* locals = m_slots.Allocate(localCount, mark);
        // The slots come Empty: values are made in them without a store's swap.
        for (std::size_t i = firstUnbound; i < localCount; ++i)
            std::construct_at(&locals[i], procedure.initialLocals[i]);
        return locals;
    }
    // Pushes the frame on locals TakeLocals gave, its arguments bound.
    [[gnu::always_inline]] void PlaceFrame(int index, const CompiledProcedure& procedure,
                                           Variant* locals, const SlotStack::Mark& mark) {
        const std::size_t needed = m_sp + static_cast<std::size_t>(procedure.maxStack) + 1;
        if (m_stack.size() < needed) EnsureStack(needed);
        MemberSite* sites =
            index >= 0 ? m_memberSites.data() + m_firstMemberSite[static_cast<std::size_t>(index)]
                       : nullptr;
        m_frames.emplace_back(&procedure, index, sites, locals, procedure.initialLocals.size(),
                              mark, m_sp);
    }
    void PopFrame();
    // PopFrame's body (machine.cpp).
    void DropFrame();
    void EnsureStack(std::size_t needed);
    Variant& SlotOf(const Frame& frame, Place place) {
        return IsGlobalPlace(place) ? m_globals[PlaceSlot(place)] : frame.locals[place];
    }

    // Takes a runtime error of the innermost frame: continues in a handler of it or a caller
    // (true), or ends the frames down to baseDepth and records the failure (false). A fatal error
    // is never handled.
    bool HandleError(const Status& status, bool fatal, std::size_t baseDepth);
    std::size_t NextStatement(const Frame& frame, std::size_t pc) const;
    // Where Resume Next goes after the statement at failedPc: past the block of a failing block
    // header, so no loop runs on set-up that never happened.
    std::size_t ResumeNextPc(const Frame& frame, std::size_t failedPc) const;
    bool ShouldBreak(int statement);

    // The instructions too big to stand in the interpreter loop (instructions.cpp). Each takes
    // the operand stack (stack, with sp values on it) as the instruction left it and answers the
    // error of the statement, if any.
    ErrorCode LoadElement(const Frame& frame, const Instruction& in, Variant* stack,
                          std::size_t& sp);
    ErrorCode StoreElement(const Frame& frame, const Instruction& in, Variant* stack,
                           std::size_t& sp);
    // more: whether the loop body runs (again).
    ErrorCode StartFor(const Frame& frame, const Instruction& in, Variant* stack, std::size_t& sp,
                       bool& more);
    ErrorCode StepFor(const Frame& frame, const Instruction& in, bool& more);
    ErrorCode StartForEach(const Frame& frame, const Instruction& in, Variant* stack,
                           std::size_t& sp, bool& more);
    ErrorCode StepForEach(const Frame& frame, const Instruction& in, bool& more);
    ErrorCode CallBuiltinAt(const Frame& frame, const Instruction& in, Variant* stack,
                            std::size_t& sp);
    Status CallHostAt(const Instruction& in, Variant* stack, std::size_t& sp);
    // The calls of members answer whether they succeeded, and set failure when not: a call that
    // succeeds makes no status. The kind is the instruction's, which its handler knows.
    bool InvokeGlobalAt(const Instruction& in, InvokeKind kind, Variant* stack, std::size_t& sp,
                        Status& failure);
    // InvokeGlobalAt for any call but a read given every parameter: through the checks.
    bool InvokeGlobalChecked(const Instruction& in, InvokeKind kind, Variant* stack,
                             std::size_t& sp, Status& failure);
    // A read whose result the next instruction would only drop leaves none on the stack.
    bool InvokeMemberAt(const Frame& frame, const Instruction& in, InvokeKind kind, Variant* stack,
                        std::size_t& sp, bool dropsResult, Status& failure);
    // InvokeMemberAt for any call but a read given every parameter, with the object found
    // and the stack's slot from which the call's values go.
    bool InvokeMemberChecked(const Frame& frame, const Instruction& in, InvokeKind kind,
                             Dispatch& object, std::size_t bottom, Variant* stack, std::size_t& sp,
                             bool dropsResult, Status& failure);
    bool ReadMember(const MemberInfo& member, Dispatch& object, std::span<Variant> arguments,
                    Variant& result, Status& failure);
    // The member a late-bound call site names on an object of its class: found by name the first
    // time the site meets the class, then kept.
    MemberId MemberAt(const Frame& frame, std::int32_t site, const Dispatch& object);
    // MemberAt's cache entry for the site; null for an evaluation's code, whose sites belong to
    // no procedure.
    MemberSite* SiteAt(const Frame& frame, std::int32_t site, const Dispatch& object);
    ErrorCode ReDimAt(const Frame& frame, const Instruction& in, Variant* stack, std::size_t& sp);
    ErrorCode EraseAt(const Frame& frame, const Instruction& in);
    bool StopsAfterReturn() const;
    void UpdateBreakpoints();
    Status StoreGlobal(std::size_t slot, std::uint16_t rawType, const Variant& value);
    SourcePosition PositionOf(const Frame& frame) const;

    std::shared_ptr<const Program> m_program;
    ObjectRef m_global;
    bool m_globalValid = false;
    ObjectRef m_errRef;
    ErrObject* m_err = nullptr;
    BuiltinContext m_builtins;
    PrintLine m_print;
    std::vector<Variant> m_globals;
    // The member each late-bound call site last resolved to, by procedure (memberSites[p] is
    // procedure p's first), with the class it was found on.
    struct MemberSite {
        const ClassInfo* cls = nullptr;
        MemberId id = kUnknownMember;
        const MemberInfo* member = nullptr;
        // The argument count with which a read may call the member directly (it has a read and
        // no optional parameter); -1 when none may.
        std::int32_t directArity = -1;
    };
    std::vector<MemberSite> m_memberSites;
    std::vector<std::size_t> m_firstMemberSite;

    std::vector<Frame> m_frames;
    SlotStack m_slots;
    std::vector<Variant> m_stack;
    std::size_t m_sp = 0;

    RunState m_state = RunState::Idle;
    RuntimeLimits m_limits;
    std::shared_ptr<MemoryAccount> m_memory;
    std::uint64_t m_budget = 0;      // statements until the next budget event
    std::uint64_t m_budgetRest = 0;  // statements of the call's budget after that
    std::uint64_t m_progressInterval = 0;
    std::function<bool(std::uint64_t)> m_progress;
    std::atomic<bool> m_cancel{false};
    bool m_evaluating = false;

    Step m_step = Step::None;
    std::size_t m_stepDepth = 0;
    bool m_debugging = false;   // a breakpoint or a step may stop the run
    bool m_resumeSkip = false;  // the statement resumed at doesn't stop again
    std::set<std::pair<int, int>> m_breakpoints;
    std::vector<char> m_breakAt;  // by statement index

    // Values SetGlobal replaced while the run executes, kept until it ends.
    std::vector<Variant> m_retired;
    RuntimeError m_failure;
    Variant m_returned;
    void* m_userData = nullptr;
};

}  // namespace enable
