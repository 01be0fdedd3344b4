// The instructions the interpreter loop hands off: arrays, the set-up and general steps of loops,
// calls out of the script (built-ins, host functions, objects), ReDim and Erase.
#include <array>
#include <memory>

#include "enable/automation/dispatch.h"
#include "enable/runtime/instance.h"
#include "enable/runtime/machine_support.h"
#include "enable/syntax/limits.h"
#include "enable/values/operators.h"
#include "enable/values/variant_array.h"

namespace enable {

namespace {

using machine::ClearValues;
using machine::RequireObject;
using machine::StoreTo;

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

// A failed call's status is made out of the way of the calls that succeed, whose paths then keep
// no string of a status in their frames.
[[gnu::cold, gnu::noinline]] bool MemberCallFailed(Status& failure, ErrorCode error) {
    failure = error;
    return false;
}

// The read of a member that may report a failure of its own: apart from the calls that make no
// status, for the same reason.
[[gnu::noinline]] bool ReadWithStatus(const MemberInfo& member, Dispatch& object,
                                      std::span<Variant> arguments, Variant& result,
                                      Status& failure) {
    Status status = member.read(object, arguments, result);
    if (status.Ok()) return true;
    failure = std::move(status);
    return false;
}

}  // namespace

ErrorCode Instance::LoadElement(const Frame& frame, const Instruction& in, Variant* stack,
                                std::size_t& sp) {
    const std::size_t count = in.b;
    const std::size_t first = sp - count;
    const Variant& holder =
        in.op == Op::LoadIndexed ? SlotOf(frame, in.a).Deref() : stack[first - 1].Deref();
    if (!holder.IsArray()) return NotAnArray(holder);
    std::size_t offset = 0;
    if (const ErrorCode e = ElementOffset(holder, stack + first, count, offset);
        e != ErrorCode::None) {
        return e;
    }
    Variant element = holder.AsArray().At(offset);
    ClearValues(stack, first, sp);
    sp = first;
    if (in.op == Op::IndexValue) --sp;
    stack[sp++] = std::move(element);
    return ErrorCode::None;
}

ErrorCode Instance::StoreElement(const Frame& frame, const Instruction& in, Variant* stack,
                                 std::size_t& sp) {
    const std::size_t count = in.b;
    const std::size_t first = sp - count - 1;
    Variant& holder = SlotOf(frame, in.a).Deref();
    if (in.op == Op::SetIndexed) {
        if (const ErrorCode e = RequireObject(stack[sp - 1]); e != ErrorCode::None) return e;
    }
    if (!holder.IsArray()) return NotAnArray(holder);
    std::size_t offset = 0;
    if (const ErrorCode e = ElementOffset(holder, stack + first, count, offset);
        e != ErrorCode::None) {
        return e;
    }
    if (const ErrorCode e = holder.MutableArray().Store(offset, stack[sp - 1].Deref());
        e != ErrorCode::None) {
        return e;
    }
    ClearValues(stack, first, sp);
    sp = first;
    return ErrorCode::None;
}

ErrorCode Instance::StartFor(const Frame& frame, const Instruction& in, Variant* stack,
                             std::size_t& sp, bool& more) {
    const LoopInfo& loop = frame.procedure->loops[in.b];
    Variant step;
    Variant end;
    if (const ErrorCode e = ToNumeric(stack[sp - 1], step); e != ErrorCode::None) return e;
    if (const ErrorCode e = ToNumeric(stack[sp - 2], end); e != ErrorCode::None) return e;
    if (step.IsNull() || end.IsNull()) return ErrorCode::InvalidUseOfNull;
    Variant& counter = SlotOf(frame, loop.variable);
    if (const ErrorCode e = StoreTo(counter, loop.variableType, std::move(stack[sp - 3]));
        e != ErrorCode::None) {
        return e;
    }
    ClearValues(stack, sp - 3, sp);
    sp -= 3;
    frame.locals[loop.hidden] = std::move(end);
    frame.locals[loop.hidden + 1] = std::move(step);
    return ForContinues(counter.Deref(), frame.locals[loop.hidden], frame.locals[loop.hidden + 1],
                        more);
}

ErrorCode Instance::StepFor(const Frame& frame, const Instruction& in, bool& more) {
    const LoopInfo& loop = frame.procedure->loops[in.b];
    Variant& counter = SlotOf(frame, loop.variable);
    const Variant& end = frame.locals[loop.hidden];
    const Variant& step = frame.locals[loop.hidden + 1];
    // Reached without its For (a jump into the body): no bounds to go by.
    if (step.IsEmpty()) return ErrorCode::ForLoopNotInitialized;
    Variant next;
    if (!FastBinary(BinaryOperator::Add, counter.Deref(), step, next)) {
        if (const ErrorCode e = Add(counter.Deref(), step, next); e != ErrorCode::None) return e;
    }
    if (const ErrorCode e = StoreTo(counter, loop.variableType, std::move(next));
        e != ErrorCode::None) {
        return e;
    }
    if (const ErrorCode e = ForContinues(counter.Deref(), end, step, more); e != ErrorCode::None)
        return e;
    if (!more) {
        frame.locals[loop.hidden] = Variant();
        frame.locals[loop.hidden + 1] = Variant();
    }
    return ErrorCode::None;
}

ErrorCode Instance::StartForEach(const Frame& frame, const Instruction& in, Variant* stack,
                                 std::size_t& sp, bool& more) {
    const LoopInfo& loop = frame.procedure->loops[in.b];
    Variant group = std::move(stack[--sp]);
    const Variant& value = group.Deref();
    if (!value.IsArray()) return NotAnArray(value);
    more = value.AsArray().Size() != 0;
    if (!more) return ErrorCode::None;
    Variant first = value.AsArray().At(0);
    frame.locals[loop.hidden] = value;
    frame.locals[loop.hidden + 1] = Variant::Long(0);
    return StoreTo(SlotOf(frame, loop.variable), loop.variableType, std::move(first));
}

ErrorCode Instance::StepForEach(const Frame& frame, const Instruction& in, bool& more) {
    const LoopInfo& loop = frame.procedure->loops[in.b];
    Variant& group = frame.locals[loop.hidden];
    if (!group.IsArray()) return ErrorCode::ForLoopNotInitialized;
    const std::int32_t next = frame.locals[loop.hidden + 1].AsLong() + 1;
    more = static_cast<std::size_t>(next) < group.AsArray().Size();
    if (!more) {
        group = Variant();
        return ErrorCode::None;
    }
    frame.locals[loop.hidden + 1] = Variant::Long(next);
    return StoreTo(SlotOf(frame, loop.variable), loop.variableType,
                   Variant(group.AsArray().At(static_cast<std::size_t>(next))));
}

ErrorCode Instance::CallBuiltinAt(const Frame& frame, const Instruction& in, Variant* stack,
                                  std::size_t& sp) {
    const std::size_t first = sp - in.b;
    Variant result;
    if (const ErrorCode e = CallBuiltin(frame.procedure->builtins[in.a], m_builtins,
                                        std::span<const Variant>(stack + first, in.b), result);
        e != ErrorCode::None) {
        return e;
    }
    ClearValues(stack, first, sp);
    sp = first;
    stack[sp++] = std::move(result);
    return ErrorCode::None;
}

Status Instance::CallHostAt(const Instruction& in, Variant* stack, std::size_t& sp) {
    const HostBinding& host = m_program->hosts[in.a];
    const std::size_t first = sp - in.b;
    for (std::size_t i = 0; i < in.b; ++i) {
        const ParameterSpec& spec = host.parameters[i];
        Variant& argument = stack[first + i];
        if (spec.optional && argument.IsMissing()) {
            argument = spec.defaultValue;
        } else if (spec.byVal || !argument.IsReference()) {
            if (const ErrorCode e = ChangeRawType(argument, spec.rawType, argument);
                e != ErrorCode::None) {
                return e;
            }
        }
    }
    Variant result;
    if (Status status = host.function(*this, std::span<Variant>(stack + first, in.b), result);
        !status.Ok()) {
        return status;
    }
    if (host.isFunction) {
        if (const ErrorCode e = ChangeRawType(result, host.returnType, result);
            e != ErrorCode::None) {
            return e;
        }
    } else {
        result = Variant();
    }
    ClearValues(stack, first, sp);
    sp = first;
    stack[sp++] = std::move(result);
    return {};
}

// A read called directly: through its plain form when the member has one, so a call that
// succeeds makes no status.
[[gnu::always_inline]] inline bool Instance::ReadMember(const MemberInfo& member, Dispatch& object,
                                                        std::span<Variant> arguments,
                                                        Variant& result, Status& failure) {
    if (member.plainRead) {
        const ErrorCode e = member.plainRead(object, arguments, result);
        return e == ErrorCode::None || MemberCallFailed(failure, e);
    }
    return ReadWithStatus(member, object, arguments, result, failure);
}

// A read of a global member given every parameter, none of them optional: every call a script
// makes into the function library (CalcMA, Sum ...). It goes straight to the member, with no
// status unless it fails; any other call takes the checked way.
bool Instance::InvokeGlobalAt(const Instruction& in, InvokeKind kind, Variant* stack,
                              std::size_t& sp, Status& failure) {
    const std::size_t first = sp - in.b;
    const std::span<Variant> arguments(stack + first, in.b);
    const MemberInfo* member = m_globalValid ? m_global->Class().Member(in.a) : nullptr;
    if (kind != InvokeKind::Get ||
        Dispatch::DirectArity(member) != static_cast<std::int32_t>(in.b) ||
        !Dispatch::NoneLeftOut(arguments)) {
        return InvokeGlobalChecked(in, kind, stack, sp, failure);
    }
    Variant result;
    if (!ReadMember(*member, *m_global, arguments, result, failure)) return false;
    ClearValues(stack, first, sp);
    sp = first;
    std::construct_at(&stack[sp++], std::move(result));
    return true;
}

[[gnu::noinline]] bool Instance::InvokeGlobalChecked(const Instruction& in, InvokeKind kind,
                                                     Variant* stack, std::size_t& sp,
                                                     Status& failure) {
    if (!m_globalValid) {
        failure = ErrorCode::ObjectNotSet;
        return false;
    }
    const std::size_t first = sp - in.b;
    const std::span<Variant> arguments(stack + first, in.b);
    Variant result;
    if (Status status = m_global->InvokeHeld(in.a, kind, arguments, result); !status.Ok()) {
        failure = std::move(status);
        return false;
    }
    ClearValues(stack, first, sp);
    sp = first;
    if (kind == InvokeKind::Get) std::construct_at(&stack[sp++], std::move(result));
    return true;
}

// Inlined into the member call, which runs it for every call.
[[gnu::always_inline]] inline Instance::MemberSite* Instance::SiteAt(const Frame& frame,
                                                                     std::int32_t site,
                                                                     const Dispatch& object) {
    if (!frame.memberSites) return nullptr;
    MemberSite& cached = frame.memberSites[site];
    if (cached.cls != &object.Class()) {
        cached.cls = &object.Class();
        cached.id = object.FindMember(frame.procedure->memberNames[static_cast<std::size_t>(site)]);
        cached.member = cached.cls->Member(cached.id);
        cached.directArity = Dispatch::DirectArity(cached.member);
    }
    return &cached;
}

MemberId Instance::MemberAt(const Frame& frame, std::int32_t site, const Dispatch& object) {
    if (const MemberSite* cached = SiteAt(frame, site, object)) return cached->id;
    return object.FindMember(frame.procedure->memberNames[static_cast<std::size_t>(site)]);
}

// A read given every parameter of a member with no optional one, what field objects' GetValue and
// SetValue make on every bar, goes straight to the member the call site keeps, with no status
// unless it fails; any other call takes the checked way.
bool Instance::InvokeMemberAt(const Frame& frame, const Instruction& in, InvokeKind kind,
                              Variant* stack, std::size_t& sp, bool dropsResult, Status& failure) {
    const std::size_t first = sp - in.b;
    // A lent object is read from its variable now, after the arguments, none of which ran code.
    const Place lentFrom = frame.procedure->memberObjects[static_cast<std::size_t>(in.a)];
    const bool lent = lentFrom != kObjectOnStack;
    Dispatch* object = nullptr;
    if (const ErrorCode e = ObjectOf(lent ? SlotOf(frame, lentFrom) : stack[first - 1], object);
        e != ErrorCode::None) {
        return MemberCallFailed(failure, e);
    }
    const std::size_t bottom = lent ? first : first - 1;
    const std::span<Variant> arguments(stack + first, in.b);
    const MemberSite* site = SiteAt(frame, in.a, *object);
    if (!site || kind != InvokeKind::Get || site->directArity != static_cast<std::int32_t>(in.b) ||
        !Dispatch::NoneLeftOut(arguments)) {
        return InvokeMemberChecked(frame, in, kind, *object, bottom, stack, sp, dropsResult,
                                   failure);
    }
    Variant result;
    // The object stands on the stack, or in the variable it is lent from, until the call returns
    // (a variable a host sets during a run keeps its old value alive: SetGlobal).
    if (!ReadMember(*site->member, *object, arguments, result, failure)) return false;
    ClearValues(stack, bottom, sp);
    sp = bottom;
    // The slot above the top is Empty: the result is made in it.
    if (!dropsResult) std::construct_at(&stack[sp++], std::move(result));
    return true;
}

[[gnu::noinline]] bool Instance::InvokeMemberChecked(const Frame& frame, const Instruction& in,
                                                     InvokeKind kind, Dispatch& object,
                                                     std::size_t bottom, Variant* stack,
                                                     std::size_t& sp, bool dropsResult,
                                                     Status& failure) {
    const std::size_t first = sp - in.b;
    const std::span<Variant> arguments(stack + first, in.b);
    Variant result;
    if (Status status = object.InvokeHeld(MemberAt(frame, in.a, object), kind, arguments, result);
        !status.Ok()) {
        failure = std::move(status);
        return false;
    }
    ClearValues(stack, bottom, sp);
    sp = bottom;
    if (kind == InvokeKind::Get && !dropsResult) std::construct_at(&stack[sp++], std::move(result));
    return true;
}

ErrorCode Instance::ReDimAt(const Frame& frame, const Instruction& in, Variant* stack,
                            std::size_t& sp) {
    const ReDimInfo& info = frame.procedure->redims[in.b];
    const std::size_t count = static_cast<std::size_t>(info.dimensions);
    const std::size_t first = sp - 2 * count;
    std::array<ArrayBound, kMaxDimensions> bounds{};
    if (count > kMaxDimensions) return ErrorCode::SubscriptOutOfRange;
    for (std::size_t d = 0; d < count; ++d) {
        std::int32_t lower = 0;
        std::int32_t upper = 0;
        if (const ErrorCode e = ToLong(stack[first + 2 * d], lower); e != ErrorCode::None) return e;
        if (const ErrorCode e = ToLong(stack[first + 2 * d + 1], upper); e != ErrorCode::None)
            return e;
        const std::int64_t size = std::int64_t{upper} - lower + 1;
        if (size < 0 || size > INT32_MAX) return ErrorCode::SubscriptOutOfRange;
        bounds[d] = {lower, static_cast<std::int32_t>(size)};
    }
    ClearValues(stack, first, sp);
    sp = first;
    const std::span<const ArrayBound> written(bounds.data(), count);
    Variant& variable = SlotOf(frame, in.a).Deref();
    if (info.typedArray || (info.preserve && variable.IsArray())) {
        if (!variable.IsArray()) return ErrorCode::TypeMismatch;
        return variable.MutableArray().Resize(written, info.preserve);
    }
    // The old array goes first so that its memory counts toward the new one's.
    variable = Variant();
    VariantArray array(info.element);
    if (const ErrorCode e = VariantArray::Make(info.element, written, array); e != ErrorCode::None)
        return e;
    variable = Variant::Array(std::move(array));
    return ErrorCode::None;
}

ErrorCode Instance::EraseAt(const Frame& frame, const Instruction& in) {
    Variant& variable = SlotOf(frame, in.a).Deref();
    if (!variable.IsArray()) return ErrorCode::TypeMismatch;
    VariantArray& array = variable.MutableArray();
    if (in.b == 1) {
        const std::vector<ArrayBound> bounds = array.Bounds();
        return array.Resize(bounds, false);
    }
    array.Clear();
    return ErrorCode::None;
}

}  // namespace enable
