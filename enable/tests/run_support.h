#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "enable/builtins/runtime_host.h"
#include "enable/compiler/compiler.h"
#include "enable/runtime/instance.h"

namespace enable::testing {

// A host that keeps the printed lines and reads a fixed clock.
class RecordingHost : public RuntimeHost {
public:
    platform::SystemTime Now() override { return {2024, 3, 15, 10, 30, 0, 0}; }
    int MessageBox(std::string_view prompt, int, std::string_view) override {
        boxes.emplace_back(prompt);
        return 1;
    }
    void Print(std::string_view line) override { lines.emplace_back(line); }

    std::vector<std::string> lines;
    std::vector<std::string> boxes;
};

// The texts compiled as units 0, 1, ... ; the first diagnostic as "message at L:C" when they
// don't compile.
std::shared_ptr<const Program> CompileTexts(const std::vector<std::string_view>& texts,
                                            const CompileOptions& options, std::string& error);

// "message at unit:line:column".
std::string DiagnosticText(const Diagnostic& diagnostic);

// A run's outcome in a line: "completed", "stopped at 1:4:5", "error 11 'Division by zero' at
// 1:3:5", "no such procedure", "busy".
std::string OutcomeText(const RunResult& result);

// Compiles text as unit 1 after an empty prelude and runs procedure Main: the printed lines each
// ended by "\n", then the outcome unless it completed ("! error ..."); or "compile: message at
// L:C" when the text doesn't compile.
std::string RunMain(std::string_view text, const CompileOptions& options = {});

}  // namespace enable::testing
