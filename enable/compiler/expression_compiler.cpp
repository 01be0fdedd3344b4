/*
 * Turns expression trees into stack-machine instructions for one procedure or one evaluated
 * expression. Value walks the tree and leaves a single result on the operand stack; names go
 * through Resolve and then CallResolved, which picks the load, constant or call that fits.
 * Instructions are appended through Emit, which also tracks the stack depth, so a member site or
 * redim entry must exist before the instruction that refers to it is emitted. Arguments are pushed
 * left to right ahead of their call, by reference where the callee may write back.
 */
#include <algorithm>

#include "enable/compiler/compiler_internal.h"
#include "enable/compiler/fusion.h"
#include "enable/text/cp1252.h"

namespace enable::compiling {

namespace {

// Anything past this many arguments is no call a script needs; the count must fit an operand.
constexpr std::size_t kMaxArguments = 255;

}  // namespace

ProcedureCompiler::ProcedureCompiler(Program& program, const CompileOptions& options,
                                     CompiledProcedure& out, int unit, int procedureIndex,
                                     bool optionExplicit, std::vector<Diagnostic>& diagnostics)
    : m_program(program),
      m_options(options),
      m_out(out),
      m_unit(unit),
      m_procedureIndex(procedureIndex),
      m_optionExplicit(optionExplicit),
      m_diagnostics(diagnostics) {}

// Appends one instruction and returns its index, which PatchTo can use later. The switch gives the
// instruction's net effect on the operand stack; the highest depth reached becomes maxStack, so a
// new operation that changes the depth needs a case here.
std::size_t ProcedureCompiler::Emit(Op op, std::int32_t a, std::uint16_t b) {
    int delta = 0;
    switch (op) {
        case Op::PushConstant:
        case Op::PushMissing:
        case Op::PushErr:
        case Op::LoadLocal:
        case Op::RefLocal:
        case Op::LoadGlobal:
        case Op::RefGlobal:
            delta = 1;
            break;
        case Op::Pop:
        case Op::StoreLocal:
        case Op::SetLocal:
        case Op::StoreGlobal:
        case Op::SetGlobal:
        case Op::Binary:
        case Op::JumpIfFalse:
        case Op::JumpIfTrue:
        case Op::PrintItem:
        case Op::ForEachInit:
            delta = -1;
            break;
        case Op::LoadIndexed:
            // The indexes are popped and one element is pushed: two indexes give 1 - 2 = -1.
            delta = 1 - b;
            break;
        case Op::StoreIndexed:
        case Op::SetIndexed:
            // The stored value lies above the b indexes and is popped with them, and nothing is
            // pushed back.
            delta = -(b + 1);
            break;
        case Op::PutMember:
        case Op::PutRefMember:
            // Here b already counts the arguments and the value, and the extra one is the object
            // below them. A lent object was never pushed, so its slot is added back: with b = 2
            // the change is -3 for an object on the stack and -2 for a lent one.
            delta = -(b + 1) + LentObjectSlots(a);
            break;
        case Op::IndexValue:
            delta = -b;
            break;
        case Op::InvokeMember:
            // The result takes the place of the object, so only the arguments count. With a lent
            // object the result needs a slot of its own: b = 0 then gives +1.
            delta = -b + LentObjectSlots(a);
            break;
        case Op::ForInit:
            delta = -3;
            break;
        case Op::Call:
        case Op::CallBuiltin:
        case Op::CallHost:
        case Op::InvokeGlobal:
            delta = 1 - b;
            break;
        case Op::PutGlobal:
        case Op::PutRefGlobal:
            delta = -b;
            break;
        case Op::ReDim:
            // Each dimension has a lower and an upper bound on the stack, so two dimensions pop
            // four values. The redims entry at b is read here and must be complete before this
            // call.
            delta = -2 * m_out.redims[b].dimensions;
            break;
        // The remaining operations count as neutral. Negate, for instance, replaces the top value,
        // and BinaryLocal does the same because its right operand comes from a slot.
        default:
            break;
    }
    m_stack += delta;
    m_out.maxStack = std::max(m_out.maxStack, m_stack);
    // A pending statement index of 0 or more marks this instruction as the statement's first. It
    // is then reset to -1, so the instructions that follow stay unmarked until another statement
    // is set pending. statementAt grows in step with code and is read by the same index.
    m_out.code.push_back(Instruction{op, m_pendingStatement >= 0, b, a});
    m_out.statementAt.push_back(m_pendingStatement);
    m_pendingStatement = -1;
    return m_out.code.size() - 1;
}

// Fills in the target of a jump emitted before its destination was known; at is the index Emit
// returned for it.
void ProcedureCompiler::PatchTo(std::size_t at, std::size_t target) {
    m_out.code[at].a = static_cast<std::int32_t>(target);
}

// Each call appends a new entry, even for an equal value, and returns its index as an operand.
int ProcedureCompiler::Constant(Variant value) {
    m_out.constants.push_back(std::move(value));
    return static_cast<int>(m_out.constants.size() - 1);
}

void ProcedureCompiler::PushConstant(Variant value) {
    Emit(Op::PushConstant, Constant(std::move(value)));
}

// localTypes and initialLocals are parallel: a slot number indexes both, so they must grow
// together.
int ProcedureCompiler::NewLocal(std::uint16_t rawType, Variant initial) {
    m_out.localTypes.push_back(rawType);
    m_out.initialLocals.push_back(std::move(initial));
    return static_cast<int>(m_out.localTypes.size() - 1);
}

// Records the name and where the object is found under one index. Emit looks up the object's place
// through LentObjectSlots, so the site has to be made first, as happens when this call is an
// argument of Emit.
int ProcedureCompiler::MemberSite(const std::string& name, Place object) {
    m_out.memberNames.push_back(name);
    m_out.memberObjects.push_back(object);
    return static_cast<int>(m_out.memberNames.size() - 1);
}

// Looks a name up without creating anything, and the order of the steps is the shadowing rule:
// locals, module variables, constants and procedures, members of the global class, host names,
// Err, then built-ins. The kind stays None when nothing matches, and the caller decides whether
// that is an error.
Resolved ProcedureCompiler::Resolve(const std::string& name, char suffix, SourcePosition) {
    Resolved r;
    const std::string key = UpperCase(name);
    const auto bind = [&r](const NameBinding& binding) {
        r.kind = binding.kind == NameBinding::Kind::Local    ? Resolved::Kind::Local
                 : binding.kind == NameBinding::Kind::Global ? Resolved::Kind::Global
                                                             : Resolved::Kind::Constant;
        r.index = binding.slot;
        r.rawType = binding.rawType;
        r.fixedArray = binding.fixedArray;
        r.value = binding.value;
    };
    if (const auto local = m_out.names.find(key); local != m_out.names.end()) {
        bind(local->second);
        return r;
    }
    const Program::ModuleEntity entity = m_program.FindModuleEntity(name, m_unit);
    if (entity.binding) {
        bind(*entity.binding);
        return r;
    }
    if (entity.procedure >= 0) {
        r.kind = Resolved::Kind::Procedure;
        r.index = entity.procedure;
        return r;
    }
    if (m_program.globalClass) {
        if (const MemberId id = m_program.globalClass->Find(name); id != kUnknownMember) {
            r.kind = Resolved::Kind::GlobalMember;
            r.index = id;
            return r;
        }
    }
    if (const auto host = m_program.hostNames.find(key); host != m_program.hostNames.end()) {
        r.kind = Resolved::Kind::Host;
        r.index = host->second;
        return r;
    }
    // Err matches only without a type suffix, and only after the scopes above, so a script
    // variable of that name hides it.
    if (key == "ERR" && suffix == 0) {
        r.kind = Resolved::Kind::Err;
        return r;
    }
    if (const BuiltinBinding builtin = FindBuiltin(name, suffix)) {
        r.kind = Resolved::Kind::Builtin;
        r.builtin = builtin;
    }
    return r;
}

Resolved ProcedureCompiler::ResolveOrCreate(const std::string& name, char suffix,
                                            SourcePosition position) {
    Resolved r = Resolve(name, suffix, position);
    if (r.kind != Resolved::Kind::None) return r;
    // With Option Explicit an unknown name is an error. An evaluation refuses it as well, so
    // evaluating an expression never adds a local to the procedure.
    if (m_optionExplicit || m_evaluation) Fail("Variable not defined: " + name, position);
    TypeName type;
    type.type = TypeOfSuffix(suffix);
    NameBinding binding;
    binding.kind = NameBinding::Kind::Local;
    binding.rawType = SlotTypeOf(type, false);
    binding.slot = NewLocal(binding.rawType, DefaultValue(ElementTypeOf(type)));
    m_out.names.emplace(UpperCase(name), binding);
    // Looking the name up again finds the new binding and fills the result in the same way as for
    // a declared local.
    return Resolve(name, suffix, position);
}

// True for the slot that holds a function's own return value; a negative returnSlot means the
// procedure has none.
bool ProcedureCompiler::IsOwnValue(const Resolved& r) const {
    return r.kind == Resolved::Kind::Local && m_out.returnSlot >= 0 && r.index == m_out.returnSlot;
}

void ProcedureCompiler::Value(const Expression& e) {
    switch (e.kind) {
        case ExpressionKind::Literal:
            PushConstant(LiteralValue(e.As<LiteralExpression>()));
            return;
        case ExpressionKind::Paren:
            Value(*e.As<ParenExpression>().inner);
            return;
        case ExpressionKind::Name:
            NameValue(e.As<NameExpression>());
            return;
        case ExpressionKind::Member: {
            const auto& member = e.As<MemberExpression>();
            const Place object = MemberObject(member.object.get(), e.position);
            Emit(Op::InvokeMember, MemberSite(member.name, object), 0);
            return;
        }
        case ExpressionKind::Call:
            CallValue(e.As<CallExpression>());
            return;
        case ExpressionKind::Unary: {
            const auto& unary = e.As<UnaryExpression>();
            Value(*unary.operand);
            Emit(unary.op == UnaryOperator::Negate ? Op::Negate : Op::Not);
            return;
        }
        case ExpressionKind::Binary: {
            const auto& binary = e.As<BinaryExpression>();
            Value(*binary.left);
            const auto op = static_cast<std::uint16_t>(binary.op);
            // A literal or a local on the right is read where it stands.
            if (binary.right->Is<LiteralExpression>()) {
                // For x + 1 with x local this emits LoadLocal and BinaryConstant, so the right
                // operand takes no stack slot, and FuseInstructions can later join the pair.
                Emit(Op::BinaryConstant,
                     Constant(LiteralValue(binary.right->As<LiteralExpression>())), op);
                return;
            }
            if (binary.right->Is<NameExpression>()) {
                const auto& name = binary.right->As<NameExpression>();
                // Only looks the name up: an unknown one falls through to Value below, which
                // creates it or reports the error.
                const Resolved r = Resolve(name.name, name.suffix, name.position);
                if (r.kind == Resolved::Kind::Local) {
                    Emit(Op::BinaryLocal, r.index, op);
                    return;
                }
                if (r.kind == Resolved::Kind::Constant) {
                    Emit(Op::BinaryConstant, Constant(r.value), op);
                    return;
                }
            }
            Value(*binary.right);
            Emit(Op::Binary, static_cast<std::int32_t>(binary.op));
            return;
        }
    }
}

void ProcedureCompiler::NameValue(const NameExpression& name) {
    const Resolved r = ResolveOrCreate(name.name, name.suffix, name.position);
    static const std::vector<ExpressionPtr> none;
    // Passing false for hasArguments makes a function's bare name inside its own body read the
    // return value so far instead of calling the function again.
    CallResolved(r, none, false, name.position, name.name);
}

// The value of a name: a variable or constant, or a call of what it names with the arguments.
void ProcedureCompiler::CallResolved(const Resolved& r, const std::vector<ExpressionPtr>& arguments,
                                     bool hasArguments, SourcePosition position,
                                     const std::string& name, CallUse use) {
    // Checked before the cast below, so the count is not cut short when it is narrowed to 16 bits.
    if (arguments.size() > kMaxArguments) Fail("Too many arguments", position);
    const auto count = static_cast<std::uint16_t>(arguments.size());
    switch (r.kind) {
        case Resolved::Kind::Local:
        case Resolved::Kind::Global: {
            const bool local = r.kind == Resolved::Kind::Local;
            // Parentheses after a function's own name mean recursion, even when empty: inside f,
            // both f(n - 1) and f() emit a call, while plain f reads the return slot.
            if (IsOwnValue(r) && hasArguments) {
                const CompiledProcedure& self = m_program.procedures[m_procedureIndex];
                const int passed =
                    ProcedureArguments(self.parameters, arguments, position, use.byValue);
                Emit(Op::Call, m_procedureIndex, static_cast<std::uint16_t>(passed));
                return;
            }
            // Empty parentheses after any other variable are ignored, so x() loads x whole.
            if (!hasArguments || arguments.empty()) {
                Emit(local ? Op::LoadLocal : Op::LoadGlobal, r.index);
                return;
            }
            for (const ExpressionPtr& index : arguments) {
                if (!index) Fail("Expected expression", position);
                Value(*index);
            }
            Emit(Op::LoadIndexed, local ? LocalPlace(r.index) : GlobalPlace(r.index), count);
            return;
        }
        case Resolved::Kind::Constant:
            if (hasArguments && !arguments.empty()) Fail("Expected array", position);
            PushConstant(r.value);
            return;
        case Resolved::Kind::Procedure: {
            const CompiledProcedure& callee = m_program.procedures[r.index];
            // A Sub has no value to give, so it is accepted only where the call stands as a
            // statement.
            if (callee.kind == ProcedureKind::Sub && !use.statement)
                Fail("Expected Function or variable", position);
            // The operand is the number of parameters, not of arguments written: a procedure with
            // three parameters, the last two optional, called with one argument gets b = 3, two of
            // them Missing.
            const int passed =
                ProcedureArguments(callee.parameters, arguments, position, use.byValue);
            Emit(Op::Call, r.index, static_cast<std::uint16_t>(passed));
            return;
        }
        case Resolved::Kind::GlobalMember:
            Arguments(arguments, !use.byValue);
            Emit(Op::InvokeGlobal, r.index, count);
            return;
        case Resolved::Kind::Host: {
            const HostBinding& host = m_program.hosts[r.index];
            if (!host.isFunction && !use.statement) Fail("Expected Function or variable", position);
            const int passed =
                ProcedureArguments(host.parameters, arguments, position, use.byValue);
            Emit(Op::CallHost, r.index, static_cast<std::uint16_t>(passed));
            return;
        }
        case Resolved::Kind::Err:
            if (hasArguments && !arguments.empty()) Fail("Wrong number of arguments", position);
            // Err used as a value reads its Number member: the object is pushed, then replaced by
            // the member's result.
            Emit(Op::PushErr);
            Emit(Op::InvokeMember, MemberSite("Number"), 0);
            return;
        case Resolved::Kind::Builtin:
            if (!AcceptsArgumentCount(*r.builtin.builtin, arguments.size()))
                Fail("Wrong number of arguments or invalid property assignment", position);
            // Built-ins receive values, never references, so they cannot write back to a variable.
            Arguments(arguments, false);
            m_out.builtins.push_back(r.builtin);
            Emit(Op::CallBuiltin, static_cast<std::int32_t>(m_out.builtins.size() - 1), count);
            return;
        case Resolved::Kind::None:
            Fail(hasArguments ? "Sub or Function not defined: " + name
                              : "Variable not defined: " + name,
                 position);
    }
}

// Handles a target followed by parentheses in three forms: a name, a member of an object, or
// another expression whose value is then indexed.
void ProcedureCompiler::CallValue(const CallExpression& call) {
    const Expression& target = *call.target;
    if (call.arguments.size() > kMaxArguments) Fail("Too many arguments", call.position);
    const auto count = static_cast<std::uint16_t>(call.arguments.size());
    if (target.Is<NameExpression>()) {
        const auto& name = target.As<NameExpression>();
        Resolved r = Resolve(name.name, name.suffix, name.position);
        // Only empty parentheses may create an undeclared variable. With arguments the kind stays
        // None, and CallResolved reports an undefined Sub or Function.
        if (r.kind == Resolved::Kind::None && !m_optionExplicit && !m_evaluation &&
            call.arguments.empty()) {
            r = ResolveOrCreate(name.name, name.suffix, name.position);
        }
        CallResolved(r, call.arguments, true, name.position, name.name);
        return;
    }
    if (target.Is<MemberExpression>()) {
        const auto& member = target.As<MemberExpression>();
        // The object comes before the arguments because the machine expects it below them on the
        // stack. The arguments are handed over as well, since they decide whether the object can
        // be lent.
        const Place object = MemberObject(member.object.get(), target.position, call.arguments);
        Arguments(call.arguments, true);
        Emit(Op::InvokeMember, MemberSite(member.name, object), count);
        return;
    }
    // In f(1)(2) the inner call is the target: its result is pushed, then the 2, and IndexValue
    // with b = 1 replaces both with the element.
    Value(target);
    for (const ExpressionPtr& index : call.arguments) {
        if (!index) Fail("Expected expression", call.position);
        Value(*index);
    }
    Emit(Op::IndexValue, 0, count);
}

// The object of "object.member": the innermost With's for ".member" (a hidden variable no code
// but the With sets, so always lent); Err is the object itself.
Place ProcedureCompiler::MemberObject(const Expression* object, SourcePosition position,
                                      const std::vector<ExpressionPtr>& arguments,
                                      const Expression* value) {
    if (!object) {
        if (m_withSlots.empty()) Fail("Invalid or unqualified reference", position);
        return LocalPlace(m_withSlots.back());
    }
    if (object->Is<NameExpression>()) {
        const auto& name = object->As<NameExpression>();
        const Resolved r = Resolve(name.name, name.suffix, name.position);
        if (r.kind == Resolved::Kind::Err) {
            Emit(Op::PushErr);
            return kObjectOnStack;
        }
        // A lent variable is read at the member call itself, after the arguments. If evaluating an
        // argument could run a procedure, that procedure might assign the variable and the call
        // would reach another object, so in that case the object is pushed first.
        const bool lent =
            r.IsVariable() && RunsNoCode(value) &&
            std::all_of(arguments.begin(), arguments.end(),
                        [this](const ExpressionPtr& a) { return RunsNoCode(a.get()); });
        if (lent)
            return r.kind == Resolved::Kind::Local ? LocalPlace(r.index) : GlobalPlace(r.index);
    }
    Value(*object);
    return kObjectOnStack;
}

// Returns 1 when the object is a variable and takes no stack slot, 0 when it was pushed; Emit adds
// this to its count.
int ProcedureCompiler::LentObjectSlots(std::int32_t site) const {
    return m_out.memberObjects[static_cast<std::size_t>(site)] == kObjectOnStack ? 0 : 1;
}

// Cautious by design of its default: calls and member accesses count as running code, and so does
// a name that is neither variable nor constant, as a bare function name is a call. A null
// expression, a left-out argument or absent value, runs nothing.
bool ProcedureCompiler::RunsNoCode(const Expression* e) {
    if (!e) return true;
    switch (e->kind) {
        case ExpressionKind::Literal:
            return true;
        case ExpressionKind::Paren:
            return RunsNoCode(e->As<ParenExpression>().inner.get());
        case ExpressionKind::Name: {
            const auto& name = e->As<NameExpression>();
            const Resolved r = Resolve(name.name, name.suffix, name.position);
            return r.IsVariable() || r.kind == Resolved::Kind::Constant;
        }
        case ExpressionKind::Unary:
            return RunsNoCode(e->As<UnaryExpression>().operand.get());
        case ExpressionKind::Binary: {
            const auto& binary = e->As<BinaryExpression>();
            return RunsNoCode(binary.left.get()) && RunsNoCode(binary.right.get());
        }
        default:
            return false;
    }
}

// Arguments of a member or built-in: left-out ones as Missing; a variable by reference when
// references is set (the member writes back to its by-reference parameters).
void ProcedureCompiler::Arguments(const std::vector<ExpressionPtr>& arguments, bool references) {
    // Each argument adds exactly one stack entry, which keeps the operand count right.
    // PushReference emits nothing when it returns false, so Value can follow it; the Variant type
    // passed here lets a variable of any type go by reference.
    for (const ExpressionPtr& argument : arguments) {
        if (!argument) {
            Emit(Op::PushMissing);
        } else if (!references || !PushReference(*argument, RawTypeOf(VarType::Variant))) {
            Value(*argument);
        }
    }
}

// Pushes a reference to the variable an argument names, when the parameter may take one: the
// same declared type, or a Variant parameter. False (nothing pushed) otherwise.
bool ProcedureCompiler::PushReference(const Expression& argument, std::uint16_t parameterType) {
    // An argument in parentheses, such as (x), is not a name expression and so is passed by value.
    if (!argument.Is<NameExpression>()) return false;
    const auto& name = argument.As<NameExpression>();
    const Resolved r = Resolve(name.name, name.suffix, name.position);
    if (!r.IsVariable()) return false;
    const bool variantParameter = parameterType == RawTypeOf(VarType::Variant);
    // A Variant variable may hold an array, so it is let through to an array parameter although
    // the declared types differ.
    const bool arrayIntoVariant =
        (parameterType & kArrayFlag) != 0 && r.rawType == RawTypeOf(VarType::Variant);
    if (r.rawType != parameterType && !variantParameter && !arrayIntoVariant) return false;
    Emit(r.kind == Resolved::Kind::Local ? Op::RefLocal : Op::RefGlobal, r.index);
    return true;
}

// Arguments of a script procedure or host function, one for every parameter (Missing for the
// left-out optional ones); a compile error for too many or a required one left out.
int ProcedureCompiler::ProcedureArguments(const std::vector<ParameterSpec>& parameters,
                                          const std::vector<ExpressionPtr>& arguments,
                                          SourcePosition position, bool byValue) {
    if (arguments.size() > parameters.size())
        Fail("Wrong number of arguments or invalid property assignment", position);
    // Runs over the parameters, not the arguments, so optional ones beyond the end of the list
    // also get their Missing entry.
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const ParameterSpec& parameter = parameters[i];
        const Expression* argument = i < arguments.size() ? arguments[i].get() : nullptr;
        if (!argument) {
            if (!parameter.optional) Fail("Argument not optional", position);
            Emit(Op::PushMissing);
            continue;
        }
        // Either the whole call or the single parameter can demand a value; otherwise a reference
        // is tried first, and an argument that cannot give one is evaluated.
        if (byValue || parameter.byVal || !PushReference(*argument, parameter.rawType))
            Value(*argument);
    }
    return static_cast<int>(parameters.size());
}

void ProcedureCompiler::CompileEvaluation(const Expression& expression) {
    // Has to be set before Value runs, since ResolveOrCreate and CallValue consult it when they
    // meet an unknown name.
    m_evaluation = true;
    Value(expression);
    Emit(Op::Return, 0, 1);
    FuseInstructions(m_out.code);
}

}  // namespace enable::compiling
