#pragma once

#include <string>
#include <vector>

#include "enable/syntax/declarations.h"
#include "enable/syntax/statements.h"

namespace enable {

struct Procedure {
    ProcedureKind kind = ProcedureKind::Sub;
    std::string name;
    char suffix = 0;
    SourcePosition position;  // of Sub or Function
    SourcePosition namePosition;
    SourcePosition endPosition;  // of End Sub or End Function
    Visibility visibility = Visibility::Default;
    bool isStatic = false;  // "Static Sub": every local keeps its value between calls
    std::vector<Parameter> parameters;
    TypeName returnType;  // Function only
    Block body;
};

// "Declare Function|Sub Name App (parameters) As T": a function the host provides, looked up by
// name when the program is compiled.
struct HostDeclaration {
    ProcedureKind kind = ProcedureKind::Sub;
    std::string name;
    char suffix = 0;
    SourcePosition position;
    SourcePosition namePosition;
    Visibility visibility = Visibility::Default;
    std::vector<Parameter> parameters;
    TypeName returnType;
};

// One source unit: its module-level declarations, each list in text order, and its procedures.
struct Module {
    int unit = 0;
    bool optionExplicit = false;
    std::vector<VariableDeclaration> variables;
    std::vector<ConstantDeclaration> constants;
    std::vector<HostDeclaration> hostDeclarations;
    std::vector<Procedure> procedures;
};

}  // namespace enable
