#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "enable/compiler/program.h"
#include "enable/syntax/diagnostic.h"
#include "enable/syntax/module.h"

namespace enable {

struct CompileOptions {
    // The class of the object whose members scripts call without a qualifier; null for none.
    const ClassInfo* globalClass = nullptr;
    // Binds "Declare ... App" functions; without one every such declaration is an error.
    HostFunctionLookup hostLookup;
};

struct CompileResult {
    std::shared_ptr<const Program> program;  // null when there are diagnostics
    std::vector<Diagnostic> diagnostics;     // syntax faults first, then the compiler's

    bool Succeeded() const { return program != nullptr; }
};

// Compiles the units of one program, in the order given (the prelude first). Names are resolved
// here, once: locals; module variables and constants of every unit (the unit's own first);
// procedures; members of the global object; App host functions; built-in functions. An unknown
// name is a "Variable not defined" error under Option Explicit, else a Variant local of its
// procedure (a typed one with a type suffix). Every fault gives a diagnostic at its position.
CompileResult Compile(std::span<const Module* const> modules, const CompileOptions& options);

// Parses each text as the unit numbered by its place (0, 1, ...) and compiles them.
CompileResult Compile(std::span<const std::string_view> texts, const CompileOptions& options);

// Compiles an expression as it reads inside procedure (-1: at module level of the last unit), for
// the debugger: its names resolve as they would there, but an unknown one is an error, never a
// new variable. The result is a procedure whose code pushes the value and returns; it runs on the
// locals of a frame of that procedure. Fails with the first diagnostic.
bool CompileEvaluation(const Program& program, int procedure, std::string_view expression,
                       CompiledProcedure& out, Diagnostic& error);

}  // namespace enable
