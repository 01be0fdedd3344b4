// The interpreter loop of Instance, its frames and its error handling.
#include <algorithm>
#include <memory>

#include "enable/automation/dispatch.h"
#include "enable/runtime/fast_arithmetic.h"
#include "enable/runtime/instance.h"
#include "enable/runtime/machine_support.h"
#include "enable/values/coercion.h"
#include "enable/values/operators.h"

namespace enable {

namespace {

using machine::ClearValues;
using machine::RequireObject;
using machine::StoreTo;

// The next turn of a For loop over whole numbers that stay in their type, done in place: true
// when the counter was stepped and the loop goes on. Anything else (a counter that would leave
// its type, a real step, the last turn) is left to the general path, which gives the same result.
[[gnu::always_inline]] inline bool CountOn(Variant& counter, std::uint16_t counterType,
                                           const Variant& end, const Variant& step) {
    // The counter, step and end must each hold a plain Integer or Long. RawType also carries the
    // array and reference flags, so a counter that is a ByRef parameter matches neither type and
    // is left to the general path.
    constexpr std::uint16_t kInteger = RawTypeOf(VarType::Integer);
    constexpr std::uint16_t kLong = RawTypeOf(VarType::Long);
    constexpr std::uint16_t kVariant = RawTypeOf(VarType::Variant);
    const std::uint16_t type = counter.RawType();
    if ((type != kInteger && type != kLong) || (counterType != type && counterType != kVariant))
        return false;
    if ((step.RawType() != kInteger && step.RawType() != kLong) ||
        (end.RawType() != kInteger && end.RawType() != kLong)) {
        return false;
    }
    // Widened to 64 bits so that the sum of two Longs cannot overflow before the range test below
    // sees it.
    const std::int64_t by = step.RawType() == kInteger ? step.AsInteger() : step.AsLong();
    const std::int64_t last = end.RawType() == kInteger ? end.AsInteger() : end.AsLong();
    const std::int64_t next = (type == kInteger ? counter.AsInteger() : counter.AsLong()) + by;
    // The sum's type as the operators give it; a typed counter must keep its own. A sum that
    // leaves its type (a Variant counter widens, a typed one overflows) is the general path's.
    const std::uint16_t sumType = type == kInteger && step.RawType() == kInteger ? kInteger : kLong;
    // A typed Integer counter with a Long step gives a Long sum and is turned away here. A Variant
    // counter accepts either type, so Integer 5 stepped by Long 1 becomes Long 6.
    if (counterType != kVariant && counterType != sumType) return false;
    // Integer 32767 stepped by Integer 1 gives 32768, which does not fit, so the counter is left
    // alone and the general path decides what happens.
    const bool fits = sumType == kInteger ? next >= INT16_MIN && next <= INT16_MAX
                                          : next >= INT32_MIN && next <= INT32_MAX;
    // A step of zero counts as upward. With counter 9, step 2 and end 10 the next value 11 is past
    // the end: the answer is false and the counter still holds 9, so StepFor starts from an
    // unchanged value.
    if (!fits || (by >= 0 ? next > last : next < last)) return false;
    Replace(counter, sumType == kInteger ? Variant::Integer(static_cast<std::int16_t>(next))
                                         : Variant::Long(static_cast<std::int32_t>(next)));
    return true;
}

// A fatal error passes by the program's own error handlers: HandleError then looks at no frame's
// handler and ends the run.
bool IsFatal(ErrorCode code) {
    return code == ErrorCode::OutOfMemory;
}

// Whether an argument moves into its parameter's slot as it is: what StoreInSlot would store is
// the very value.
bool PassesAsIs(const Variant& argument, std::uint16_t parameterType) {
    // A reference is refused because a by-value parameter needs the value behind it, which
    // StoreInSlot has to fetch. An array moves as it is only into a Variant parameter; one whose
    // type equals the parameter's still goes through StoreInSlot.
    const std::uint16_t type = argument.RawType();
    if (type & kReferenceFlag) return false;
    return parameterType == RawTypeOf(VarType::Variant) ||
           (type == parameterType && (type & kArrayFlag) == 0);
}

}  // namespace

// Doubling keeps repeated growth cheap, and the extra 16 gives an empty stack a useful start: size
// 0 with 5 needed becomes 16, and size 16 with 20 needed becomes 48. Growth can move the storage,
// so a Variant pointer into m_stack taken before the call must be read again after it.
void Instance::EnsureStack(std::size_t needed) {
    if (m_stack.size() < needed) m_stack.resize(std::max(needed, m_stack.size() * 2 + 16));
}

// Binds the arguments to the first local slots, then places the frame. Arguments may be moved
// from, even when a later one fails, so the caller must clear them and not use them again. On an
// error no frame is added and the locals are given back.
ErrorCode Instance::PushFrame(int index, const CompiledProcedure& procedure, Variant* args,
                              std::size_t count) {
    // Tested before any slots are taken, so this return has nothing to undo.
    if (m_frames.size() >= static_cast<std::size_t>(m_limits.maxDepth))
        return ErrorCode::OutOfStackSpace;
    const std::size_t parameters = procedure.parameters.size();
    SlotStack::Mark mark;
    Variant* locals = TakeLocals(procedure, parameters, mark);
    const std::size_t localCount = procedure.initialLocals.size();
    // Arguments beyond the parameters are not looked at, and parameters beyond the arguments keep
    // what TakeLocals left in their slots.
    for (std::size_t i = 0; i < parameters && i < count; ++i) {
        const ParameterSpec& spec = procedure.parameters[i];
        Variant& argument = args[i];
        Variant& slot = locals[i];
        // Only an optional parameter turns a missing argument into its default. For another
        // parameter the missing value goes on through the cases below like any other value.
        if (spec.optional && argument.IsMissing()) {
            slot = spec.defaultValue;
        } else if (!spec.byVal && argument.IsReference()) {
            // The slot holds the reference itself, so StoreTo in the callee writes to the caller's
            // variable. construct_at destroys nothing first, so the slot must not own a value yet.
            std::construct_at(&slot, argument);
        } else if (PassesAsIs(argument, spec.rawType)) {
            std::construct_at(&slot, std::move(argument));
        } else if (const ErrorCode e = StoreInSlot(slot, spec.rawType, argument);
                   e != ErrorCode::None) {
            // Parameters bound before the failing one may own values, so the slots are emptied
            // before they go back to m_slots.
            ClearValues(locals, 0, localCount);
            m_slots.Release(mark);
            // Overflow keeps its own code; whatever else StoreInSlot reports reaches the caller as
            // a type mismatch.
            return e == ErrorCode::Overflow ? ErrorCode::Overflow : ErrorCode::TypeMismatch;
        }
    }
    // Comes after the last read of args: placing the frame may grow the operand stack, and args
    // can point into it.
    PlaceFrame(index, procedure, locals, mark);
    return ErrorCode::None;
}

// Inlined into the return of every procedure; PopFrame is its way in for the rest.
[[gnu::always_inline]] inline void Instance::DropFrame() {
    // m_sp must be current here, because the operands between the frame's base and m_sp are what
    // gets emptied. A caller that holds sp in a register has to save it first. The frame reference
    // is dead after pop_back, so that comes last.
    Frame& frame = m_frames.back();
    ClearValues(frame.locals, 0, frame.localCount);
    if (frame.localCount > 0) m_slots.Release(frame.slotMark);
    ClearValues(m_stack.data(), frame.stackBase, m_sp);
    m_sp = frame.stackBase;
    m_frames.pop_back();
}

void Instance::PopFrame() {
    DropFrame();
}

// When the failed statement heads a block, its body is skipped as well. With a block whose header
// is 10 and end is 25, a failure at 10 goes on at 25, while a failure at 14 goes on at the next
// statement after 14. The binary search needs the blocks sorted by header.
std::size_t Instance::ResumeNextPc(const Frame& frame, std::size_t failedPc) const {
    const std::vector<BlockSpan>& blocks = frame.procedure->blocks;
    const auto block =
        std::lower_bound(blocks.begin(), blocks.end(), failedPc,
                         [](const BlockSpan& span, std::size_t pc) { return span.header < pc; });
    if (block != blocks.end() && block->header == failedPc) return block->end;
    return NextStatement(frame, failedPc);
}

// Scans forward for the next instruction marked as a statement's first. After the last statement
// it answers the final instruction, so the code must hold at least one.
std::size_t Instance::NextStatement(const Frame& frame, std::size_t pc) const {
    const std::vector<Instruction>& code = frame.procedure->code;
    for (std::size_t i = pc + 1; i < code.size(); ++i) {
        if (code[i].startsStatement) return i;
    }
    return code.size() - 1;
}

// Looks for a handler from the failing frame outwards, but no deeper than the frames this run
// added above baseDepth. True means the top frame is ready to go on at its new pc; false means
// those frames are gone and m_failure describes the error.
bool Instance::HandleError(const Status& status, bool fatal, std::size_t baseDepth) {
    // Taken before any frame is dropped, so the failure reports where the error arose and not the
    // frame where the search ended.
    const SourcePosition at = PositionOf(m_frames.back());
    while (!fatal && m_frames.size() > baseDepth) {
        Frame& frame = m_frames.back();
        // A frame already inside its handler does not catch a second error; the error goes on to
        // the caller until a Resume clears inHandler.
        if (frame.handler != Handler::None && !frame.inHandler) {
            m_err->Record(status);
            // The failed statement may have left half an expression on the stack. Its operands are
            // emptied because the next statement starts from the frame's base.
            ClearValues(m_stack.data(), frame.stackBase, m_sp);
            m_sp = frame.stackBase;
            // This mode does not set inHandler, so the following statement's error is caught in
            // the same way.
            if (frame.handler == Handler::ResumeNext) {
                frame.pc = ResumeNextPc(frame, frame.statementPc);
            } else {
                // Remembered apart because statementPc moves on with each statement of the
                // handler, while Resume and ResumeNext need the one that failed.
                frame.failedStatementPc = frame.statementPc;
                frame.inHandler = true;
                frame.pc = frame.handlerPc;
            }
            return true;
        }
        // The run's outermost frame stays until the failure has been recorded; the loop at the end
        // drops it.
        if (m_frames.size() == baseDepth + 1) break;
        PopFrame();
    }
    m_failure.number = status.Number();
    m_failure.description = std::string(status.Text());
    m_failure.source = m_err->TakeRaisedSource();
    m_failure.position = at;
    while (m_frames.size() > baseDepth) PopFrame();
    return false;
}

// Asked at a statement's safe point when a debugger is attached. The step mode is tried first, and
// a step that does not stop here still leaves the statement's breakpoint to be tested.
bool Instance::ShouldBreak(int statement) {
    // Works once: the safe point that stopped the run is met again on resuming, and without this
    // skip it would stop at the same statement forever.
    if (m_resumeSkip) {
        m_resumeSkip = false;
        return false;
    }
    switch (m_step) {
        case Step::Into:
            return true;
        // With m_stepDepth 3, Over runs through a callee at depth 4 and stops at depth 3 or less,
        // while Out stops only at depth 2 or less.
        case Step::Over:
            if (m_frames.size() <= m_stepDepth) return true;
            break;
        case Step::Out:
            if (m_frames.size() < m_stepDepth) return true;
            break;
        case Step::None:
            break;
    }
    return m_breakAt[static_cast<std::size_t>(statement)] != 0;
}

// A step of any kind that leaves the procedure it was made in stops in the caller.
bool Instance::StopsAfterReturn() const {
    // Strictly less: with m_stepDepth 3, a return from depth 4 to 3 does not stop here, and one
    // from 3 to 2 does.
    return m_step != Step::None && m_frames.size() < m_stepDepth;
}

// The operations in the order of Op, each the name of its handler in Execute.
// clang-format off
#define ENABLE_OPS(X)                                                                             \
    X(PushConstant) X(PushMissing) X(PushErr) X(Pop) X(LoadLocal) X(StoreLocal) X(RefLocal)       \
    X(SetLocal) X(LoadGlobal) X(StoreGlobal) X(RefGlobal) X(SetGlobal) X(LoadIndexed)             \
    X(StoreIndexed) X(SetIndexed) X(IndexValue) X(Binary) X(BinaryConstant) X(BinaryLocal)        \
    X(Negate) X(Not) X(Jump) X(JumpIfFalse) X(JumpIfTrue) X(ForInit) X(ForNext) X(ForEachInit)    \
    X(ForEachNext) X(Call) X(CallBuiltin) X(CallHost) X(InvokeGlobal) X(PutGlobal)                \
    X(PutRefGlobal) X(InvokeMember) X(PutMember) X(PutRefMember) X(Return) X(OnErrorGoTo)         \
    X(OnErrorResumeNext) X(OnErrorGoToZero) X(Resume) X(ResumeNext) X(ResumeLabel) X(ReDim)       \
    X(Erase) X(Stop) X(PrintItem) X(PrintSeparator) X(PrintEnd) X(LoadBinaryLocal)                \
    X(LoadBinaryConstant) X(LoadBinaryLocalStore) X(LoadBinaryConstantStore)                      \
    X(LoadBinaryLocalJump) X(LoadBinaryConstantJump) X(BinaryStore) X(BinaryJump)
// clang-format on

namespace {

#define OP_VALUE(name) Op::name,
// Built from the same list as the jump tables, so checking this array checks their order too.
constexpr Op kListedOps[] = {ENABLE_OPS(OP_VALUE)};
#undef OP_VALUE

// The jump tables are indexed by the value of Op, so an entry out of place would send an
// instruction to another one's handler. The final size test catches operations missing at the end
// of the list.
constexpr bool ListedInOrder() {
    for (std::size_t i = 0; i < std::size(kListedOps); ++i) {
        if (static_cast<std::size_t>(kListedOps[i]) != i) return false;
    }
    return std::size(kListedOps) == kOpCount;
}
static_assert(ListedInOrder(), "ENABLE_OPS must list every Op in its order");

}  // namespace

// Threaded code: each handler ends in a jump through the table to the next instruction's. The
// first instruction of a statement goes through its own safe point (the statement budget, and
// with a debugger attached its stops) on its way to its handler; a run without a debugger uses a
// table whose safe points never look for one.
Instance::Outcome Instance::Execute(std::size_t baseDepth) {
#define HANDLER(name) &&name,
#define SAFE_POINT(name) &&SafePoint##name,
#define DEBUGGED_SAFE_POINT(name) &&DebuggedSafePoint,
    // Two halves of kOpCount entries: the handlers, then their safe points. An operation of value
    // 7 uses entry 7 inside a statement and entry kOpCount + 7 when it starts one.
    static const void* const kPlain[] = {ENABLE_OPS(HANDLER) ENABLE_OPS(SAFE_POINT)};
    // One shared safe point serves the whole second half here; it finds the real handler again
    // through kPlain.
    static const void* const kDebugged[] = {ENABLE_OPS(HANDLER) ENABLE_OPS(DEBUGGED_SAFE_POINT)};
#undef HANDLER
#undef SAFE_POINT
#undef DEBUGGED_SAFE_POINT
    // Chosen once on entry, so the dispatch itself never tests for a debugger.
    const void* const* const table = m_debugging ? kDebugged : kPlain;

    // These locals act as the machine's registers and shadow the top frame and m_sp. They go stale
    // when a frame is added or dropped or the stack grows, and SAVE and LOAD keep the two sides in
    // step.
    Frame* frame = &m_frames.back();
    const Instruction* code = frame->procedure->code.data();
    const Variant* constants = frame->procedure->constants.data();
    std::size_t pc = frame->pc;
    Variant* locals = frame->locals;
    Variant* stack = m_stack.data();
    std::size_t sp = m_sp;
    const Instruction* in = nullptr;
    Status failure;
    bool fatal = false;

// Writes the registers back before anything that looks at the frames, and reads them again after.
#define SAVE() (frame->pc = pc, m_sp = sp)
// The pointers are read again along with pc and sp because adding a frame may move both m_frames
// and m_stack.
#define LOAD()                                                                               \
    (frame = &m_frames.back(), code = frame->procedure->code.data(),                         \
     constants = frame->procedure->constants.data(), pc = frame->pc, locals = frame->locals, \
     stack = m_stack.data(), sp = m_sp)
// A computed goto runs no destructors: a handler's values live in its own braces, which close
// before it dispatches.
#define DISPATCH()                                                                            \
    do {                                                                                      \
        in = code + pc++;                                                                     \
        goto* table[static_cast<std::size_t>(in->op) + (in->startsStatement ? kOpCount : 0)]; \
    } while (0)
// Leaves through a plain goto, which does destroy the values of the braces it jumps out of, so a
// handler may use it while it holds a Variant.
#define CHECK(expression)                                               \
    do {                                                                \
        if (const ErrorCode e_ = (expression); e_ != ErrorCode::None) { \
            failure = e_;                                               \
            fatal = IsFatal(e_);                                        \
            goto fail;                                                  \
        }                                                               \
    } while (0)
// The code is read before the status is moved into failure, since the moved-from status may no
// longer hold it.
#define CHECK_STATUS(expression)        \
    do {                                \
        Status s_ = (expression);       \
        if (!s_.Ok()) {                 \
            fatal = IsFatal(s_.Code()); \
            failure = std::move(s_);    \
            goto fail;                  \
        }                               \
    } while (0)
// A call that sets failure itself when it answers false.
#define CHECK_CALL(expression)               \
    do {                                     \
        if (!(expression)) {                 \
            fatal = IsFatal(failure.Code()); \
            goto fail;                       \
        }                                    \
    } while (0)
// A relaxed load is enough because the flag is only polled and no other data is read on the
// strength of it. Being fatal, an interrupt cannot be caught by the program's On Error handlers.
#define CANCEL_POINT()                                  \
    do {                                                \
        if (m_cancel.load(std::memory_order_relaxed)) { \
            failure = Status(ErrorCode::UserInterrupt); \
            fatal = true;                               \
            goto fail;                                  \
        }                                               \
    } while (0)
// Goes to target; a jump backwards is a cancel point.
#define JUMP_TO(target)                                        \
    do {                                                       \
        const auto target_ = static_cast<std::size_t>(target); \
        if (target_ < pc) CANCEL_POINT();                      \
        pc = target_;                                          \
    } while (0)
// The statement budget, spent at each statement's first instruction.
#define SPEND_BUDGET()                                                                     \
    do {                                                                                   \
        if (--m_budget == 0) {                                                             \
            SAVE();                                                                        \
            failure = NextBudgetStep();                                                    \
            if (!failure.Ok()) {                                                           \
                /* Memory ran out in the statement before; the budget at this one. */      \
                if (failure.Code() != ErrorCode::OutOfMemory) frame->statementPc = pc - 1; \
                fatal = true;                                                              \
                goto fail;                                                                 \
            }                                                                              \
        }                                                                                  \
        frame->statementPc = pc - 1;                                                       \
    } while (0)

    // clang-format off
    DISPATCH();

// DISPATCH has already set in and moved pc one past the instruction, so pc - 1 is the statement's
// start, and the goto enters the handler without dispatching again.
#define DEFINE_SAFE_POINT(name) \
    SafePoint##name:            \
    SPEND_BUDGET();             \
    goto name;
    ENABLE_OPS(DEFINE_SAFE_POINT)
#undef DEFINE_SAFE_POINT

DebuggedSafePoint:
    SPEND_BUDGET();
    if (ShouldBreak(frame->procedure->statementAt[pc - 1])) {
        // Set together with moving pc back: the resumed run dispatches this same statement again,
        // and ShouldBreak has to let it through that once.
        m_resumeSkip = true;
        pc -= 1;
        SAVE();
        return Outcome::Stopped;
    }
    // The first half of kPlain leads straight to the handler; going through table would come back
    // to this safe point.
    goto* kPlain[static_cast<std::size_t>(in->op)];

PushConstant:
    // A push checks no bounds and constructs over the slot without destroying it. It relies on
    // room reserved beforehand and on the slots above the top being Empty.
    std::construct_at(&stack[sp++], constants[in->a]);
    DISPATCH();
PushMissing:
    std::construct_at(&stack[sp++], Variant::Missing());
    DISPATCH();
PushErr:
    std::construct_at(&stack[sp++], Variant::Object(m_errRef));
    DISPATCH();
Pop:
    // The slot is emptied and not just passed by, so that its value is released now and the next
    // push can construct there.
    Replace(stack[--sp], Variant());
    DISPATCH();
LoadLocal:
    // Deref makes a ByRef parameter yield the value of the caller's variable rather than the
    // reference.
    std::construct_at(&stack[sp++], locals[in->a].Deref());
    DISPATCH();
LoadGlobal:
    std::construct_at(&stack[sp++], m_globals[in->a]);
    DISPATCH();
StoreLocal: {
    Variant value = std::move(stack[--sp]);
    // in->b carries the variable's type for the coercion. The popped value lives in these braces,
    // so it is destroyed before the computed goto.
    CHECK(StoreTo(locals[in->a], in->b, std::move(value)));
}
    DISPATCH();
StoreGlobal: {
    Variant value = std::move(stack[--sp]);
    CHECK(StoreTo(m_globals[in->a], in->b, std::move(value)));
}
    DISPATCH();
SetLocal:
SetGlobal: {
    Variant value = std::move(stack[--sp]);
    // Checked before the store, so a Set with something that is not an object leaves the variable
    // as it was.
    CHECK(RequireObject(value));
    Variant& slot = in->op == Op::SetLocal ? locals[in->a] : m_globals[in->a];
    CHECK(StoreTo(slot, in->b, std::move(value)));
}
    DISPATCH();
RefLocal:
    // The declared type goes along with the reference because StoreThroughReference is handed only
    // the slot and the value, and has no other source for it.
    std::construct_at(&stack[sp++],
                      Variant::Reference(locals[in->a], frame->procedure->localTypes[in->a]));
    DISPATCH();
RefGlobal:
    std::construct_at(&stack[sp++],
                      Variant::Reference(m_globals[in->a], m_program->globals[in->a].rawType));
    DISPATCH();
LoadIndexed:
IndexValue:
    CHECK(LoadElement(*frame, *in, stack, sp));
    DISPATCH();
StoreIndexed:
SetIndexed:
    CHECK(StoreElement(*frame, *in, stack, sp));
    DISPATCH();
Binary: {
    Variant& left = stack[sp - 2];
    Variant& right = stack[sp - 1];
    const auto op = static_cast<BinaryOperator>(in->a);
    // The result is built apart, so both operands are still whole when FastBinary declines and
    // ApplyBinary has to start over, and still on the stack for HandleError to clear if that
    // fails.
    Variant out;
    if (!FastBinary(op, left, right, out)) CHECK(ApplyBinary(op, left, right, out));
    Replace(left, std::move(out));
    Replace(right, Variant());
    --sp;
}
    DISPATCH();
BinaryConstant: {
    Variant& left = stack[sp - 1];
    const Variant& right = constants[in->a];
    // The operator is in b here because a holds the index of the right operand; plain Binary has
    // it in a.
    const auto op = static_cast<BinaryOperator>(in->b);
    Variant out;
    if (!FastBinary(op, left, right, out)) CHECK(ApplyBinary(op, left, right, out));
    Replace(left, std::move(out));
}
    DISPATCH();
BinaryLocal: {
    Variant& left = stack[sp - 1];
    const Variant& right = locals[in->a].Deref();
    const auto op = static_cast<BinaryOperator>(in->b);
    Variant out;
    if (!FastBinary(op, left, right, out)) CHECK(ApplyBinary(op, left, right, out));
    Replace(left, std::move(out));
}
    DISPATCH();
Negate: {
    Variant out;
    CHECK(enable::Negate(stack[sp - 1], out));
    stack[sp - 1] = std::move(out);
}
    DISPATCH();
Not: {
    Variant out;
    CHECK(enable::Not(stack[sp - 1], out));
    stack[sp - 1] = std::move(out);
}
    DISPATCH();
Jump:
    // pc already stands past this instruction, so a jump to itself counts as backwards too and can
    // be cancelled.
    JUMP_TO(in->a);
    DISPATCH();
JumpIfFalse:
JumpIfTrue: {
    const Variant condition = std::move(stack[--sp]);
    bool truth = false;
    // A Boolean skips the conversion, and Null leaves truth false: JumpIfFalse then jumps and
    // JumpIfTrue falls through, without an error.
    if (condition.RawType() == RawTypeOf(VarType::Boolean)) {
        truth = condition.AsBoolean();
    } else if (!condition.IsNull()) {
        CHECK(ToBoolean(condition, truth));
    }
    if (truth == (in->op == Op::JumpIfTrue)) {
        JUMP_TO(in->a);
    }
}
    DISPATCH();
ForInit: {
    bool more = false;
    CHECK(StartFor(*frame, *in, stack, sp, more));
    // A loop without a first turn goes to in->a, so its body never runs.
    if (!more) pc = static_cast<std::size_t>(in->a);
}
    DISPATCH();
ForNext: {
    const LoopInfo& loop = frame->procedure->loops[in->b];
    // The counter is passed on without Deref. If it is a reference, CountOn sees neither Integer
    // nor Long and StepFor does the turn.
    Variant& counter =
        IsGlobalPlace(loop.variable) ? m_globals[PlaceSlot(loop.variable)] : locals[loop.variable];
    // The loop's end and step sit in two neighbouring hidden locals, the end first.
    if (!CountOn(counter, loop.variableType, locals[loop.hidden], locals[loop.hidden + 1])) {
        bool more = false;
        CHECK(StepFor(*frame, *in, more));
        if (!more) DISPATCH();
    }
    // The way back to the body does not use JUMP_TO, so the loop needs a cancel point of its own.
    CANCEL_POINT();
    pc = static_cast<std::size_t>(in->a);
}
    DISPATCH();
ForEachInit: {
    bool more = false;
    CHECK(StartForEach(*frame, *in, stack, sp, more));
    if (!more) pc = static_cast<std::size_t>(in->a);
}
    DISPATCH();
ForEachNext: {
    bool more = false;
    CHECK(StepForEach(*frame, *in, more));
    if (more) {
        CANCEL_POINT();
        pc = static_cast<std::size_t>(in->a);
    }
}
    DISPATCH();
Call: {
    CANCEL_POINT();
    const CompiledProcedure& callee = m_program->procedures[in->a];
    // With sp 7 and two arguments, first is 5: they stand in slots 5 and 6, in the order of the
    // parameters.
    const std::size_t first = sp - in->b;
    SAVE();
    // SAVE has stored the pc after the call, where the caller goes on. Lowering m_sp then takes
    // the arguments off the caller's operands before the callee's frame is made.
    m_sp = first;
    const ErrorCode e = PushFrame(in->a, callee, stack + first, in->b);
    // The frame may have grown the stack: the arguments are cleared where they now stand.
    ClearValues(m_stack.data(), first, sp);
    if (e != ErrorCode::None) {
        // The argument slots are Empty by now, so counting them in again is harmless, and m_sp
        // matches the caller's sp for the error path.
        m_sp = sp;
        // Running out of depth is fatal here although IsFatal does not name it, so no handler can
        // catch it and call on.
        fatal = e == ErrorCode::OutOfStackSpace;
        failure = e;
        LOAD();
        goto fail;
    }
    // From here the registers are the callee's, and the dispatch runs its first instruction.
    LOAD();
}
    DISPATCH();
Return: {
    // Must be taken before DropFrame empties the locals and operands. It stays Empty when the
    // procedure has neither a value on the stack nor a return slot.
    Variant value;
    if (in->b == 1) {
        value = std::move(stack[--sp]);
    } else if (frame->procedure->returnSlot >= 0) {
        Variant& own = locals[frame->procedure->returnSlot];
        // Behind a reference the value belongs to another variable and is copied; a plain local is
        // about to be dropped and can be moved from.
        if (own.IsReference()) {
            value = own.Deref();
        } else {
            value = std::move(own);
        }
    }
    // A procedure that set no handler leaves the error object alone, so its caller's error state
    // outlives the call.
    if (frame->handler != Handler::None || frame->inHandler) m_err->Clear();
    SAVE();
    DropFrame();
    // The frame just dropped was the one this run began with, so there is no caller here to push
    // the result for.
    if (m_frames.size() == baseDepth) {
        m_returned = std::move(value);
        return Outcome::Returned;
    }
    LOAD();
    // An Empty result is pushed as well, so the caller's code finds exactly one value whatever
    // kind of procedure it called.
    std::construct_at(&stack[sp++], std::move(value));
    if (m_debugging && StopsAfterReturn()) {
        // A step out of a procedure stands at the statement that called it.
        m_resumeSkip = false;
        // A second save, after the push, so that the result is still on the stack when the run is
        // resumed.
        SAVE();
        return Outcome::Stopped;
    }
}
    DISPATCH();
CallBuiltin:
    CHECK(CallBuiltinAt(*frame, *in, stack, sp));
    DISPATCH();
CallHost:
    SAVE();
    CHECK_STATUS(CallHostAt(*in, stack, sp));
    DISPATCH();
InvokeGlobal:
    SAVE();
    CHECK_CALL(InvokeGlobalAt(*in, InvokeKind::Get, stack, sp, failure));
    DISPATCH();
PutGlobal:
PutRefGlobal:
    SAVE();
    CHECK_CALL(InvokeGlobalAt(*in, in->op == Op::PutGlobal ? InvokeKind::Put : InvokeKind::PutRef,
                              stack, sp, failure));
    DISPATCH();
InvokeMember: {
    // A call statement's Pop, in the same statement, is done with the call: one dispatch less.
    const bool drops = code[pc].op == Op::Pop && !code[pc].startsStatement;
    SAVE();
    CHECK_CALL(InvokeMemberAt(*frame, *in, InvokeKind::Get, stack, sp, drops, failure));
    // Stepped over only after the call has succeeded. A Pop that starts a statement is never
    // folded in, since it would miss its safe point.
    if (drops) ++pc;
}
    DISPATCH();
PutMember:
PutRefMember:
    SAVE();
    CHECK_CALL(InvokeMemberAt(*frame, *in,
                              in->op == Op::PutMember ? InvokeKind::Put : InvokeKind::PutRef, stack,
                              sp, false, failure));
    DISPATCH();
OnErrorGoTo:
    // inHandler is left as it is: a new handler set while an error is being handled catches
    // nothing until a Resume.
    frame->handler = Handler::Label;
    frame->handlerPc = static_cast<std::size_t>(in->a);
    m_err->Clear();
    DISPATCH();
OnErrorResumeNext:
    frame->handler = Handler::ResumeNext;
    m_err->Clear();
    DISPATCH();
OnErrorGoToZero:
    // Switches the handler off but does not end handling in progress, so a later Resume in this
    // procedure is still valid.
    frame->handler = Handler::None;
    m_err->Clear();
    DISPATCH();
Resume:
ResumeNext:
ResumeLabel:
    // The constant is an error code, so the check always fails and control goes to fail before pc
    // changes.
    if (!frame->inHandler) CHECK(ErrorCode::ResumeWithoutError);
    frame->inHandler = false;
    m_err->Clear();
    if (in->op == Op::Resume) {
        // Runs the failed statement again from its first instruction, not from the point inside it
        // where the error arose.
        pc = frame->failedStatementPc;
    } else if (in->op == Op::ResumeNext) {
        pc = ResumeNextPc(*frame, frame->failedStatementPc);
    } else {
        pc = static_cast<std::size_t>(in->a);
    }
    // Resume can repeat a failing statement without end and sets pc without JUMP_TO, so it must be
    // possible to cancel it here.
    CANCEL_POINT();
    DISPATCH();
ReDim:
    CHECK(ReDimAt(*frame, *in, stack, sp));
    DISPATCH();
Erase:
    CHECK(EraseAt(*frame, *in));
    DISPATCH();
Stop:
    // While m_evaluating is set, Stop does nothing and the run goes on.
    if (m_evaluating) DISPATCH();
    // pc is already past Stop, so the next statement has not been stopped at yet and must keep its
    // own break check.
    m_resumeSkip = false;
    SAVE();
    return Outcome::Stopped;
PrintItem: {
    const Variant value = std::move(stack[--sp]);
    CHECK(m_print.Add(value));
    // A zero in a means that no separator follows the item.
    if (in->a != 0) m_print.Separate(static_cast<char>(in->a));
}
    DISPATCH();
PrintSeparator:
    m_print.Separate(static_cast<char>(in->a));
    DISPATCH();
PrintEnd:
    SAVE();
    m_print.Finish(m_builtins.Host());
    DISPATCH();

// The fused runs (fusion.h): next is the run's second instruction, then its third. Operands that
// are not both numbers (or a result the general rules must give) go the long way, from the run's
// first instruction.
LoadBinaryLocal:
    // The second instruction still holds its own operands, so falling back to LoadLocal pushes the
    // first operand and then dispatches the rest of the run as usual. FastBinary writes straight
    // into the free slot above the top, which must still be Empty when it declines, because
    // LoadLocal constructs there.
    if (!FastBinary(static_cast<BinaryOperator>(in[1].b), locals[in->a].Deref(),
                    locals[in[1].a].Deref(), stack[sp])) {
        goto LoadLocal;
    }
    ++sp;
    // Skips the run's second instruction, whose work is done.
    ++pc;
    DISPATCH();
LoadBinaryConstant:
    if (!FastBinary(static_cast<BinaryOperator>(in[1].b), locals[in->a].Deref(), constants[in[1].a],
                    stack[sp])) {
        goto LoadLocal;
    }
    ++sp;
    ++pc;
    DISPATCH();
LoadBinaryLocalStore: {
    Variant out;
    if (!FastBinary(static_cast<BinaryOperator>(in[1].b), locals[in->a].Deref(),
                    locals[in[1].a].Deref(), out)) {
        goto LoadLocal;
    }
    // For a run at 20, 21 and 22, pc is 21 here and becomes 23.
    pc += 2;
    // The sum may have another type than the variable, so the store can still coerce it and fail.
    CHECK(StoreTo(locals[in[2].a], in[2].b, std::move(out)));
}
    DISPATCH();
LoadBinaryConstantStore: {
    Variant out;
    if (!FastBinary(static_cast<BinaryOperator>(in[1].b), locals[in->a].Deref(), constants[in[1].a],
                    out)) {
        goto LoadLocal;
    }
    pc += 2;
    CHECK(StoreTo(locals[in[2].a], in[2].b, std::move(out)));
}
    DISPATCH();
LoadBinaryLocalJump: {
    bool truth = false;
    if (!FastCompare(static_cast<BinaryOperator>(in[1].b), locals[in->a].Deref(),
                     locals[in[1].a].Deref(), truth)) {
        goto LoadLocal;
    }
    // Moved past the whole run first, because JUMP_TO compares the target with pc to tell a
    // backward jump.
    pc += 2;
    // The comparison is used directly, so no Boolean is pushed and popped. The third instruction
    // tells which outcome jumps.
    if (truth == (in[2].op == Op::JumpIfTrue)) {
        JUMP_TO(in[2].a);
    }
}
    DISPATCH();
LoadBinaryConstantJump: {
    bool truth = false;
    if (!FastCompare(static_cast<BinaryOperator>(in[1].b), locals[in->a].Deref(),
                     constants[in[1].a], truth)) {
        goto LoadLocal;
    }
    pc += 2;
    if (truth == (in[2].op == Op::JumpIfTrue)) {
        JUMP_TO(in[2].a);
    }
}
    DISPATCH();
BinaryStore: {
    Variant out;
    // Both operands are still on the stack if this declines. Binary reads only in->a and never
    // in->op, so it can run the fused instruction as it stands and then dispatch the store.
    if (!FastBinary(static_cast<BinaryOperator>(in->a), stack[sp - 2], stack[sp - 1], out))
        goto Binary;
    // Both slots are emptied before the store, so a failing store leaves no operands of this run
    // behind.
    Replace(stack[--sp], Variant());
    Replace(stack[--sp], Variant());
    ++pc;
    CHECK(StoreTo(locals[in[1].a], in[1].b, std::move(out)));
}
    DISPATCH();
BinaryJump: {
    bool truth = false;
    if (!FastCompare(static_cast<BinaryOperator>(in->a), stack[sp - 2], stack[sp - 1], truth))
        goto Binary;
    // The operands are used up whichever way the jump goes, so they are emptied before the outcome
    // is looked at.
    Replace(stack[--sp], Variant());
    Replace(stack[--sp], Variant());
    ++pc;
    if (truth == (in[1].op == Op::JumpIfTrue)) {
        JUMP_TO(in[1].a);
    }
}
    DISPATCH();

// Errors from the handlers meet here with failure and fatal set. The registers are saved first so
// that HandleError empties the operands up to the true top.
fail:
    // Work that spent the budget, or memory past its bound, within the statement: the run ends
    // as the budget check would end it (unless that check is what failed).
    if (!fatal && m_memory->RunMustEnd()) {
        failure = NextBudgetStep();
        fatal = true;
    }
    SAVE();
    if (!HandleError(failure, fatal, baseDepth)) return Outcome::Failed;
    // Some frame caught the error and may lie several calls further out. The error state is reset
    // and LOAD takes up that frame at the pc HandleError chose.
    failure = Status();
    fatal = false;
    LOAD();
    DISPATCH();
    // clang-format on
#undef SAVE
#undef LOAD
#undef DISPATCH
#undef CHECK
#undef CHECK_STATUS
#undef CHECK_CALL
#undef CANCEL_POINT
#undef JUMP_TO
#undef SPEND_BUDGET
}

#undef ENABLE_OPS

}  // namespace enable
