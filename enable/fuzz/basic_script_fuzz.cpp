// BASIC script text: tokens, syntax tree, program and (now and then) a short run. Every token lies
// inside the text in text order, every diagnostic points into the text, a text compiles only when
// it parses, and a run of a compiled program ends within its statement budget with an outcome
// that is not "busy", an error at a statement of the script.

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const bool run = input.Bool();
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
    instance.SetLimits({.statementBudget = 200, .maxDepth = 64});
    const enable::RunResult result = instance.Run("Main");
    FUZZ_CHECK(result.outcome != enable::RunOutcome::Busy);
    if (result.outcome == enable::RunOutcome::Failed) {
        FUZZ_CHECK(result.error.number != 0 && InsideText(result.error.position, lines));
    }
    return 0;
}
