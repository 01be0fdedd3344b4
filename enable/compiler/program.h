#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "enable/automation/class_info.h"
#include "enable/builtins/builtins.h"
#include "enable/compiler/instruction.h"
#include "enable/syntax/declarations.h"
#include "enable/syntax/source_position.h"
#include "enable/values/error_code.h"
#include "enable/values/variant.h"

namespace enable {

class Instance;

// A function the host provides for a "Declare ... App" declaration. Arguments arrive converted
// to the declared parameter types (a ByRef one as a reference to the caller's variable when it
// passed one); the result is converted to the declared return type. A failure is a runtime error
// of the calling statement.
using HostFunction =
    std::function<Status(Instance& instance, std::span<Variant> arguments, Variant& result)>;

// Finds the host function of a declared name (any letter case); an empty function for a name the
// host doesn't know, which makes the declaration a compile error.
using HostFunctionLookup = std::function<HostFunction(std::string_view name)>;

// What one statement of the text is to the debugger: where it stands, and whether it is the
// first statement on its line (a breakpoint on a line stops there).
struct StatementInfo {
    SourcePosition position;
    bool firstOnLine = false;
};

// What a name means inside a procedure or at module level, as the compiler resolved it.
struct NameBinding {
    enum class Kind : std::uint8_t { Local, Global, Constant };
    Kind kind = Kind::Local;
    int slot = 0;
    std::uint16_t rawType = RawTypeOf(VarType::Variant);
    bool fixedArray = false;
    bool isPrivate = false;  // a module-level name its own unit alone sees
    Variant value;           // a constant's
};

// A parameter as a caller's arguments bind to it.
struct ParameterSpec {
    std::uint16_t rawType = RawTypeOf(VarType::Variant);
    bool byVal = false;
    bool optional = false;
    Variant defaultValue;  // Missing for an Optional Variant without one
};

// A For or For Each loop: its counter or element variable and two hidden slots (end and step,
// or the group and the position in it).
struct LoopInfo {
    Place variable = 0;
    std::uint16_t variableType = RawTypeOf(VarType::Variant);
    int hidden = 0;
};

// A block statement whose header computes something its body relies on (a loop, Select Case,
// With): its header's first instruction and the first instruction after its end.
struct BlockSpan {
    std::size_t header = 0;
    std::size_t end = 0;
};

// ReDim of one variable: the array's element type and whether its elements are kept.
struct ReDimInfo {
    VarType element = VarType::Variant;
    int dimensions = 0;
    bool preserve = false;
    bool typedArray = false;  // the variable is a declared array (else a Variant)
};

struct CompiledProcedure {
    std::string name;
    ProcedureKind kind = ProcedureKind::Sub;
    int unit = 0;
    bool isPrivate = false;
    SourcePosition position;
    std::vector<ParameterSpec> parameters;
    int returnSlot = -1;                 // a Function's value, a local slot
    std::vector<Variant> initialLocals;  // every local slot's value on entry (parameters too)
    std::vector<std::uint16_t> localTypes;
    int maxStack = 0;
    std::vector<Instruction> code;
    std::vector<std::int32_t> statementAt;  // by instruction: the statement it starts, or -1
    std::vector<LoopInfo> loops;
    // By header, in order: Resume Next after a failing header goes to the block's end.
    std::vector<BlockSpan> blocks;
    std::vector<ReDimInfo> redims;
    std::vector<Variant> constants;
    std::vector<BuiltinBinding> builtins;
    std::vector<std::string> memberNames;  // late-bound members, one per call site
    // Where each call site finds its object: the variable it is lent from (a Place), or
    // kObjectOnStack when the object stands on the operand stack below the arguments.
    std::vector<Place> memberObjects;
    // The procedure's own names (parameters, locals, statics, constants) by capitalised name.
    std::unordered_map<std::string, NameBinding> names;
};

// A global slot: a module variable of some unit, or a Static local.
struct GlobalSlot {
    std::string name;  // as declared; empty for a Static local
    std::uint16_t rawType = RawTypeOf(VarType::Variant);
    Variant initial;
};

struct HostBinding {
    std::string name;
    HostFunction function;
    std::vector<ParameterSpec> parameters;
    std::uint16_t returnType = RawTypeOf(VarType::Variant);
    bool isFunction = true;
};

// What one unit declares at module level: public names are seen by every unit, private ones by
// their own only.
struct UnitNames {
    int unit = 0;
    std::unordered_map<std::string, NameBinding> names;  // by capitalised name
    std::unordered_map<std::string, int> procedures;     // the procedures' indexes
};

// A compiled program: the code of every procedure of every unit, the slots of the module
// variables, the constants, and the names the debugger's evaluations resolve. Immutable once
// built; any number of instances may run it (instance.h).
struct Program {
    std::vector<CompiledProcedure> procedures;
    std::vector<StatementInfo> statements;
    std::vector<GlobalSlot> globals;
    std::vector<HostBinding> hosts;
    std::unordered_map<std::string, int> hostNames;  // by capitalised name
    const ClassInfo* globalClass = nullptr;          // the class the global object must have
    std::vector<UnitNames> units;                    // in the order the texts were given

    // What a name means at module level as seen from a unit: a module variable or constant, or
    // a procedure, of the nearest unit that declares the name (any case) where unit can see it:
    // the unit's own first, then the other units' in order (a unit of -1 prefers the last unit,
    // the user's text). So a user's function hides a prelude constant of its name.
    struct ModuleEntity {
        const NameBinding* binding = nullptr;
        int procedure = -1;
    };
    ModuleEntity FindModuleEntity(std::string_view name, int unit) const;
    // The module variable or constant a name means, or null.
    const NameBinding* FindModuleName(std::string_view name, int unit) const {
        return FindModuleEntity(name, unit).binding;
    }
    // The procedure a name means, or -1.
    int FindProcedure(std::string_view name, int unit = -1) const {
        return FindModuleEntity(name, unit).procedure;
    }
};

}  // namespace enable
