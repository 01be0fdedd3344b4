// BASIC script text: tokens, syntax tree, program and (now and then) a short run, plain or under
// the debugger (breakpoints, steps, evaluations, call stacks and resets in an order the input
// picks). Every token lies inside the text in text order, every diagnostic points into the text,
// a text compiles only when it parses, and a run of a compiled program ends within its statement
// budget with an outcome that is not "busy", an error at a statement of the script; a stopped
// run stands at a statement of the script and answers every debugger call.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "enable/compiler/compiler.h"
#include "enable/runtime/instance.h"
#include "enable/syntax/lexer.h"
#include "enable/syntax/limits.h"
#include "enable/syntax/parser.h"
#include "enable/tests/line_lengths.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

namespace {

constexpr int kUnit = 1;  // the user's text follows an empty prelude, as the program compiles it

// A clock and message box of its own, so that runs read the same on every replay.
class QuietHost : public enable::RuntimeHost {
public:
    platform::SystemTime Now() override { return {2024, 3, 15, 10, 30, 0, 0}; }
    int MessageBox(std::string_view, int, std::string_view) override { return 1; }
    void Print(std::string_view) override {}
};

bool InsideText(const enable::SourcePosition& at, const std::vector<int>& lines) {
    return at.unit == kUnit && at.line >= 1 && at.line <= static_cast<int>(lines.size()) &&
           at.column >= 1 && at.column <= lines[at.line - 1] + 1;
}

void CheckTokens(std::string_view text, const std::vector<int>& lines) {
    const enable::TokenizedText tokenized = enable::Tokenize(text, kUnit);
    FUZZ_CHECK(!tokenized.tokens.empty() && tokenized.tokens.back().Is(enable::TokenKind::End));
    const char* previousEnd = text.data();
    for (const enable::Token& token : tokenized.tokens) {
        if (token.Is(enable::TokenKind::End)) break;
        FUZZ_CHECK(token.text.data() >= previousEnd);
        FUZZ_CHECK(token.text.data() + token.text.size() <= text.data() + text.size());
        FUZZ_CHECK(InsideText(token.position, lines));
        previousEnd = token.text.data() + token.text.size();
    }
    for (const enable::Diagnostic& diagnostic : tokenized.diagnostics) {
        FUZZ_CHECK(!diagnostic.message.empty() && InsideText(diagnostic.position, lines));
    }
}

void CheckOutcome(const enable::RunResult& result, const std::vector<int>& lines) {
    FUZZ_CHECK(result.outcome != enable::RunOutcome::Busy);
    if (result.outcome == enable::RunOutcome::Failed) {
        FUZZ_CHECK(result.error.number != 0 && InsideText(result.error.position, lines));
    }
    if (result.outcome == enable::RunOutcome::Stopped)
        FUZZ_CHECK(InsideText(result.position, lines));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    // Bit 0 runs the program, bit 1 under the debugger; the bits above pick the debugger's calls.
    const std::uint8_t choices = input.Byte();
    const bool run = (choices & 1) != 0;
    const bool debug = (choices & 2) != 0;
    const std::string text = input.RestText();
    const std::vector<int> lines = enable::testing::LineLengths(text);
    CheckTokens(text, lines);

    const enable::ParsedText parsed = enable::Parse(text, kUnit);
    FUZZ_CHECK(parsed.diagnostics.size() <= enable::kMaxDiagnostics);
    for (const enable::Diagnostic& diagnostic : parsed.diagnostics) {
        FUZZ_CHECK(!diagnostic.message.empty() && InsideText(diagnostic.position, lines));
    }

    const std::string_view texts[] = {"", text};
    const enable::CompileResult compiled = enable::Compile(std::span(texts), {});
    FUZZ_CHECK(compiled.Succeeded() == compiled.diagnostics.empty());
    if (!parsed.Succeeded()) FUZZ_CHECK(!compiled.Succeeded());
    for (const enable::Diagnostic& diagnostic : compiled.diagnostics) {
        FUZZ_CHECK(!diagnostic.message.empty() && InsideText(diagnostic.position, lines));
    }
    if (!run || !compiled.Succeeded()) return 0;

    QuietHost host;
    enable::Instance instance(compiled.program, {}, host);
    instance.SetLimits(
        {.statementBudget = 200, .maxDepth = 64, .memoryBytes = std::size_t{64} << 20});
    if (!debug) {
        CheckOutcome(instance.Run("Main"), lines);
        return 0;
    }
    // Breakpoints on every stride-th line, then debugger calls while the run is stopped.
    const int stride = 1 + (choices >> 2 & 3);
    for (int line = 1; line <= static_cast<int>(lines.size()); line += stride)
        instance.SetBreakpoint(kUnit, line, true);
    enable::RunResult result = instance.Run("Main");
    CheckOutcome(result, lines);
    std::uint32_t pick = choices >> 4 | static_cast<std::uint32_t>(text.size()) << 4;
    for (int call = 0; call < 64 && instance.State() == enable::RunState::Stopped; ++call) {
        pick = pick * 1103515245u + 12345u;
        switch (pick >> 16 & 7) {
            case 0:
                result = instance.Continue();
                break;
            case 1:
            case 2:
                result = instance.StepInto();
                break;
            case 3:
                result = instance.StepOver();
                break;
            case 4:
                result = instance.StepOut();
                break;
            case 5: {
                const char* expressions[] = {"1 + 1", "Err.Number", "x", "i * 2", "Main"};
                const enable::Evaluation value = instance.Evaluate(expressions[pick >> 20 & 3]);
                FUZZ_CHECK(value.ok || !value.text.empty());
                FUZZ_CHECK(instance.State() == enable::RunState::Stopped);
                continue;
            }
            case 6:
                FUZZ_CHECK(!instance.CallStack().empty());
                for (const enable::StackEntry& entry : instance.CallStack())
                    FUZZ_CHECK(InsideText(entry.position, lines));
                continue;
            default:
                instance.Reset();
                FUZZ_CHECK(instance.State() == enable::RunState::Idle);
                instance.ClearBreakpoints();
                result = instance.Run("Main");
                break;
        }
        CheckOutcome(result, lines);
    }
    return 0;
}
