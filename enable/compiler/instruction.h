#pragma once

#include <cstddef>
#include <cstdint>

namespace enable {

// The virtual machine's operations. The first instruction of each statement is marked: there
// the statement budget is spent and the debugger may stop (the safe point). Operands: a (32-bit)
// and b (16-bit), as each says; "slot" is a frame's local slot or a program-wide global slot; the
// operand stack is "[... x y]" with y on top.
enum class Op : std::uint8_t {
    PushConstant,  // a = constant index
    PushMissing,   // an argument left out
    PushErr,       // the Err object
    Pop,

    // Variables. Loads push the value (read through a reference); stores pop it and coerce it to
    // the slot's raw type b; refs push a reference to the slot (for ByRef arguments); sets pop an
    // object (Set), ObjectRequired for anything else.
    LoadLocal,
    StoreLocal,
    RefLocal,
    SetLocal,
    LoadGlobal,
    StoreGlobal,
    RefGlobal,
    SetGlobal,

    // Array elements and indexed values: a = place (see Place below), b = index count; the
    // indexes are on the stack, a store's value above them.
    LoadIndexed,
    StoreIndexed,
    SetIndexed,
    IndexValue,  // [value i1..in] -> element, b = n

    // Operators: Binary's a is the BinaryOperator; the two others take their right operand
    // from a constant or a local slot (a) with the operator in b.
    Binary,
    BinaryConstant,
    BinaryLocal,
    Negate,
    Not,

    // Jumps: a = target. A conditional jump pops its condition (Null counts as False); a jump
    // backwards checks the cancel flag.
    Jump,
    JumpIfFalse,
    JumpIfTrue,

    // Loops: a = exit target (init) or body start (next); b = the procedure's loop index.
    ForInit,
    ForNext,
    ForEachInit,
    ForEachNext,

    // Calls: b = argument count, the arguments on the stack in order. A value is pushed after
    // every call (Empty for a Sub).
    Call,          // a = procedure index
    CallBuiltin,   // a = builtin index
    CallHost,      // a = host function index
    InvokeGlobal,  // a = global member site; get or method
    PutGlobal,     // a = global member site; value on top (b counts it)
    PutRefGlobal,
    InvokeMember,  // a = member site; [object args] -> result
    PutMember,     // [object args value], b counts args and value
    PutRefMember,
    Return,

    // Error handling.
    OnErrorGoTo,  // a = handler pc
    OnErrorResumeNext,
    OnErrorGoToZero,
    Resume,       // retry the failed statement
    ResumeNext,   // the statement after it
    ResumeLabel,  // a = target pc

    ReDim,  // a = place, b = the procedure's redim index; bounds on the stack (lower, upper)*n
    Erase,  // a = place

    Stop,
    PrintItem,       // pops a value; a = the separator after it (0, ';' or ',')
    PrintSeparator,  // a = ';' or ','
    PrintEnd,        // finishes the line

    // Fused forms of the runs the compiler emits most (fusion.h), each written in place of the
    // run's first instruction, whose a and b it keeps; it reads the rest of its operands from the
    // run's other instructions, which stay as they were. On numbers it does the whole run at
    // once; on anything else it does the first instruction alone and goes on with the second.
    LoadBinaryLocal,          // LoadLocal, BinaryLocal
    LoadBinaryConstant,       // LoadLocal, BinaryConstant
    LoadBinaryLocalStore,     // LoadLocal, BinaryLocal, StoreLocal
    LoadBinaryConstantStore,  // LoadLocal, BinaryConstant, StoreLocal
    LoadBinaryLocalJump,      // LoadLocal, BinaryLocal (a comparison), JumpIfFalse or JumpIfTrue
    LoadBinaryConstantJump,   // LoadLocal, BinaryConstant (a comparison), JumpIfFalse or JumpIfTrue
    BinaryStore,              // Binary, StoreLocal
    BinaryJump,               // Binary (a comparison), JumpIfFalse or JumpIfTrue
};

inline constexpr std::size_t kOpCount = static_cast<std::size_t>(Op::BinaryJump) + 1;

// A variable named by one number: a local slot (>= 0) or global slot g as -1 - g.
using Place = std::int32_t;
inline constexpr Place LocalPlace(int slot) {
    return slot;
}
inline constexpr Place GlobalPlace(int slot) {
    return -1 - slot;
}
inline constexpr bool IsGlobalPlace(Place place) {
    return place < 0;
}
inline constexpr int PlaceSlot(Place place) {
    return place < 0 ? -1 - place : place;
}
// No variable: a member call's object is on the operand stack (CompiledProcedure::memberObjects).
inline constexpr Place kObjectOnStack = INT32_MIN;

struct Instruction {
    Op op;
    bool startsStatement = false;
    std::uint16_t b = 0;
    std::int32_t a = 0;
};

}  // namespace enable
