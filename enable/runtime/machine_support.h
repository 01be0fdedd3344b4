#pragma once

// What the interpreter loop (machine.cpp) and the instructions it hands off (instructions.cpp)
// share; nothing else includes this.

#include <cstddef>

#include "enable/runtime/fast_arithmetic.h"
#include "enable/values/coercion.h"
#include "enable/values/variant.h"

namespace enable::machine {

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

inline ErrorCode RequireObject(const Variant& value) {
    return value.Deref().IsObject() ? ErrorCode::None : ErrorCode::ObjectRequired;
}

// Empties the operand stack's slots [first, end): the machine keeps every slot above the top
// Empty, so a push constructs in place.
inline void ClearValues(Variant* stack, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) Replace(stack[i], Variant());
}

}  // namespace enable::machine
