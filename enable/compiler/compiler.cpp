/*
 * Turns parsed modules into one shared program in passes, each relying on the tables the pass
 * before it filled. Names of all units are declared first, then constants are folded, then
 * variables' initial values and parameters are worked out, and procedure bodies come last, so a
 * body may use what a later unit declares. Faults gather in one list instead of ending the work,
 * and a program is handed over only when that list is empty. The overload that takes texts parses
 * them first and stops there on a syntax fault. The debugger's entry point instead compiles one
 * expression against a finished program, borrowing the names and slots of the procedure it is read
 * in.
 */
#include "enable/compiler/compiler.h"

#include <map>
#include <utility>

#include "enable/compiler/compiler_internal.h"
#include "enable/syntax/limits.h"
#include "enable/syntax/parser.h"
#include "enable/text/cp1252.h"
#include "enable/values/coercion.h"

namespace enable {

namespace {

using compiling::CompileError;
using compiling::ConstantLookup;

// Module constants may name constants written later or in another unit; each is folded when
// first needed. A chain of forward references deeper than this is refused, so no text can make
// the folding recurse without bound.
constexpr int kMaxConstantDepth = 64;

// An evaluation's expression stands after "Value = " on the second line of the text it is read in.
constexpr int kEvaluationColumn = 8;

// Good for one Run, which moves the program and the diagnostics out. A module's place u in
// m_modules is also its index in the program's units and in m_firstProcedure, while module.unit is
// the number used in positions and name lookups; the two are kept apart throughout.
class ProgramCompiler {
public:
    ProgramCompiler(std::span<const Module* const> modules, const CompileOptions& options)
        : m_modules(modules), m_options(options), m_program(std::make_shared<Program>()) {
        m_program->globalClass = options.globalClass;
    }

    CompileResult Run() {
        for (const Module* module : m_modules) Declare(*module);
        // Folding one constant may fold others still ahead in this loop. Constant marks an entry
        // as settled instead of erasing it, so the iteration stays valid. Once the map is cleared,
        // a lookup simply returns the value stored in the binding.
        for (auto& [binding, pending] : m_pending) Constant(binding);
        m_pending.clear();
        for (std::size_t u = 0; u < m_modules.size(); ++u) DefineVariables(*m_modules[u], u);
        // Parameters of all procedures and host functions are settled before the first body is
        // compiled, because a body may call a procedure written further down or in a later unit.
        for (std::size_t u = 0; u < m_modules.size(); ++u) DefineParameters(*m_modules[u], u);
        std::size_t index = 0;
        for (std::size_t u = 0; u < m_modules.size(); ++u) {
            const Module& module = *m_modules[u];
            for (const Procedure& procedure : module.procedures) {
                compiling::ProcedureCompiler compiler(
                    *m_program, m_options, m_program->procedures[index], module.unit,
                    static_cast<int>(index), module.optionExplicit, m_diagnostics);
                compiler.CompileProcedure(procedure);
                ++index;
                if (m_diagnostics.size() >= kMaxDiagnostics) break;
            }
        }
        // Has to wait for the last body, since the leftmost statement of a line is known only when
        // all statements are recorded.
        MarkLineStarts();
        CompileResult result;
        if (m_diagnostics.empty()) {
            result.program = std::move(m_program);
        } else {
            // Faults were found pass by pass, so a bad constant at the end of a text precedes a
            // bad statement at its start. The sort restores text order, and being stable it leaves
            // faults at the same position in the order found. Cutting the list before sorting
            // would keep the first found instead of the first in the text.
            std::stable_sort(
                m_diagnostics.begin(), m_diagnostics.end(),
                [](const Diagnostic& a, const Diagnostic& b) { return a.position < b.position; });
            if (m_diagnostics.size() > kMaxDiagnostics) m_diagnostics.resize(kMaxDiagnostics);
            result.diagnostics = std::move(m_diagnostics);
        }
        return result;
    }

private:
    struct PendingConstant {
        // Null once the constant is settled, whether it was folded or failed; its binding then
        // holds the final answer.
        const ConstantDeclaration* declaration;
        int unit;
        // True while the value is being folded; coming back to the entry in that state means the
        // constant depends on itself.
        bool resolving = false;
    };

    void Report(std::string message, SourcePosition position) {
        m_diagnostics.push_back({std::move(message), position});
    }

    // Adds a module-level name under its capitals, so Total and TOTAL collide. The first
    // declaration keeps the name; on false the caller must skip whatever belongs to the new one,
    // such as its slot or pending entry.
    bool Define(UnitNames& names, const std::string& name, NameBinding binding,
                SourcePosition position) {
        if (!names.names.emplace(UpperCase(name), std::move(binding)).second) {
            Report("Duplicate declaration in current scope", position);
            return false;
        }
        return true;
    }

    void Declare(const Module& module) {
        UnitNames& names = m_program->units.emplace_back();
        names.unit = module.unit;
        // Taken before this module's procedures are appended: if unit 0 has 2 procedures, unit 1
        // starts at index 2.
        m_firstProcedure.push_back(m_program->procedures.size());
        for (const ConstantDeclaration& constant : module.constants) {
            NameBinding binding;
            binding.kind = NameBinding::Kind::Constant;
            binding.isPrivate = constant.visibility == Visibility::Private;
            if (Define(names, constant.name, binding, constant.position)) {
                // The address of the stored binding is the key in m_pending, so bindings must stay
                // where they are until the constants are folded.
                NameBinding* stored = &names.names[UpperCase(constant.name)];
                m_pending.emplace(stored, PendingConstant{&constant, module.unit});
            }
        }
        for (const VariableDeclaration& variable : module.variables) {
            NameBinding binding;
            binding.kind = NameBinding::Kind::Global;
            binding.rawType = compiling::SlotTypeOf(variable.type, variable.isArray);
            binding.fixedArray = variable.isArray && !variable.bounds.empty();
            binding.isPrivate = variable.visibility == Visibility::Private;
            // The slot is the index the variable gets if it is pushed below: with 3 globals so far
            // it is 3. A duplicate is not pushed, so the next variable takes that same slot and no
            // gap appears.
            binding.slot = static_cast<int>(m_program->globals.size());
            if (Define(names, variable.name, binding, variable.position))
                m_program->globals.push_back({variable.name, binding.rawType, Variant()});
        }
        for (const Procedure& procedure : module.procedures) {
            const auto index = static_cast<int>(m_program->procedures.size());
            // Appended even when the name turns out to be a duplicate. Later passes pair the
            // module's procedures with these entries by counting, and a skipped one would shift
            // all that follow.
            CompiledProcedure& compiled = m_program->procedures.emplace_back();
            compiled.name = procedure.name;
            compiled.kind = procedure.kind;
            compiled.unit = module.unit;
            compiled.isPrivate = procedure.visibility == Visibility::Private;
            compiled.position = procedure.position;
            const std::string key = UpperCase(procedure.name);
            // Procedures have a table of their own, so a clash with a constant or variable of the
            // unit must be looked for separately. That works because both kinds were declared
            // above.
            if (names.names.contains(key) || !names.procedures.emplace(key, index).second)
                Report("Ambiguous name detected: " + procedure.name, procedure.namePosition);
        }
        for (const HostDeclaration& host : module.hostDeclarations) {
            HostFunction function;
            if (m_options.hostLookup) function = m_options.hostLookup(host.name);
            if (!function) {
                Report("Host function not found: " + host.name, host.namePosition);
                continue;
            }
            HostBinding binding;
            binding.name = host.name;
            binding.function = std::move(function);
            binding.isFunction = host.kind == ProcedureKind::Function;
            binding.returnType = compiling::SlotTypeOf(host.returnType, false);
            const auto index = static_cast<int>(m_program->hosts.size());
            m_program->hosts.push_back(std::move(binding));
            m_program->hostNames.emplace(UpperCase(host.name), index);
        }
    }

    // Lookup and folding call each other: a name found in a constant's expression leads through
    // here to Constant, which may fold that one first. Null tells the folder that the name is no
    // constant. The function holds this, so it must not outlive the compiler.
    ConstantLookup LookupFrom(int unit) {
        return [this, unit](const NameExpression& name) -> const Variant* {
            // The cast is needed because folding writes the value into the binding that was found.
            NameBinding* binding =
                const_cast<NameBinding*>(m_program->FindModuleName(name.name, unit));
            if (!binding || binding->kind != NameBinding::Kind::Constant) return nullptr;
            return Constant(binding);
        };
    }

    // The constant's value, folded now if it is still pending.
    const Variant* Constant(NameBinding* binding) {
        const auto found = m_pending.find(binding);
        if (found == m_pending.end() || found->second.declaration == nullptr)
            return &binding->value;
        PendingConstant& pending = found->second;
        // Bound now because a circular reference met during the fold sets pending.declaration to
        // null while this call still needs the declaration.
        const ConstantDeclaration& declaration = *pending.declaration;
        // With A = B + 1 and B = A, folding A asks for B, which asks for A again and finds it
        // resolving. The fault is reported at A, and A counts as settled, so the calls unwind
        // without going round again. The depth limit shares the message: 64 constants may be in
        // progress at once, and a 65th is refused.
        if (pending.resolving || m_depth >= kMaxConstantDepth) {
            Report("Circular reference between constants", declaration.position);
            pending.declaration = nullptr;
            return &binding->value;
        }
        pending.resolving = true;
        ++m_depth;
        try {
            // Names resolve from the unit that declares the constant, not from the one that asked
            // for it.
            Variant value = compiling::FoldConstant(*declaration.value, LookupFrom(pending.unit));
            if (declaration.type.type != BasicType::Variant) {
                const ErrorCode e =
                    ChangeType(value, compiling::ElementTypeOf(declaration.type), value);
                if (e != ErrorCode::None)
                    compiling::Fail(std::string(ErrorMessage(e)), declaration.position);
            }
            // Reached only if folding and conversion succeed. After a failure the binding keeps
            // the value it had, and constants that use it go on with that.
            binding->value = std::move(value);
        } catch (const CompileError& error) {
            Report(error.message, error.position);
        }
        --m_depth;
        pending.declaration = nullptr;
        return &binding->value;
    }

    void DefineVariables(const Module& module, std::size_t u) {
        UnitNames& names = m_program->units[u];
        for (const VariableDeclaration& variable : module.variables) {
            const auto found = names.names.find(UpperCase(variable.name));
            // The name may belong to a constant if this variable lost a duplicate declaration;
            // such a binding has no slot in globals.
            if (found == names.names.end() || found->second.kind != NameBinding::Kind::Global)
                continue;
            try {
                m_program->globals[found->second.slot].initial =
                    compiling::InitialValue(variable, LookupFrom(module.unit));
            } catch (const CompileError& error) {
                Report(error.message, error.position);
            }
        }
    }

    ParameterSpec Specify(const Parameter& parameter, const ConstantLookup& lookup) {
        ParameterSpec spec;
        spec.rawType = compiling::SlotTypeOf(parameter.type, parameter.isArray);
        spec.byVal = parameter.byVal;
        spec.optional = parameter.optional;
        if (!parameter.optional) return spec;
        if (parameter.defaultValue) {
            spec.defaultValue = compiling::FoldConstant(*parameter.defaultValue, lookup);
            // Converted to the parameter's type here, so an unsuitable default is a fault at its
            // own position even if no call ever leaves the argument out.
            if (const ErrorCode e =
                    ChangeRawType(spec.defaultValue, spec.rawType, spec.defaultValue);
                e != ErrorCode::None) {
                compiling::Fail(std::string(ErrorMessage(e)), parameter.defaultValue->position);
            }
        } else if (spec.rawType == RawTypeOf(VarType::Variant)) {
            spec.defaultValue = Variant::Missing();
        } else {
            spec.defaultValue = DefaultValue(BaseType(spec.rawType));
        }
        return spec;
    }

    void DefineParameters(const Module& module, std::size_t u) {
        const ConstantLookup lookup = LookupFrom(module.unit);
        std::size_t index = m_firstProcedure[u];
        for (const Procedure& procedure : module.procedures) {
            CompiledProcedure& compiled = m_program->procedures[index++];
            for (const Parameter& parameter : procedure.parameters) {
                try {
                    compiled.parameters.push_back(Specify(parameter, lookup));
                } catch (const CompileError& error) {
                    Report(error.message, error.position);
                    // An empty spec holds the place of the faulty one, so that in f(a, b, c) with
                    // a bad b, c is still the third parameter.
                    compiled.parameters.emplace_back();
                }
            }
        }
        for (const HostDeclaration& host : module.hostDeclarations) {
            const auto found = m_program->hostNames.find(UpperCase(host.name));
            // Absent when the host function was not found; Declare has reported that already.
            if (found == m_program->hostNames.end()) continue;
            HostBinding& binding = m_program->hosts[found->second];
            // Declarations of the same name lead to one binding. Without this check a function of
            // 2 parameters declared in two units would end up with 4.
            if (!binding.parameters.empty()) continue;
            for (const Parameter& parameter : host.parameters) {
                try {
                    binding.parameters.push_back(Specify(parameter, lookup));
                } catch (const CompileError& error) {
                    Report(error.message, error.position);
                    binding.parameters.emplace_back();
                }
            }
        }
    }

    // A breakpoint on a line stops at the first statement written on it.
    void MarkLineStarts() {
        std::map<std::pair<int, int>, std::size_t> first;
        std::vector<StatementInfo>& statements = m_program->statements;
        for (std::size_t i = 0; i < statements.size(); ++i) {
            const SourcePosition& at = statements[i].position;
            const auto [entry, added] = first.emplace(std::make_pair(at.unit, at.line), i);
            // Statements need not be recorded in text order, so columns decide. For "a = 1: b = 2"
            // the statements stand at columns 1 and 8, and only the first is marked.
            if (!added && at.column < statements[entry->second].position.column) entry->second = i;
        }
        for (const auto& [line, index] : first) statements[index].firstOnLine = true;
    }

    std::span<const Module* const> m_modules;
    const CompileOptions& m_options;
    std::shared_ptr<Program> m_program;
    std::vector<Diagnostic> m_diagnostics;
    std::map<NameBinding*, PendingConstant> m_pending;
    std::vector<std::size_t> m_firstProcedure;
    int m_depth = 0;
};

}  // namespace

CompileResult Compile(std::span<const Module* const> modules, const CompileOptions& options) {
    return ProgramCompiler(modules, options).Run();
}

CompileResult Compile(std::span<const std::string_view> texts, const CompileOptions& options) {
    std::vector<ParsedText> parsed;
    parsed.reserve(texts.size());
    CompileResult result;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        parsed.push_back(Parse(texts[i], static_cast<int>(i)));
        for (Diagnostic& d : parsed.back().diagnostics) result.diagnostics.push_back(std::move(d));
    }
    if (!result.diagnostics.empty()) return result;
    // These point into parsed, which must not change from here on. Since parsed is gone when this
    // function returns, the program must not keep pointers into the modules.
    std::vector<const Module*> modules;
    for (const ParsedText& text : parsed) modules.push_back(&text.module);
    return Compile(modules, options);
}

bool CompileEvaluation(const Program& program, int procedure, std::string_view expression,
                       CompiledProcedure& out, Diagnostic& error) {
    const int unit = procedure >= 0          ? program.procedures[procedure].unit
                     : program.units.empty() ? 0
                                             : program.units.back().unit;
    // The expression becomes the right side of an assignment, so the ordinary parser can read it.
    // Its first character lands at column 9, and taking off kEvaluationColumn gives 1; a fault
    // placed before it is held at 1.
    const ParsedText parsed =
        Parse("Sub Evaluate()\nValue = " + std::string(expression) + "\nEnd Sub\n", unit);
    if (!parsed.Succeeded()) {
        error = parsed.diagnostics.front();
        error.position = {unit, 1, std::max(1, error.position.column - kEvaluationColumn)};
        return false;
    }
    const Module& module = parsed.module;
    // Text with a line break or colon can parse well and yet be more than an expression: "1: x =
    // 2" gives a body of two statements. Anything but one assignment in one procedure is turned
    // down.
    const bool single = module.procedures.size() == 1 && module.variables.empty() &&
                        module.constants.empty() && module.hostDeclarations.empty() &&
                        module.procedures.front().body.size() == 1 &&
                        module.procedures.front().body.front()->Is<AssignStatement>();
    if (!single) {
        error = {"Expected expression", {unit, 1, 1}};
        return false;
    }
    out = CompiledProcedure();
    out.unit = unit;
    // Names, local types and the return slot are copied so that slot numbers in the new code match
    // the frame it will run on. The scope's code and parameters are left out.
    if (procedure >= 0) {
        const CompiledProcedure& scope = program.procedures[procedure];
        out.name = scope.name;
        out.kind = scope.kind;
        out.names = scope.names;
        out.returnSlot = scope.returnSlot;
        out.localTypes = scope.localTypes;
    }
    std::vector<Diagnostic> diagnostics;
    const CompileOptions options{program.globalClass, {}};
    // An evaluation only reads the program: it declares nothing and marks no statements.
    compiling::ProcedureCompiler compiler(const_cast<Program&>(program), options, out, unit,
                                          procedure, true, diagnostics);
    // A fault may be thrown or added to diagnostics directly. With no next statement to go on to,
    // the thrown kind is caught here and joins the others, so one check below covers both.
    try {
        compiler.CompileEvaluation(
            *module.procedures.front().body.front()->As<AssignStatement>().value);
    } catch (const CompileError& failure) {
        diagnostics.push_back({failure.message, failure.position});
    }
    if (!diagnostics.empty()) {
        // Positions count in the expression as it was given, not in the text around it.
        error = diagnostics.front();
        error.position = {unit, 1, std::max(1, error.position.column - kEvaluationColumn)};
        return false;
    }
    return true;
}

}  // namespace enable
