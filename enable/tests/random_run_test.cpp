/*
 * Damages working scripts at random, compiles them and runs those that still compile, debugger
 * calls included. Mutated makes the edits; CompileAndRun compiles the result behind a prelude and
 * drives one instance through several procedures. One seeded generator supplies both the generated
 * programs and the edits, so an added or removed draw changes every text after it.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "enable/syntax/lexer.h"
#include "enable/tests/fake_study.h"
#include "enable/tests/generated_programs.h"
#include "enable/tests/run_support.h"
#include "enable/tests/sample_scripts.h"

namespace enable {
namespace {

// The texts of a script's tokens, to cut and splice.
std::vector<std::pair<std::size_t, std::size_t>> Spans(std::string_view text) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const Token& token : Tokenize(text, 0).tokens) {
        if (token.Is(TokenKind::End)) break;
        const auto begin = static_cast<std::size_t>(token.text.data() - text.data());
        spans.emplace_back(begin, begin + token.text.size());
    }
    return spans;
}

std::string Mutated(std::string text, std::mt19937& random) {
    for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
        const auto spans = Spans(text);
        if (spans.empty()) break;
        const auto [begin, end] = spans[random() % spans.size()];
        const auto [otherBegin, otherEnd] = spans[random() % spans.size()];
        // The edit may move or overwrite the bytes of the other token, so its text is copied
        // first.
        const std::string piece = text.substr(otherBegin, otherEnd - otherBegin);
        switch (random() % 4) {
            case 0:  // drop a token
                text.erase(begin, end - begin);
                break;
            case 1:  // repeat one elsewhere
                text.insert(end, " " + piece);
                break;
            case 2:  // replace one by another
                text.replace(begin, end - begin, piece);
                break;
            default:  // a number in place of a token
                // The numbers run from -2 to 4, close to where indexes, loop steps and divisors
                // become invalid.
                text.replace(begin, end - begin,
                             std::to_string(static_cast<int>(random() % 7) - 2));
                break;
        }
    }
    return text;
}

// Compiles and runs what compiles, with small limits: whatever the text, the run ends, and
// nothing crashes or leaks (the sanitizers watch).
void CompileAndRun(const std::string& text) {
    // Whatever name is asked for gets a function that reports success and leaves its result
    // untouched.
    static const auto stub = [](std::string_view) -> HostFunction {
        return [](Instance&, std::span<Variant>, Variant&) { return Status(); };
    };
    const CompileOptions options{&testing::FakeStudy::AutomationClass(), stub};
    std::string error;
    const auto program = testing::CompileTexts({testing::kTestPrelude, text}, options, error);
    if (!program) {
        ASSERT_FALSE(error.empty());
        return;
    }
    testing::RecordingHost host;
    const ObjectRef study = MakeObject<testing::FakeStudy>();
    Instance instance(program, study, host);
    instance.SetLimits({20'000, 64});
    // Unit 1 is the mutated text, since the prelude is unit 0. A run that reaches this line stops
    // and enters the loop below.
    instance.SetBreakpoint(1, 3, true);
    // A script needn't have all of these; a missing one is just another outcome. The second
    // Calculate shows that the instance still runs after earlier runs and resets.
    for (const char* sub : {"Initialize", "Calculate", "Main", "Calculate"}) {
        RunResult result = instance.Run(sub);
        // At most 50 resumptions, Continue and StepOver in turn, keep a script that stops again
        // and again from holding up the test. Evaluate's result is ignored, as only its survival
        // on a stopped run matters.
        for (int steps = 0; result.outcome == RunOutcome::Stopped && steps < 50; ++steps) {
            instance.Evaluate("g1 + CURRENTBAR");
            result = steps % 2 ? instance.StepOver() : instance.Continue();
        }
        // A run may still be stopped after those steps; it has to be dropped before the next Run,
        // which could otherwise answer Busy.
        instance.Reset();
        ASSERT_NE(result.outcome, RunOutcome::Busy);
    }
}

TEST(RandomRunTest, MutatedScriptsCompileToErrorsOrRunWithinTheirLimits) {
    std::mt19937 random(20260402);
    std::vector<std::string> scripts = {std::string(testing::kCrossoverScript),
                                        std::string(testing::kMomentumScript),
                                        std::string(testing::kLevelsScript)};
    for (const std::string_view preset : testing::kPresetColumnScripts)
        scripts.emplace_back(preset);
    for (int i = 0; i < 4; ++i) scripts.push_back(testing::GeneratedProgram(random));
    for (const std::string& script : scripts) {
        for (int round = 0; round < 250; ++round) {
            const std::string text = Mutated(script, random);
            SCOPED_TRACE(text);
            CompileAndRun(text);
            // A fatal failure returns only from CompileAndRun, so this check is what ends the test
            // at the first bad text.
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace enable
