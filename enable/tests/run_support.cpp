/*
 * Reduces compiling and running a script to strings that tests can compare. RunMain takes the
 * whole path: it compiles through CompileTexts, runs Main on a RecordingHost and joins the printed
 * lines with the outcome.
 */
#include "enable/tests/run_support.h"

namespace enable::testing {

std::string DiagnosticText(const Diagnostic& d) {
    return d.message + " at " + std::to_string(d.position.unit) + ":" +
           std::to_string(d.position.line) + ":" + std::to_string(d.position.column);
}

std::shared_ptr<const Program> CompileTexts(const std::vector<std::string_view>& texts,
                                            const CompileOptions& options, std::string& error) {
    CompileResult result = Compile(std::span<const std::string_view>(texts), options);
    // Only the first diagnostic is reported, and error stays untouched on success, so callers test
    // the returned pointer.
    if (!result.Succeeded()) error = DiagnosticText(result.diagnostics.front());
    return result.program;
}

std::string OutcomeText(const RunResult& result) {
    const auto at = [](const SourcePosition& p) {
        return std::to_string(p.unit) + ":" + std::to_string(p.line) + ":" +
               std::to_string(p.column);
    };
    // With no default case, compilers that check enum switches can warn when an outcome is added.
    switch (result.outcome) {
        case RunOutcome::Completed:
            return "completed";
        case RunOutcome::Stopped:
            return "stopped at " + at(result.position);
        case RunOutcome::Failed:
            return "error " + std::to_string(result.error.number) + " '" +
                   result.error.description + "' at " + at(result.error.position);
        case RunOutcome::NoSuchProcedure:
            return "no such procedure";
        case RunOutcome::Busy:
            return "busy";
    }
    return "?";
}

std::string RunMain(std::string_view text, const CompileOptions& options) {
    std::string error;
    // The empty text takes unit 0, so positions in the script read 1:line:column.
    const auto program = CompileTexts({"", text}, options, error);
    if (!program) return "compile: " + error;
    RecordingHost host;
    Instance instance(program, {}, host);
    const RunResult result = instance.Run("Main");
    std::string out;
    for (const std::string& line : host.lines) out += line + "\n";
    // Lines printed before a failure are kept, so a test sees how far the script got.
    if (result.outcome != RunOutcome::Completed) out += "! " + OutcomeText(result);
    return out;
}

}  // namespace enable::testing
