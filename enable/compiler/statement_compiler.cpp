/*
 * Compiles the body of one procedure into instructions in two passes: the first declares names
 * through all nested blocks, the second emits code. Forward jumps are emitted without a target and
 * patched once the target is reached; jumps to labels wait until the whole body is compiled, and
 * fusion runs last. The passes share the procedure's name table, the list of open loops, the open
 * With slots and the tracked operand stack depth. Errors are thrown as CompileError and caught per
 * statement, so one compile can report several.
 */
#include "enable/compiler/compiler_internal.h"
#include "enable/compiler/fusion.h"
#include "enable/syntax/limits.h"
#include "enable/text/cp1252.h"
#include "enable/values/coercion.h"

namespace enable::compiling {

namespace {

// Treats whatever isn't Local as a global slot, so a caller must have checked IsVariable() first.
Place PlaceOf(const Resolved& r) {
    return r.kind == Resolved::Kind::Local ? LocalPlace(r.index) : GlobalPlace(r.index);
}

}  // namespace

// Appends to the program-wide list, so statement indexes run on from one procedure to the next.
// ElseIf tests, Case clauses, Next, Loop, Wend and the procedure's end also get an entry, which
// gives their code a position of its own.
void ProcedureCompiler::StatementStart(SourcePosition position) {
    m_program.statements.push_back({position, false});
    m_pendingStatement = static_cast<int>(m_program.statements.size() - 1);
}

// Yields null for a name that isn't a constant. The pointer is into the name table that holds the
// constant, so the caller doesn't own it.
const Variant* ProcedureCompiler::FindConstant(const NameExpression& name) {
    const auto own = m_out.names.find(UpperCase(name.name));
    if (own != m_out.names.end()) {
        // A local name hides a module one even when it is no constant: with a local variable Max
        // and a module constant Max, the search ends here with null.
        return own->second.kind == NameBinding::Kind::Constant ? &own->second.value : nullptr;
    }
    const NameBinding* global = m_program.FindModuleName(name.name, m_unit);
    return global && global->kind == NameBinding::Kind::Constant ? &global->value : nullptr;
}

// Needs m_out.parameters filled beforehand, one entry for each declared parameter in the same
// order, as the types are read from there by index. Parameters get their slots first, then a
// Function's result, then the declared locals.
void ProcedureCompiler::CompileProcedure(const Procedure& procedure) {
    for (std::size_t i = 0; i < procedure.parameters.size(); ++i) {
        NameBinding binding;
        binding.rawType = m_out.parameters[i].rawType;
        binding.slot = NewLocal(binding.rawType, Variant());
        m_out.names.emplace(UpperCase(procedure.parameters[i].name), binding);
    }
    if (procedure.kind == ProcedureKind::Function) {
        NameBinding binding;
        binding.rawType = SlotTypeOf(procedure.returnType, false);
        binding.slot = NewLocal(binding.rawType, DefaultValue(ElementTypeOf(procedure.returnType)));
        m_out.returnSlot = binding.slot;
        // The function's name is an ordinary variable inside its body, so assigning to it sets the
        // result. emplace leaves an existing entry alone: a parameter of the same name would keep
        // the name, while returnSlot still points at the result.
        m_out.names.emplace(UpperCase(procedure.name), binding);
    }
    m_allStatic = procedure.isStatic;
    // Runs over the whole body before any code is emitted, so a Dim in a nested block holds for
    // the entire procedure.
    DeclareLocals(procedure.body, m_allStatic);
    CompileBlock(procedure.body);
    StatementStart(procedure.endPosition);
    // Patched before Return is emitted, so Exit Sub and Exit Function land on that instruction and
    // share the statement of the procedure's end.
    for (const std::size_t jump : m_exitProcedure) PatchTo(jump, Here());
    Emit(Op::Return);
    // Only now are all labels known: a GoTo may name one further down. An undefined label is
    // reported and skipped, so the remaining ones are still checked.
    for (const auto& [at, label] : m_labelJumps) {
        const auto found = m_labels.find(UpperCase(label.name));
        if (found == m_labels.end()) {
            m_diagnostics.push_back({"Label not defined", label.position});
            continue;
        }
        PatchTo(at, found->second);
    }
    // Must follow the last PatchTo, because patching finds instructions by the index they were
    // emitted at.
    FuseInstructions(m_out.code);
}

// Walks nested bodies in text order, so a Const can use one declared before it. allStatic is
// handed down unchanged and makes each Dim static. The try block sits inside the loop and nested
// calls have their own, so an error costs only the rest of its own statement: if b fails in "Dim
// a, b, c", c is not declared but the next statement is.
void ProcedureCompiler::DeclareLocals(const Block& block, bool allStatic) {
    for (const StatementPtr& statement : block) {
        try {
            switch (statement->kind) {
                case StatementKind::Dim: {
                    const auto& dim = statement->As<DimStatement>();
                    for (const VariableDeclaration& v : dim.variables)
                        DeclareVariable(v, allStatic || dim.isStatic);
                    break;
                }
                case StatementKind::Const:
                    for (const ConstantDeclaration& c : statement->As<ConstStatement>().constants)
                        DeclareConstant(c);
                    break;
                case StatementKind::If: {
                    const auto& s = statement->As<IfStatement>();
                    for (const IfBranch& branch : s.branches) DeclareLocals(branch.body, allStatic);
                    DeclareLocals(s.elseBody, allStatic);
                    break;
                }
                case StatementKind::Select: {
                    const auto& s = statement->As<SelectStatement>();
                    for (const CaseClause& clause : s.cases) DeclareLocals(clause.body, allStatic);
                    DeclareLocals(s.elseBody, allStatic);
                    break;
                }
                case StatementKind::For:
                    DeclareLocals(statement->As<ForStatement>().body, allStatic);
                    break;
                case StatementKind::ForEach:
                    DeclareLocals(statement->As<ForEachStatement>().body, allStatic);
                    break;
                case StatementKind::Do:
                    DeclareLocals(statement->As<DoStatement>().body, allStatic);
                    break;
                case StatementKind::While:
                    DeclareLocals(statement->As<WhileStatement>().body, allStatic);
                    break;
                case StatementKind::With:
                    DeclareLocals(statement->As<WithStatement>().body, allStatic);
                    break;
                default:
                    break;
            }
        } catch (const CompileError& error) {
            m_diagnostics.push_back({error.message, error.position});
        }
    }
}

// The lookup lets bounds and other constant parts of the declaration name constants that are
// already declared.
void ProcedureCompiler::DeclareVariable(const VariableDeclaration& declaration, bool isStatic) {
    const ConstantLookup lookup = [this](const NameExpression& n) { return FindConstant(n); };
    NameBinding binding;
    binding.rawType = SlotTypeOf(declaration.type, declaration.isArray);
    // "Dim a(5)" is fixed and ReDim refuses it; "Dim a()" has no bounds and stays open to ReDim.
    binding.fixedArray = declaration.isArray && !declaration.bounds.empty();
    Variant initial = InitialValue(declaration, lookup);
    if (isStatic) {
        // A static variable gets a global slot, so it isn't set afresh with the locals on entry.
        // Its slot has no name; only this procedure's name table leads to it, which keeps it out
        // of reach of other procedures.
        binding.kind = NameBinding::Kind::Global;
        binding.slot = static_cast<int>(m_program.globals.size());
        m_program.globals.push_back({"", binding.rawType, std::move(initial)});
    } else {
        binding.slot = NewLocal(binding.rawType, std::move(initial));
    }
    m_out.names.emplace(UpperCase(declaration.name), binding);
}

// Folds the value while compiling, so a constant takes no slot. After "Const A = 2", the
// expression A + 1 in a later Const finds 2 through FindConstant and folds to 3.
void ProcedureCompiler::DeclareConstant(const ConstantDeclaration& declaration) {
    const ConstantLookup lookup = [this](const NameExpression& n) { return FindConstant(n); };
    NameBinding binding;
    binding.kind = NameBinding::Kind::Constant;
    Variant value = FoldConstant(*declaration.value, lookup);
    if (declaration.type.type != BasicType::Variant) {
        // Converts in place. A value that doesn't fit the declared type is a compile error at the
        // declaration, worded like the matching runtime error.
        const ErrorCode e = ChangeType(value, ElementTypeOf(declaration.type), value);
        if (e != ErrorCode::None) Fail(std::string(ErrorMessage(e)), declaration.position);
    }
    binding.value = std::move(value);
    m_out.names.emplace(UpperCase(declaration.name), std::move(binding));
}

// Also compiles the bodies of nested statements, so an error in a loop's body is caught here and
// the loop itself is still finished. It stops once kMaxDiagnostics errors are recorded.
void ProcedureCompiler::CompileBlock(const Block& block) {
    for (const StatementPtr& statement : block) {
        if (m_diagnostics.size() >= kMaxDiagnostics) return;
        try {
            CompileStatement(*statement);
        } catch (const CompileError& error) {
            m_diagnostics.push_back({error.message, error.position});
        }
        // The operand stack is empty between statements; an error thrown halfway through an
        // expression would otherwise leave the tracked depth too high. As this also happens inside
        // nested bodies, an enclosing statement can't keep operands on the stack across its body
        // and uses hidden slots instead.
        m_stack = 0;
    }
}

void ProcedureCompiler::CompileStatement(const Statement& statement) {
    switch (statement.kind) {
        case StatementKind::Label:
            // Records the index of the next instruction and emits nothing, so a label at the very
            // end of the body leads to the procedure's Return.
            m_labels[UpperCase(statement.As<LabelStatement>().name)] = Here();
            return;
        case StatementKind::Dim:
        // Handled by DeclareLocals already; they produce no code and no statement entry.
        case StatementKind::Const:
            return;
        default:
            break;
    }
    const std::size_t start = Here();
    StatementStart(statement.position);
    if (!HasHeaderCode(statement)) {
        StatementCode(statement, start);
        return;
    }
    // The entry is added before the body is compiled, so outer blocks precede inner ones and
    // headers stay in ascending order. It is reached by index afterwards, since nested blocks may
    // make the vector reallocate.
    const std::size_t block = m_out.blocks.size();
    m_out.blocks.push_back({start, 0});
    StatementCode(statement, start);
    m_out.blocks[block].end = Here();
}

// Chooses the statements that get a BlockSpan. A Do counts only with a test at the top, as
// otherwise nothing is computed ahead of its body. An If is left out, so a failure in its
// condition has no block end to go to.
bool ProcedureCompiler::HasHeaderCode(const Statement& statement) {
    switch (statement.kind) {
        case StatementKind::Select:
        case StatementKind::For:
        case StatementKind::ForEach:
        case StatementKind::While:
        case StatementKind::With:
            return true;
        case StatementKind::Do:
            return statement.As<DoStatement>().top.kind != LoopTestKind::None;
        default:
            return false;
    }
}

// start is the statement's first instruction. Do and While jump back to it to evaluate their
// condition again; the others ignore it.
void ProcedureCompiler::StatementCode(const Statement& statement, std::size_t start) {
    switch (statement.kind) {
        case StatementKind::Assign: {
            const auto& s = statement.As<AssignStatement>();
            Assign(*s.target, *s.value, false);
            return;
        }
        case StatementKind::Set: {
            const auto& s = statement.As<SetStatement>();
            Assign(*s.target, *s.value, true);
            return;
        }
        case StatementKind::Call:
            CallStatement(statement.As<enable::CallStatement>());
            return;
        case StatementKind::If:
            If(statement.As<IfStatement>());
            return;
        case StatementKind::Select:
            Select(statement.As<SelectStatement>());
            return;
        case StatementKind::For:
            For(statement.As<ForStatement>());
            return;
        case StatementKind::ForEach:
            ForEach(statement.As<ForEachStatement>());
            return;
        case StatementKind::Do:
            Do(statement.As<DoStatement>(), start);
            return;
        case StatementKind::While:
            While(statement.As<WhileStatement>(), start);
            return;
        case StatementKind::Exit:
            Exit(statement.As<ExitStatement>());
            return;
        case StatementKind::GoTo:
            JumpToLabel(Op::Jump, statement.As<GoToStatement>().label);
            return;
        case StatementKind::OnError: {
            const auto& s = statement.As<OnErrorStatement>();
            if (s.action == OnErrorAction::GoToLabel) {
                JumpToLabel(Op::OnErrorGoTo, s.label);
            } else {
                Emit(s.action == OnErrorAction::ResumeNext ? Op::OnErrorResumeNext
                                                           : Op::OnErrorGoToZero);
            }
            return;
        }
        case StatementKind::Resume: {
            const auto& s = statement.As<ResumeStatement>();
            if (s.action == ResumeAction::Label) {
                JumpToLabel(Op::ResumeLabel, s.label);
            } else {
                Emit(s.action == ResumeAction::Next ? Op::ResumeNext : Op::Resume);
            }
            return;
        }
        case StatementKind::With:
            With(statement.As<WithStatement>());
            return;
        case StatementKind::ReDim:
            ReDim(statement.As<ReDimStatement>());
            return;
        case StatementKind::Erase:
            Erase(statement.As<EraseStatement>());
            return;
        case StatementKind::Stop:
            Emit(Op::Stop);
            return;
        case StatementKind::DebugPrint:
            Print(statement.As<DebugPrintStatement>());
            return;
        default:
            return;
    }
}

// Emits the jump without a target and queues it for CompileProcedure. The reference is kept whole
// because its position is needed if the label turns out to be undefined.
void ProcedureCompiler::JumpToLabel(Op op, const LabelReference& label) {
    m_labelJumps.emplace_back(Emit(op), label);
}

// Accepts three shapes of target: a plain name, a name or member with arguments, and a member
// without. What the target needs goes on the stack first and the value last. isSet picks the Set
// form of each instruction over the plain store.
void ProcedureCompiler::Assign(const Expression& target, const Expression& value, bool isSet) {
    if (target.Is<NameExpression>()) {
        const auto& name = target.As<NameExpression>();
        // A plain name may be created by assigning to it. The form with arguments below uses
        // Resolve instead, so "x(1) = 2" never brings x into being.
        const Resolved r = ResolveOrCreate(name.name, name.suffix, name.position);
        switch (r.kind) {
            case Resolved::Kind::Local:
            case Resolved::Kind::Global: {
                const bool local = r.kind == Resolved::Kind::Local;
                Value(value);
                const Op op = isSet ? (local ? Op::SetLocal : Op::SetGlobal)
                                    : (local ? Op::StoreLocal : Op::StoreGlobal);
                Emit(op, r.index, r.rawType);
                return;
            }
            case Resolved::Kind::Constant:
                Fail("Assignment to constant not permitted", name.position);
            case Resolved::Kind::GlobalMember:
                Value(value);
                // The count for the Put instructions includes the value itself, hence 1 when there
                // are no arguments.
                Emit(isSet ? Op::PutRefGlobal : Op::PutGlobal, r.index, 1);
                return;
            case Resolved::Kind::Err:
                // Assigning to Err means assigning to its Number, with the Err object placed below
                // the value.
                Emit(Op::PushErr);
                Value(value);
                Emit(isSet ? Op::PutRefMember : Op::PutMember, MemberSite("Number"), 1);
                return;
            default:
                Fail("Expected variable", name.position);
        }
    }
    if (target.Is<CallExpression>()) {
        const auto& call = target.As<CallExpression>();
        const auto count = static_cast<std::uint16_t>(call.arguments.size());
        if (call.arguments.size() > 255) Fail("Too many arguments", call.position);
        if (call.target->Is<NameExpression>()) {
            const auto& name = call.target->As<NameExpression>();
            const Resolved r = Resolve(name.name, name.suffix, name.position);
            // A variable with arguments is an array element. "a(1, 2) = 5" pushes 1, 2 and 5 with
            // a count of 2: unlike the Put instructions, the indexed stores don't count the value.
            // An omitted index, as in a(, 2), is refused.
            if (r.IsVariable() && !IsOwnValue(r) && !call.arguments.empty()) {
                for (const ExpressionPtr& index : call.arguments) {
                    if (!index) Fail("Expected expression", call.position);
                    Value(*index);
                }
                Value(value);
                Emit(isSet ? Op::SetIndexed : Op::StoreIndexed, PlaceOf(r), count);
                return;
            }
            if (r.kind == Resolved::Kind::GlobalMember) {
                Arguments(call.arguments, true);
                Value(value);
                Emit(isSet ? Op::PutRefGlobal : Op::PutGlobal, r.index,
                     static_cast<std::uint16_t>(count + 1));
                return;
            }
            if (r.kind == Resolved::Kind::None)
                Fail("Sub or Function not defined: " + name.name, name.position);
            Fail("Expected variable", name.position);
        }
        if (call.target->Is<MemberExpression>()) {
            const auto& member = call.target->As<MemberExpression>();
            // Comes before the arguments, because an object that goes on the stack has to lie
            // beneath them. The returned place is handed to MemberSite so that the call site knows
            // where its object is.
            const Place object =
                MemberObject(member.object.get(), member.position, call.arguments, &value);
            Arguments(call.arguments, true);
            Value(value);
            Emit(isSet ? Op::PutRefMember : Op::PutMember, MemberSite(member.name, object),
                 static_cast<std::uint16_t>(count + 1));
            return;
        }
        Fail("Expected variable", target.position);
    }
    if (target.Is<MemberExpression>()) {
        const auto& member = target.As<MemberExpression>();
        const Place object = MemberObject(member.object.get(), member.position, {}, &value);
        Value(value);
        Emit(isSet ? Op::PutRefMember : Op::PutMember, MemberSite(member.name, object), 1);
        return;
    }
    Fail("Expected variable", target.position);
}

// A call made for its effect. One value is popped after each call, so the call must leave exactly
// one on the stack even when it runs a Sub.
void ProcedureCompiler::CallStatement(const enable::CallStatement& call) {
    // "F (x)" without Call is one argument in its own parentheses and is passed by value, so F
    // can't change x. "Call F(x)" and calls with two or more arguments don't fall under this.
    const CallUse use{
        true, call.argumentsInParentheses && !call.callKeyword && call.arguments.size() == 1};
    const Expression& target = *call.target;
    if (target.Is<NameExpression>()) {
        const auto& name = target.As<NameExpression>();
        // Resolve rather than ResolveOrCreate: an unknown name in a call is an error, not a new
        // variable.
        const Resolved r = Resolve(name.name, name.suffix, name.position);
        switch (r.kind) {
            case Resolved::Kind::Procedure:
            case Resolved::Kind::GlobalMember:
            case Resolved::Kind::Host:
            case Resolved::Kind::Builtin:
                CallResolved(r, call.arguments, true, name.position, name.name, use);
                Emit(Op::Pop);
                return;
            case Resolved::Kind::None:
                Fail("Sub or Function not defined: " + name.name, name.position);
            default:
                Fail("Expected procedure", name.position);
        }
    }
    if (target.Is<MemberExpression>()) {
        const auto& member = target.As<MemberExpression>();
        if (call.arguments.size() > 255) Fail("Too many arguments", call.position);
        const Place object = MemberObject(member.object.get(), member.position, call.arguments);
        Arguments(call.arguments, !use.byValue);
        Emit(Op::InvokeMember, MemberSite(member.name, object),
             static_cast<std::uint16_t>(call.arguments.size()));
        Emit(Op::Pop);
        return;
    }
    Fail("Expected procedure", target.position);
}

void ProcedureCompiler::If(const IfStatement& statement) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < statement.branches.size(); ++i) {
        const IfBranch& branch = statement.branches[i];
        // The first condition belongs to the If statement, whose entry CompileStatement has
        // already made.
        if (i > 0) StatementStart(branch.position);
        Value(*branch.condition);
        const std::size_t skip = Emit(Op::JumpIfFalse);
        CompileBlock(branch.body);
        // Emitted before skip is patched, so a false condition lands behind this jump, on the next
        // test or the Else body, while a branch that ran goes to the end.
        ends.push_back(Emit(Op::Jump));
        PatchTo(skip, Here());
    }
    if (statement.hasElse) CompileBlock(statement.elseBody);
    for (const std::size_t end : ends) PatchTo(end, Here());
}

void ProcedureCompiler::Select(const SelectStatement& statement) {
    // The subject is evaluated once and kept in a hidden slot, from which each test loads it
    // again.
    const int subject = Hidden();
    Value(*statement.subject);
    Emit(Op::StoreLocal, subject, RawTypeOf(VarType::Variant));
    std::vector<std::size_t> ends;
    for (const CaseClause& clause : statement.cases) {
        StatementStart(clause.position);
        std::vector<std::size_t> matches;
        // The tests of a clause are alternatives, tried in order: the first that holds jumps to
        // the body, and the values of later ones are not evaluated.
        for (const CaseTest& test : clause.tests) {
            Emit(Op::LoadLocal, subject);
            Value(*test.value);
            // For "Case 1 To 5", a subject of 0 fails the lower test and jumps to the next test
            // without evaluating 5; 7 passes it, fails 7 <= 5 and falls through to the same place;
            // 3 passes both and jumps to the body.
            if (test.kind == CaseTestKind::Range) {
                Emit(Op::Binary, static_cast<std::int32_t>(BinaryOperator::GreaterEqual));
                const std::size_t below = Emit(Op::JumpIfFalse);
                Emit(Op::LoadLocal, subject);
                Value(*test.upper);
                Emit(Op::Binary, static_cast<std::int32_t>(BinaryOperator::LessEqual));
                matches.push_back(Emit(Op::JumpIfTrue));
                PatchTo(below, Here());
                continue;
            }
            const BinaryOperator op =
                test.kind == CaseTestKind::Value ? BinaryOperator::Equal : test.comparison;
            Emit(Op::Binary, static_cast<std::int32_t>(op));
            matches.push_back(Emit(Op::JumpIfTrue));
        }
        // Reached when no test held; leads past the body to the next clause.
        const std::size_t next = Emit(Op::Jump);
        for (const std::size_t match : matches) PatchTo(match, Here());
        CompileBlock(clause.body);
        ends.push_back(Emit(Op::Jump));
        PatchTo(next, Here());
    }
    if (statement.hasElse) CompileBlock(statement.elseBody);
    for (const std::size_t end : ends) PatchTo(end, Here());
}

// Serves For, For Each and Erase, which need the variable itself and not its value. An element
// such as a(1) is refused. The type and the fixed-array flag come back through the reference
// parameters.
Place ProcedureCompiler::VariablePlace(const Expression& e, std::uint16_t& rawType,
                                       bool& fixedArray) {
    if (!e.Is<NameExpression>()) Fail("Expected variable", e.position);
    const auto& name = e.As<NameExpression>();
    const Resolved r = ResolveOrCreate(name.name, name.suffix, name.position);
    if (!r.IsVariable()) Fail("Expected variable", name.position);
    rawType = r.rawType;
    fixedArray = r.fixedArray;
    return PlaceOf(r);
}

void ProcedureCompiler::For(const ForStatement& statement) {
    LoopInfo loop;
    bool fixedArray = false;
    loop.variable = VariablePlace(*statement.counter, loop.variableType, fixedArray);
    // The counter may be an array element type's variable but not a whole array.
    if (loop.variableType & kArrayFlag) Fail("Type mismatch", statement.counter->position);
    Value(*statement.from);
    Value(*statement.to);
    if (statement.step) {
        Value(*statement.step);
    } else {
        PushConstant(Variant::Integer(1));
    }
    // LoopInfo keeps only the first of the two hidden slots, so the second must be reserved right
    // after it with no other slot in between.
    loop.hidden = Hidden();
    Hidden();
    m_out.loops.push_back(loop);
    // Taken before the body is compiled, since nested loops append to the same list.
    const auto index = static_cast<std::uint16_t>(m_out.loops.size() - 1);
    // The target is patched to just after ForNext, for a loop that runs no times, such as "For i =
    // 1 To 0".
    const std::size_t init = Emit(Op::ForInit, 0, index);
    const std::size_t body = Here();
    m_loops.push_back({ExitTarget::For, {}});
    CompileBlock(statement.body);
    StatementStart(statement.nextPosition);
    Emit(Op::ForNext, static_cast<std::int32_t>(body), index);
    PatchTo(init, Here());
    for (const std::size_t exit : m_loops.back().jumps) PatchTo(exit, Here());
    m_loops.pop_back();
}

// Laid out like For, with the group as the single operand. It registers as ExitTarget::For, so
// Exit For leaves either kind of loop.
void ProcedureCompiler::ForEach(const ForEachStatement& statement) {
    LoopInfo loop;
    bool fixedArray = false;
    loop.variable = VariablePlace(*statement.element, loop.variableType, fixedArray);
    Value(*statement.group);
    loop.hidden = Hidden();
    Hidden();
    m_out.loops.push_back(loop);
    const auto index = static_cast<std::uint16_t>(m_out.loops.size() - 1);
    const std::size_t init = Emit(Op::ForEachInit, 0, index);
    const std::size_t body = Here();
    m_loops.push_back({ExitTarget::For, {}});
    CompileBlock(statement.body);
    StatementStart(statement.nextPosition);
    Emit(Op::ForEachNext, static_cast<std::int32_t>(body), index);
    PatchTo(init, Here());
    for (const std::size_t exit : m_loops.back().jumps) PatchTo(exit, Here());
    m_loops.pop_back();
}

// While leaves the loop on false and Until on true. At the bottom the jumps are reversed, because
// there a jump means going round again: "Loop While x" uses JumpIfTrue to the body.
void ProcedureCompiler::Do(const DoStatement& statement, std::size_t start) {
    std::vector<std::size_t> exits;
    if (statement.top.kind != LoopTestKind::None) {
        Value(*statement.top.condition);
        exits.push_back(
            Emit(statement.top.kind == LoopTestKind::While ? Op::JumpIfFalse : Op::JumpIfTrue));
    }
    const std::size_t body = Here();
    m_loops.push_back({ExitTarget::Do, {}});
    CompileBlock(statement.body);
    StatementStart(statement.loopPosition);
    if (statement.bottom.kind != LoopTestKind::None) {
        Value(*statement.bottom.condition);
        Emit(statement.bottom.kind == LoopTestKind::While ? Op::JumpIfTrue : Op::JumpIfFalse,
             static_cast<std::int32_t>(body));
    } else {
        // With a test at the top, go back to start to evaluate it again; a bare Do has none and
        // returns to the body.
        Emit(Op::Jump,
             static_cast<std::int32_t>(statement.top.kind != LoopTestKind::None ? start : body));
    }
    for (const std::size_t exit : exits) PatchTo(exit, Here());
    for (const std::size_t exit : m_loops.back().jumps) PatchTo(exit, Here());
    m_loops.pop_back();
}

// Adds no entry to m_loops, so an Exit Do inside a While leaves the Do around it.
void ProcedureCompiler::While(const WhileStatement& statement, std::size_t start) {
    Value(*statement.condition);
    const std::size_t exit = Emit(Op::JumpIfFalse);
    CompileBlock(statement.body);
    StatementStart(statement.wendPosition);
    Emit(Op::Jump, static_cast<std::int32_t>(start));
    PatchTo(exit, Here());
}

void ProcedureCompiler::Exit(const ExitStatement& statement) {
    if (statement.target == ExitTarget::Sub || statement.target == ExitTarget::Function) {
        m_exitProcedure.push_back(Emit(Op::Jump));
        return;
    }
    // Searches from the innermost loop outwards for one of the right kind: Exit For within a Do
    // within a For passes over the Do. The jump is patched when that loop ends.
    for (auto loop = m_loops.rbegin(); loop != m_loops.rend(); ++loop) {
        if (loop->target == statement.target) {
            loop->jumps.push_back(Emit(Op::Jump));
            return;
        }
    }
    Fail("Exit not within a loop", statement.position);
}

void ProcedureCompiler::With(const WithStatement& statement) {
    const int slot = Hidden();
    Value(*statement.object);
    Emit(Op::StoreLocal, slot, RawTypeOf(VarType::Variant));
    // Added only after the object's expression is compiled, so that expression still belongs to
    // the enclosing With. The last entry is the innermost one.
    m_withSlots.push_back(slot);
    CompileBlock(statement.body);
    m_withSlots.pop_back();
    // Overwrites the slot with Empty at the end of the block, so the object isn't held until the
    // procedure returns.
    PushConstant(Variant());
    Emit(Op::StoreLocal, slot, RawTypeOf(VarType::Variant));
}

void ProcedureCompiler::ReDim(const ReDimStatement& statement) {
    for (const VariableDeclaration& declaration : statement.variables) {
        Resolved r = Resolve(declaration.name, declaration.suffix, declaration.position);
        if (r.kind == Resolved::Kind::None && !m_evaluation) {
            // ReDim declares the dynamic array it names when nothing else does.
            NameBinding binding;
            binding.rawType = SlotTypeOf(declaration.type, true);
            binding.slot = NewLocal(binding.rawType,
                                    Variant::Array(VariantArray(ElementTypeOf(declaration.type))));
            m_out.names.emplace(UpperCase(declaration.name), binding);
            // Looked up again so that r carries the new slot and its array type for the checks
            // below.
            r = Resolve(declaration.name, declaration.suffix, declaration.position);
        }
        if (!r.IsVariable()) Fail("Expected array", declaration.position);
        if (r.fixedArray) Fail("Array already dimensioned", declaration.position);
        ReDimInfo info;
        // A declared array keeps its own element type whatever the ReDim says; a plain Variant
        // takes the type given in the ReDim. Variables of other types can't hold an array.
        info.typedArray = (r.rawType & kArrayFlag) != 0;
        if (info.typedArray) {
            info.element = BaseType(r.rawType);
        } else if (r.rawType == RawTypeOf(VarType::Variant)) {
            info.element = ElementTypeOf(declaration.type);
        } else {
            Fail("Expected array", declaration.position);
        }
        info.dimensions = static_cast<int>(declaration.bounds.size());
        info.preserve = statement.preserve;
        m_out.redims.push_back(info);
        // Pushes a lower and an upper bound for each dimension, with 0 for an omitted lower one:
        // "ReDim a(5, 1 To 3)" pushes 0, 5, 1, 3.
        for (const ArrayBounds& bounds : declaration.bounds) {
            if (bounds.lower) {
                Value(*bounds.lower);
            } else {
                PushConstant(Variant::Integer(0));
            }
            Value(*bounds.upper);
        }
        Emit(Op::ReDim, PlaceOf(r), static_cast<std::uint16_t>(m_out.redims.size() - 1));
    }
}

void ProcedureCompiler::Erase(const EraseStatement& statement) {
    for (const ExpressionPtr& array : statement.arrays) {
        std::uint16_t rawType = 0;
        bool fixedArray = false;
        const Place place = VariablePlace(*array, rawType, fixedArray);
        // The flag tells the instruction whether the array has fixed bounds.
        Emit(Op::Erase, place, fixedArray ? 1 : 0);
    }
}

// A separator of 0 means none follows. "Debug.Print a; b" emits a with its semicolon, b with 0,
// then PrintEnd.
void ProcedureCompiler::Print(const DebugPrintStatement& statement) {
    char last = 0;
    for (const PrintItem& item : statement.items) {
        if (item.value) {
            Value(*item.value);
            Emit(Op::PrintItem, item.separator);
        } else if (item.separator) {
            Emit(Op::PrintSeparator, item.separator);
        }
        last = item.separator;
    }
    // A trailing separator leaves the line open for the next print. With no items last is still 0,
    // so a bare Debug.Print ends a line.
    if (last == 0) Emit(Op::PrintEnd);
}

}  // namespace enable::compiling
