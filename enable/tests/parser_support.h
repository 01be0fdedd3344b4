#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "enable/syntax/parser.h"
#include "enable/tests/tree_text.h"

namespace enable {

inline void PrintTo(const Diagnostic& d, std::ostream* out) {
    *out << '"' << d.message << "\" at " << d.position.unit << ":" << d.position.line << ":"
         << d.position.column;
}

}  // namespace enable

namespace enable::testing {

inline std::string FirstDiagnostic(const ParsedText& parsed) {
    if (parsed.Succeeded()) return "(none)";
    const Diagnostic& d = parsed.diagnostics.front();
    return d.message + " at " + std::to_string(d.position.line) + ":" +
           std::to_string(d.position.column);
}

// The statements of a Sub made of the given lines, as tree text; the lines must parse.
inline std::string BodyText(std::string_view lines) {
    const ParsedText parsed = Parse("Sub T()\n" + std::string(lines) + "\nEnd Sub\n", 1);
    EXPECT_TRUE(parsed.Succeeded()) << lines << ": " << FirstDiagnostic(parsed);
    if (parsed.module.procedures.empty()) return "(no procedure)";
    return BlockText(parsed.module.procedures.front().body);
}

}  // namespace enable::testing
