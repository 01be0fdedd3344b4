// The interpreter loop of Instance, its frames and its error handling.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "enable/automation/dispatch.h"
#include "enable/runtime/fast_arithmetic.h"
#include "enable/runtime/instance.h"
#include "enable/syntax/limits.h"
#include "enable/values/coercion.h"
#include "enable/values/operators.h"
#include "enable/values/variant_array.h"

namespace enable {

namespace {

// Stores into a variable: through the reference a ByRef parameter holds, else coerced to the
// variable's type (a value of that very type moves in as it is).
[[gnu::always_inline]] inline ErrorCode StoreTo(Variant& slot, std::uint16_t rawType,
                                                Variant&& value) {
    if (slot.IsReference()) return StoreThroughReference(slot, value);
    if (value.RawType() == rawType || rawType == RawTypeOf(VarType::Variant)) {
        if (value.IsReference()) {
            slot = value.Deref();
        } else {
            Replace(slot, std::move(value));
        }
        return ErrorCode::None;
    }
    return StoreInSlot(slot, rawType, value);
}

ErrorCode RequireObject(const Variant& value) {
    return value.Deref().IsObject() ? ErrorCode::None : ErrorCode::ObjectRequired;
}

// The indexes on the stack as 32-bit numbers.
ErrorCode ReadIndexes(const Variant* values, std::size_t count, std::array<std::int32_t, 64>& out) {
    if (count > kMaxDimensions) return ErrorCode::SubscriptOutOfRange;
    for (std::size_t i = 0; i < count; ++i) {
        if (values[i].RawType() == RawTypeOf(VarType::Long)) {
            out[i] = values[i].AsLong();
        } else if (const ErrorCode e = ToLong(values[i], out[i]); e != ErrorCode::None) {
            return e;
        }
    }
    return ErrorCode::None;
}

// What indexing a value that holds no array gives.
ErrorCode NotAnArray(const Variant& value) {
    if (value.IsObject())
        return value.IsNothing() ? ErrorCode::ObjectNotSet : ErrorCode::MemberNotSupported;
    return ErrorCode::TypeMismatch;
}

ErrorCode ElementOffset(const Variant& array, const Variant* indexes, std::size_t count,
                        std::size_t& offset) {
    std::array<std::int32_t, 64> at{};
    if (const ErrorCode e = ReadIndexes(indexes, count, at); e != ErrorCode::None) return e;
    return array.AsArray().Offset(std::span<const std::int32_t>(at.data(), count), offset);
}

// The object a member is called on: Nothing is error 91, anything else no object 424.
ErrorCode ObjectOf(const Variant& value, Dispatch*& object) {
    const Variant& v = value.Deref();
    if (!v.IsObject()) return ErrorCode::ObjectRequired;
    object = v.AsObject();
    return object ? ErrorCode::None : ErrorCode::ObjectNotSet;
}

// The next turn of a For loop over whole numbers that stay in their type, done in place: true
// when the counter was stepped and the loop goes on. Anything else (a counter that would leave
// its type, a real step, the last turn) is left to the general path, which gives the same result.
bool CountOn(Variant& counter, std::uint16_t counterType, const Variant& end, const Variant& step) {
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
    const std::int64_t by = step.RawType() == kInteger ? step.AsInteger() : step.AsLong();
    const std::int64_t last = end.RawType() == kInteger ? end.AsInteger() : end.AsLong();
    const std::int64_t next = (type == kInteger ? counter.AsInteger() : counter.AsLong()) + by;
    // The sum's type as the operators give it; a typed counter must keep its own. A sum that
    // leaves its type (a Variant counter widens, a typed one overflows) is the general path's.
    const std::uint16_t sumType = type == kInteger && step.RawType() == kInteger ? kInteger : kLong;
    if (counterType != kVariant && counterType != sumType) return false;
    const bool fits = sumType == kInteger ? next >= INT16_MIN && next <= INT16_MAX
                                          : next >= INT32_MIN && next <= INT32_MAX;
    if (!fits || (by >= 0 ? next > last : next < last)) return false;
    Replace(counter, sumType == kInteger ? Variant::Integer(static_cast<std::int16_t>(next))
                                         : Variant::Long(static_cast<std::int32_t>(next)));
    return true;
}

bool IsFatal(ErrorCode code) {
    return code == ErrorCode::OutOfMemory;
}

}  // namespace

void Instance::EnsureStack(std::size_t needed) {
    if (m_stack.size() < needed) m_stack.resize(std::max(needed, m_stack.size() * 2 + 16));
}

Status Instance::PushFrame(int index, const CompiledProcedure& procedure, Variant* args,
                           std::size_t count) {
    if (m_frames.size() >= static_cast<std::size_t>(m_limits.maxDepth))
        return ErrorCode::OutOfStackSpace;
    Frame frame;
    frame.procedure = &procedure;
    frame.procedureIndex = index;
    frame.localCount = procedure.initialLocals.size();
    frame.locals = m_slots.Allocate(frame.localCount, frame.slotMark);
    const std::size_t parameters = procedure.parameters.size();
    for (std::size_t i = parameters; i < frame.localCount; ++i)
        frame.locals[i] = procedure.initialLocals[i];
    for (std::size_t i = 0; i < parameters && i < count; ++i) {
        const ParameterSpec& spec = procedure.parameters[i];
        Variant& argument = args[i];
        Variant& slot = frame.locals[i];
        if (spec.optional && argument.IsMissing()) {
            slot = spec.defaultValue;
        } else if (!spec.byVal && argument.IsReference()) {
            slot = argument;
        } else if (const ErrorCode e = StoreInSlot(slot, spec.rawType, argument);
                   e != ErrorCode::None) {
            for (std::size_t j = 0; j < frame.localCount; ++j) frame.locals[j] = Variant();
            m_slots.Release(frame.slotMark);
            return e == ErrorCode::Overflow ? ErrorCode::Overflow : ErrorCode::TypeMismatch;
        }
    }
    frame.stackBase = m_sp;
    EnsureStack(m_sp + static_cast<std::size_t>(procedure.maxStack) + 1);
    m_frames.push_back(frame);
    return {};
}

void Instance::PopFrame() {
    Frame& frame = m_frames.back();
    for (std::size_t i = 0; i < frame.localCount; ++i) frame.locals[i] = Variant();
    if (frame.localCount > 0) m_slots.Release(frame.slotMark);
    for (std::size_t i = frame.stackBase; i < m_sp; ++i) m_stack[i] = Variant();
    m_sp = frame.stackBase;
    m_frames.pop_back();
}

std::size_t Instance::ResumeNextPc(const Frame& frame, std::size_t failedPc) const {
    const std::vector<BlockSpan>& blocks = frame.procedure->blocks;
    const auto block = std::lower_bound(
        blocks.begin(), blocks.end(), failedPc,
        [](const BlockSpan& span, std::size_t pc) { return span.header < pc; });
    if (block != blocks.end() && block->header == failedPc) return block->end;
    return NextStatement(frame, failedPc);
}

std::size_t Instance::NextStatement(const Frame& frame, std::size_t pc) const {
    const std::vector<Instruction>& code = frame.procedure->code;
    for (std::size_t i = pc + 1; i < code.size(); ++i) {
        if (code[i].startsStatement) return i;
    }
    return code.size() - 1;
}

bool Instance::HandleError(const Status& status, bool fatal, std::size_t baseDepth) {
    const SourcePosition at = PositionOf(m_frames.back());
    while (!fatal && m_frames.size() > baseDepth) {
        Frame& frame = m_frames.back();
        if (frame.handler != Handler::None && !frame.inHandler) {
            m_err->Record(status);
            for (std::size_t i = frame.stackBase; i < m_sp; ++i) m_stack[i] = Variant();
            m_sp = frame.stackBase;
            if (frame.handler == Handler::ResumeNext) {
                frame.pc = ResumeNextPc(frame, frame.statementPc);
            } else {
                frame.failedStatementPc = frame.statementPc;
                frame.inHandler = true;
                frame.pc = frame.handlerPc;
            }
            return true;
        }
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

bool Instance::ShouldBreak(int statement) {
    if (m_resumeSkip) {
        m_resumeSkip = false;
        return false;
    }
    switch (m_step) {
        case Step::Into:
            return true;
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
    return m_step != Step::None && m_frames.size() < m_stepDepth;
}

Instance::Outcome Instance::Execute(std::size_t baseDepth) {
    Frame* frame = &m_frames.back();
    const Instruction* code = frame->procedure->code.data();
    const Variant* constants = frame->procedure->constants.data();
    const std::int32_t* statementAt = frame->procedure->statementAt.data();
    std::size_t pc = frame->pc;
    Variant* locals = frame->locals;
    Variant* stack = m_stack.data();
    std::size_t sp = m_sp;
    Status failure;
    bool fatal = false;

// Writes the registers back before anything that looks at the frames, and reads them again after.
#define SAVE() (frame->pc = pc, m_sp = sp)
#define LOAD()                                                                                   \
    (frame = &m_frames.back(), code = frame->procedure->code.data(),                             \
     constants = frame->procedure->constants.data(),                                             \
     statementAt = frame->procedure->statementAt.data(), pc = frame->pc, locals = frame->locals, \
     stack = m_stack.data(), sp = m_sp)
#define CHECK(expression)                                               \
    do {                                                                \
        if (const ErrorCode e_ = (expression); e_ != ErrorCode::None) { \
            failure = e_;                                               \
            fatal = IsFatal(e_);                                        \
            goto fail;                                                  \
        }                                                               \
    } while (0)
#define CHECK_STATUS(expression)        \
    do {                                \
        Status s_ = (expression);       \
        if (!s_.Ok()) {                 \
            fatal = IsFatal(s_.Code()); \
            failure = std::move(s_);    \
            goto fail;                  \
        }                               \
    } while (0)
#define CANCEL_POINT()                                  \
    do {                                                \
        if (m_cancel.load(std::memory_order_relaxed)) { \
            failure = Status(ErrorCode::UserInterrupt); \
            fatal = true;                               \
            goto fail;                                  \
        }                                               \
    } while (0)

    for (;;) {
        const Instruction& in = code[pc++];
        if (in.startsStatement) {
            if (--m_budget == 0) {
                SAVE();
                failure = NextBudgetStep();
                if (!failure.Ok()) {
                    // Memory ran out in the statement before; the budget at this one.
                    if (failure.Code() != ErrorCode::OutOfMemory) frame->statementPc = pc - 1;
                    fatal = true;
                    goto fail;
                }
            }
            frame->statementPc = pc - 1;
            if (m_debugging && ShouldBreak(statementAt[pc - 1])) {
                m_resumeSkip = true;
                pc -= 1;
                SAVE();
                return Outcome::Stopped;
            }
        }
        switch (in.op) {
            case Op::PushConstant:
                std::construct_at(&stack[sp++], constants[in.a]);
                break;
            case Op::PushMissing:
                stack[sp++] = Variant::Missing();
                break;
            case Op::PushErr:
                stack[sp++] = Variant::Object(m_errRef);
                break;
            case Op::Pop:
                stack[--sp] = Variant();
                break;
            case Op::LoadLocal:
                std::construct_at(&stack[sp++], locals[in.a].Deref());
                break;
            case Op::LoadGlobal:
                std::construct_at(&stack[sp++], m_globals[in.a]);
                break;
            case Op::StoreLocal: {
                Variant value = std::move(stack[--sp]);
                CHECK(StoreTo(locals[in.a], in.b, std::move(value)));
                break;
            }
            case Op::StoreGlobal: {
                Variant value = std::move(stack[--sp]);
                CHECK(StoreTo(m_globals[in.a], in.b, std::move(value)));
                break;
            }
            case Op::SetLocal:
            case Op::SetGlobal: {
                --sp;
                Variant value = std::move(stack[sp]);
                CHECK(RequireObject(value));
                Variant& slot = in.op == Op::SetLocal ? locals[in.a] : m_globals[in.a];
                CHECK(StoreTo(slot, in.b, std::move(value)));
                break;
            }
            case Op::RefLocal:
                stack[sp++] = Variant::Reference(locals[in.a], frame->procedure->localTypes[in.a]);
                break;
            case Op::RefGlobal:
                stack[sp++] = Variant::Reference(m_globals[in.a], m_program->globals[in.a].rawType);
                break;
            case Op::LoadIndexed:
            case Op::IndexValue: {
                const std::size_t count = in.b;
                const std::size_t first = sp - count;
                const Variant& holder = in.op == Op::LoadIndexed ? SlotOf(*frame, in.a).Deref()
                                                                 : stack[first - 1].Deref();
                if (!holder.IsArray()) CHECK(NotAnArray(holder));
                std::size_t offset = 0;
                CHECK(ElementOffset(holder, stack + first, count, offset));
                Variant element = holder.AsArray().At(offset);
                for (std::size_t i = first; i < sp; ++i) stack[i] = Variant();
                sp = first;
                if (in.op == Op::IndexValue) --sp;
                stack[sp++] = std::move(element);
                break;
            }
            case Op::StoreIndexed:
            case Op::SetIndexed: {
                const std::size_t count = in.b;
                const std::size_t first = sp - count - 1;
                Variant& holder = SlotOf(*frame, in.a).Deref();
                if (in.op == Op::SetIndexed) CHECK(RequireObject(stack[sp - 1]));
                if (!holder.IsArray()) CHECK(NotAnArray(holder));
                std::size_t offset = 0;
                CHECK(ElementOffset(holder, stack + first, count, offset));
                CHECK(holder.MutableArray().Store(offset, stack[sp - 1].Deref()));
                for (std::size_t i = first; i < sp; ++i) stack[i] = Variant();
                sp = first;
                break;
            }
            case Op::Binary: {
                Variant& left = stack[sp - 2];
                Variant& right = stack[sp - 1];
                Variant out;
                if (!FastBinary(static_cast<BinaryOperator>(in.a), left, right, out))
                    CHECK(ApplyBinary(static_cast<BinaryOperator>(in.a), left, right, out));
                Replace(left, std::move(out));
                Replace(right, Variant());
                --sp;
                break;
            }
            case Op::BinaryConstant:
            case Op::BinaryLocal: {
                Variant& left = stack[sp - 1];
                const Variant& right =
                    in.op == Op::BinaryConstant ? constants[in.a] : locals[in.a].Deref();
                const auto op = static_cast<BinaryOperator>(in.b);
                Variant out;
                if (!FastBinary(op, left, right, out)) CHECK(ApplyBinary(op, left, right, out));
                Replace(left, std::move(out));
                break;
            }
            case Op::Negate: {
                Variant out;
                CHECK(Negate(stack[sp - 1], out));
                stack[sp - 1] = std::move(out);
                break;
            }
            case Op::Not: {
                Variant out;
                CHECK(Not(stack[sp - 1], out));
                stack[sp - 1] = std::move(out);
                break;
            }
            case Op::Jump:
                if (static_cast<std::size_t>(in.a) < pc) CANCEL_POINT();
                pc = static_cast<std::size_t>(in.a);
                break;
            case Op::JumpIfFalse:
            case Op::JumpIfTrue: {
                const Variant condition = std::move(stack[--sp]);
                bool truth = false;
                if (condition.RawType() == RawTypeOf(VarType::Boolean)) {
                    truth = condition.AsBoolean();
                } else if (!condition.IsNull()) {
                    CHECK(ToBoolean(condition, truth));
                }
                if (truth == (in.op == Op::JumpIfTrue)) {
                    if (static_cast<std::size_t>(in.a) < pc) CANCEL_POINT();
                    pc = static_cast<std::size_t>(in.a);
                }
                break;
            }
            case Op::ForInit: {
                const LoopInfo& loop = frame->procedure->loops[in.b];
                Variant step;
                Variant end;
                CHECK(ToNumeric(stack[sp - 1], step));
                CHECK(ToNumeric(stack[sp - 2], end));
                if (step.IsNull() || end.IsNull()) CHECK(ErrorCode::InvalidUseOfNull);
                Variant& counter = SlotOf(*frame, loop.variable);
                CHECK(StoreTo(counter, loop.variableType, std::move(stack[sp - 3])));
                for (std::size_t i = sp - 3; i < sp; ++i) stack[i] = Variant();
                sp -= 3;
                locals[loop.hidden] = std::move(end);
                locals[loop.hidden + 1] = std::move(step);
                bool more = false;
                CHECK(ForContinues(counter.Deref(), locals[loop.hidden], locals[loop.hidden + 1],
                                   more));
                if (!more) pc = static_cast<std::size_t>(in.a);
                break;
            }
            case Op::ForNext: {
                const LoopInfo& loop = frame->procedure->loops[in.b];
                Variant& counter = SlotOf(*frame, loop.variable);
                const Variant& end = locals[loop.hidden];
                const Variant& step = locals[loop.hidden + 1];
                // Reached without its For (a jump into the body): no bounds to go by.
                if (step.IsEmpty()) CHECK(ErrorCode::ForLoopNotInitialized);
                if (CountOn(counter, loop.variableType, end, step)) {
                    CANCEL_POINT();
                    pc = static_cast<std::size_t>(in.a);
                    break;
                }
                Variant next;
                if (!FastBinary(BinaryOperator::Add, counter.Deref(), step, next))
                    CHECK(Add(counter.Deref(), step, next));
                CHECK(StoreTo(counter, loop.variableType, std::move(next)));
                bool more = false;
                CHECK(ForContinues(counter.Deref(), end, step, more));
                if (more) {
                    CANCEL_POINT();
                    pc = static_cast<std::size_t>(in.a);
                } else {
                    locals[loop.hidden] = Variant();
                    locals[loop.hidden + 1] = Variant();
                }
                break;
            }
            case Op::ForEachInit: {
                const LoopInfo& loop = frame->procedure->loops[in.b];
                Variant group = std::move(stack[--sp]);
                const Variant& value = group.Deref();
                if (!value.IsArray()) CHECK(NotAnArray(value));
                if (value.AsArray().Size() == 0) {
                    pc = static_cast<std::size_t>(in.a);
                    break;
                }
                Variant first = value.AsArray().At(0);
                locals[loop.hidden] = value;
                locals[loop.hidden + 1] = Variant::Long(0);
                CHECK(StoreTo(SlotOf(*frame, loop.variable), loop.variableType, std::move(first)));
                break;
            }
            case Op::ForEachNext: {
                const LoopInfo& loop = frame->procedure->loops[in.b];
                Variant& group = locals[loop.hidden];
                if (!group.IsArray()) CHECK(ErrorCode::ForLoopNotInitialized);
                const std::int32_t next = locals[loop.hidden + 1].AsLong() + 1;
                if (static_cast<std::size_t>(next) >= group.AsArray().Size()) {
                    group = Variant();
                    break;
                }
                locals[loop.hidden + 1] = Variant::Long(next);
                CHECK(StoreTo(SlotOf(*frame, loop.variable), loop.variableType,
                              Variant(group.AsArray().At(static_cast<std::size_t>(next)))));
                CANCEL_POINT();
                pc = static_cast<std::size_t>(in.a);
                break;
            }
            case Op::Call: {
                CANCEL_POINT();
                const CompiledProcedure& callee = m_program->procedures[in.a];
                const std::size_t first = sp - in.b;
                SAVE();
                m_sp = first;
                const Status status = PushFrame(in.a, callee, stack + first, in.b);
                for (std::size_t i = first; i < sp; ++i) m_stack[i] = Variant();
                if (!status.Ok()) {
                    m_sp = sp;
                    fatal = status.Code() == ErrorCode::OutOfStackSpace;
                    failure = status;
                    LOAD();
                    goto fail;
                }
                LOAD();
                break;
            }
            case Op::Return: {
                Variant value;
                if (in.b == 1) {
                    value = std::move(stack[--sp]);
                } else if (frame->procedure->returnSlot >= 0) {
                    value = locals[frame->procedure->returnSlot].Deref();
                }
                if (frame->handler != Handler::None || frame->inHandler) m_err->Clear();
                SAVE();
                PopFrame();
                if (m_frames.size() == baseDepth) {
                    m_returned = std::move(value);
                    return Outcome::Returned;
                }
                LOAD();
                stack[sp++] = std::move(value);
                if (m_debugging && StopsAfterReturn()) {
                    // A step out of a procedure stands at the statement that called it.
                    m_resumeSkip = false;
                    SAVE();
                    return Outcome::Stopped;
                }
                break;
            }
            case Op::CallBuiltin: {
                const std::size_t first = sp - in.b;
                Variant result;
                CHECK(CallBuiltin(frame->procedure->builtins[in.a], m_builtins,
                                  std::span<const Variant>(stack + first, in.b), result));
                for (std::size_t i = first; i < sp; ++i) stack[i] = Variant();
                sp = first;
                stack[sp++] = std::move(result);
                break;
            }
            case Op::CallHost: {
                const HostBinding& host = m_program->hosts[in.a];
                const std::size_t first = sp - in.b;
                for (std::size_t i = 0; i < in.b; ++i) {
                    const ParameterSpec& spec = host.parameters[i];
                    Variant& argument = stack[first + i];
                    if (spec.optional && argument.IsMissing()) {
                        argument = spec.defaultValue;
                    } else if (spec.byVal || !argument.IsReference()) {
                        CHECK(ChangeRawType(argument, spec.rawType, argument));
                    }
                }
                Variant result;
                SAVE();
                CHECK_STATUS(host.function(*this, std::span<Variant>(stack + first, in.b), result));
                if (host.isFunction) {
                    CHECK(ChangeRawType(result, host.returnType, result));
                } else {
                    result = Variant();
                }
                for (std::size_t i = first; i < sp; ++i) stack[i] = Variant();
                sp = first;
                stack[sp++] = std::move(result);
                break;
            }
            case Op::InvokeGlobal:
            case Op::PutGlobal:
            case Op::PutRefGlobal: {
                if (!m_globalValid) CHECK(ErrorCode::ObjectNotSet);
                const std::size_t first = sp - in.b;
                const InvokeKind kind = in.op == Op::InvokeGlobal ? InvokeKind::Get
                                        : in.op == Op::PutGlobal  ? InvokeKind::Put
                                                                  : InvokeKind::PutRef;
                Variant result;
                SAVE();
                CHECK_STATUS(
                    m_global->Invoke(in.a, kind, std::span<Variant>(stack + first, in.b), result));
                for (std::size_t i = first; i < sp; ++i) stack[i] = Variant();
                sp = first;
                if (kind == InvokeKind::Get) stack[sp++] = std::move(result);
                break;
            }
            case Op::InvokeMember:
            case Op::PutMember:
            case Op::PutRefMember: {
                const std::size_t first = sp - in.b;
                Dispatch* object = nullptr;
                CHECK(ObjectOf(stack[first - 1], object));
                const InvokeKind kind = in.op == Op::InvokeMember ? InvokeKind::Get
                                        : in.op == Op::PutMember  ? InvokeKind::Put
                                                                  : InvokeKind::PutRef;
                const MemberId id = object->FindMember(frame->procedure->memberNames[in.a]);
                Variant result;
                SAVE();
                CHECK_STATUS(
                    object->Invoke(id, kind, std::span<Variant>(stack + first, in.b), result));
                for (std::size_t i = first - 1; i < sp; ++i) stack[i] = Variant();
                sp = first - 1;
                if (kind == InvokeKind::Get) stack[sp++] = std::move(result);
                break;
            }
            case Op::OnErrorGoTo:
                frame->handler = Handler::Label;
                frame->handlerPc = static_cast<std::size_t>(in.a);
                m_err->Clear();
                break;
            case Op::OnErrorResumeNext:
                frame->handler = Handler::ResumeNext;
                m_err->Clear();
                break;
            case Op::OnErrorGoToZero:
                frame->handler = Handler::None;
                m_err->Clear();
                break;
            case Op::Resume:
            case Op::ResumeNext:
            case Op::ResumeLabel:
                if (!frame->inHandler) CHECK(ErrorCode::ResumeWithoutError);
                frame->inHandler = false;
                m_err->Clear();
                if (in.op == Op::Resume) {
                    pc = frame->failedStatementPc;
                } else if (in.op == Op::ResumeNext) {
                    pc = ResumeNextPc(*frame, frame->failedStatementPc);
                } else {
                    pc = static_cast<std::size_t>(in.a);
                }
                CANCEL_POINT();
                break;
            case Op::ReDim: {
                const ReDimInfo& info = frame->procedure->redims[in.b];
                const std::size_t count = static_cast<std::size_t>(info.dimensions);
                const std::size_t first = sp - 2 * count;
                std::array<ArrayBound, kMaxDimensions> bounds{};
                if (count > kMaxDimensions) CHECK(ErrorCode::SubscriptOutOfRange);
                for (std::size_t d = 0; d < count; ++d) {
                    std::int32_t lower = 0;
                    std::int32_t upper = 0;
                    CHECK(ToLong(stack[first + 2 * d], lower));
                    CHECK(ToLong(stack[first + 2 * d + 1], upper));
                    const std::int64_t size = std::int64_t{upper} - lower + 1;
                    if (size < 0 || size > INT32_MAX) CHECK(ErrorCode::SubscriptOutOfRange);
                    bounds[d] = {lower, static_cast<std::int32_t>(size)};
                }
                for (std::size_t i = first; i < sp; ++i) stack[i] = Variant();
                sp = first;
                const std::span<const ArrayBound> written(bounds.data(), count);
                Variant& variable = SlotOf(*frame, in.a).Deref();
                if (info.typedArray || (info.preserve && variable.IsArray())) {
                    if (!variable.IsArray()) CHECK(ErrorCode::TypeMismatch);
                    CHECK(variable.MutableArray().Resize(written, info.preserve));
                } else {
                    // The old array goes first so that its memory counts toward the new one's.
                    variable = Variant();
                    VariantArray array(info.element);
                    CHECK(VariantArray::Make(info.element, written, array));
                    variable = Variant::Array(std::move(array));
                }
                break;
            }
            case Op::Erase: {
                Variant& variable = SlotOf(*frame, in.a).Deref();
                if (!variable.IsArray()) CHECK(ErrorCode::TypeMismatch);
                VariantArray& array = variable.MutableArray();
                if (in.b == 1) {
                    const std::vector<ArrayBound> bounds = array.Bounds();
                    CHECK(array.Resize(bounds, false));
                } else {
                    array.Clear();
                }
                break;
            }
            case Op::Stop:
                if (m_evaluating) break;
                m_resumeSkip = false;
                SAVE();
                return Outcome::Stopped;
            case Op::PrintItem: {
                const Variant value = std::move(stack[--sp]);
                CHECK(m_print.Add(value));
                if (in.a != 0) m_print.Separate(static_cast<char>(in.a));
                break;
            }
            case Op::PrintSeparator:
                m_print.Separate(static_cast<char>(in.a));
                break;
            case Op::PrintEnd:
                SAVE();
                m_print.Finish(m_builtins.Host());
                break;
        }
        continue;

    fail:
        SAVE();
        if (!HandleError(failure, fatal, baseDepth)) return Outcome::Failed;
        failure = Status();
        fatal = false;
        LOAD();
    }
#undef SAVE
#undef LOAD
#undef CHECK
#undef CHECK_STATUS
#undef CANCEL_POINT
}

}  // namespace enable
