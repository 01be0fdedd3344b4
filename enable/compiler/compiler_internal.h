#pragma once

// The compiler's state, shared by its source files; no other code includes this.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "enable/compiler/compiler.h"
#include "enable/compiler/literal_value.h"
#include "enable/values/variant_array.h"

namespace enable::compiling {

// Raised to abandon the statement (or declaration) being compiled; the caller records it as a
// diagnostic and goes on with the next one.
struct CompileError {
    std::string message;
    SourcePosition position;
};

[[noreturn]] void Fail(std::string message, SourcePosition position);

// The raw type of a declared variable: the element type with the array flag for an array.
VarType ElementTypeOf(const TypeName& type);
std::uint16_t SlotTypeOf(const TypeName& type, bool isArray);

// A constant expression's value: literals, constants (found by lookup; null for a name that is
// none) and operators. CompileError for anything else or an operation that fails.
using ConstantLookup = std::function<const Variant*(const NameExpression& name)>;
Variant FoldConstant(const Expression& expression, const ConstantLookup& lookup);

// The bounds of a fixed array's declaration, from constant expressions.
std::vector<ArrayBound> FixedBounds(const VariableDeclaration& declaration,
                                    const ConstantLookup& lookup);

// A new variable's value: the type's default, or an array of the declared bounds (none for a
// dynamic one).
Variant InitialValue(const VariableDeclaration& declaration, const ConstantLookup& lookup);

// What a name in a procedure (or an evaluation) means.
struct Resolved {
    enum class Kind : std::uint8_t {
        None,
        Local,
        Global,
        Constant,
        Procedure,
        GlobalMember,
        Host,
        Err,
        Builtin,
    };
    Kind kind = Kind::None;
    int index = 0;  // slot, procedure, member id or host index
    std::uint16_t rawType = RawTypeOf(VarType::Variant);
    bool fixedArray = false;
    Variant value;  // a constant's
    BuiltinBinding builtin;

    bool IsVariable() const { return kind == Kind::Local || kind == Kind::Global; }
};

// How a name with arguments is used: as a value, or called as a statement (a Sub may be called;
// the single argument in parentheses may pass by value).
struct CallUse {
    bool statement = false;
    bool byValue = false;
};

// Compiles one procedure, or one expression for the debugger, into a CompiledProcedure of the
// program being built.
class ProcedureCompiler {
public:
    // unit: where the code stands; procedureIndex: the procedure being compiled (its own name
    // then means its value), -1 for an evaluation at module level.
    ProcedureCompiler(Program& program, const CompileOptions& options, CompiledProcedure& out,
                      int unit, int procedureIndex, bool optionExplicit,
                      std::vector<Diagnostic>& diagnostics);

    // The procedure's parameters, locals and statements; out.names, slots and code.
    void CompileProcedure(const Procedure& procedure);
    // An evaluation: the expression's value, then Return. Names resolve in out.names (the
    // procedure's) and above; no new variables.
    void CompileEvaluation(const Expression& expression);

private:
    struct LoopExits {
        ExitTarget target;
        std::vector<std::size_t> jumps;
    };

    // Emission.
    std::size_t Emit(Op op, std::int32_t a = 0, std::uint16_t b = 0);
    std::size_t Here() const { return m_out.code.size(); }
    void PatchTo(std::size_t at, std::size_t target);
    int Constant(Variant value);
    void PushConstant(Variant value);
    int NewLocal(std::uint16_t rawType, Variant initial);
    int Hidden() { return NewLocal(RawTypeOf(VarType::Variant), Variant()); }
    void StatementStart(SourcePosition position);

    // Declarations.
    void DeclareParameters(const Procedure& procedure);
    void DeclareLocals(const Block& block, bool allStatic);
    void DeclareVariable(const VariableDeclaration& declaration, bool isStatic);
    void DeclareConstant(const ConstantDeclaration& declaration);
    const Variant* FindConstant(const NameExpression& name);

    // Names.
    Resolved Resolve(const std::string& name, char suffix, SourcePosition position);
    Resolved ResolveOrCreate(const std::string& name, char suffix, SourcePosition position);
    bool IsOwnValue(const Resolved& r) const;

    // Expressions.
    void Value(const Expression& expression);
    void NameValue(const NameExpression& name);
    void CallValue(const CallExpression& call);
    // Pushes the object of a member call, or answers the variable it is lent from: an object in
    // a variable is lent (read from the variable when the call is made, no reference to it
    // counted) when nothing the call evaluates after it (its arguments, the value it writes) runs
    // any code that could set the variable. kObjectOnStack when it was pushed.
    Place MemberObject(const Expression* object, SourcePosition position,
                       const std::vector<ExpressionPtr>& arguments = {},
                       const Expression* value = nullptr);
    // Whether evaluating the expression runs no code: literals, constants, variables and the
    // operators on them (an argument left out too).
    bool RunsNoCode(const Expression* expression);
    void Arguments(const std::vector<ExpressionPtr>& arguments, bool references);
    int ProcedureArguments(const std::vector<ParameterSpec>& parameters,
                           const std::vector<ExpressionPtr>& arguments, SourcePosition position,
                           bool byValue);
    bool PushReference(const Expression& argument, std::uint16_t parameterType);
    // A late-bound call site of the member, its object found where MemberObject left it.
    int MemberSite(const std::string& name, Place object = kObjectOnStack);
    // The stack slot a member call at the site does not pop: 1 when its object is lent from a
    // variable, 0 when it stands on the stack.
    int LentObjectSlots(std::int32_t site) const;
    void CallResolved(const Resolved& r, const std::vector<ExpressionPtr>& arguments,
                      bool hasArguments, SourcePosition position, const std::string& name,
                      CallUse use = {});

    // Statements.
    void CompileBlock(const Block& block);
    void CompileStatement(const Statement& statement);
    void Assign(const Expression& target, const Expression& value, bool isSet);
    void CallStatement(const enable::CallStatement& call);
    void If(const IfStatement& statement);
    // Whether the statement is a block whose header emits code of its own (see BlockSpan).
    static bool HasHeaderCode(const Statement& statement);
    void StatementCode(const Statement& statement, std::size_t start);
    void Select(const SelectStatement& statement);
    void For(const ForStatement& statement);
    void ForEach(const ForEachStatement& statement);
    void Do(const DoStatement& statement, std::size_t start);
    void While(const WhileStatement& statement, std::size_t start);
    void Exit(const ExitStatement& statement);
    void With(const WithStatement& statement);
    void ReDim(const ReDimStatement& statement);
    void Erase(const EraseStatement& statement);
    void Print(const DebugPrintStatement& statement);
    Place VariablePlace(const Expression& name, std::uint16_t& rawType, bool& fixedArray);
    void JumpToLabel(Op op, const LabelReference& label);

    Program& m_program;
    const CompileOptions& m_options;
    CompiledProcedure& m_out;
    int m_unit;
    int m_procedureIndex;
    bool m_optionExplicit;
    bool m_evaluation = false;
    bool m_allStatic = false;
    std::vector<Diagnostic>& m_diagnostics;
    int m_stack = 0;
    int m_pendingStatement = -1;  // the next instruction starts this statement
    std::vector<int> m_withSlots;
    std::vector<LoopExits> m_loops;
    std::vector<std::size_t> m_exitProcedure;
    std::unordered_map<std::string, std::size_t> m_labels;
    std::vector<std::pair<std::size_t, LabelReference>> m_labelJumps;
};

}  // namespace enable::compiling
