#pragma once

#include <string_view>
#include <vector>

#include "enable/syntax/diagnostic.h"
#include "enable/syntax/module.h"

namespace enable {

struct ParsedText {
    Module module;  // as far as the text could be read; complete only without diagnostics
    std::vector<Diagnostic> diagnostics;  // in text order, at most kMaxDiagnostics

    bool Succeeded() const { return diagnostics.empty(); }
};

// Reads one source unit into a syntax tree. Every fault gives a diagnostic with its position,
// and reading goes on at the next line, so one text can report several; no text makes this
// crash, hang or recurse without bound (see limits.h). Beyond the grammar it checks what a
// reader of one unit can: blocks closed by their own end (a Next naming its For's counter),
// Exit only inside what it leaves, labels defined once and every GoTo, Resume and On Error
// target defined in its procedure, names declared once in a scope, "." only inside With,
// statements only inside procedures. Names are resolved later, by the compiler.
ParsedText Parse(std::string_view text, int unit);

}  // namespace enable
