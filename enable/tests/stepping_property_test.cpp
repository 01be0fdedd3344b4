/*
 * Checks that stopping and resuming a program does not change what it leaves behind. Each round
 * compiles a random program, runs it straight, then runs it again under the three other drives and
 * compares printed lines and module variables as one text. A single seeded generator supplies both
 * the programs and the random step choices, so a round can only be repeated by replaying the
 * rounds before it.
 */
#include <gtest/gtest.h>

#include <random>

#include "enable/runtime/value_text.h"
#include "enable/tests/generated_programs.h"
#include "enable/tests/run_support.h"

namespace enable {
namespace {

// What a run leaves behind: its printed lines and the module variables.
struct FinalState {
    std::string text;
    bool completed = false;
};

enum class Drive { Straight, StepIntoEach, BreakEveryLine, RandomSteps };

FinalState RunDriven(const std::shared_ptr<const Program>& program, int lines, Drive drive,
                     std::mt19937& random) {
    testing::RecordingHost host;
    Instance instance(program, ObjectRef(), host);
    if (drive == Drive::BreakEveryLine || drive == Drive::RandomSteps) {
        // The 1 matches the place of the generated text in the list given to CompileTexts, where
        // an empty text comes first.
        for (int line = 1; line <= lines; ++line) instance.SetBreakpoint(1, line, true);
    }
    RunResult result = instance.Run("Main");
    // The guard bounds a run that keeps stopping. If it runs out, the outcome is still Stopped,
    // completed stays false and the test fails instead of hanging.
    for (int guard = 0; result.outcome == RunOutcome::Stopped && guard < 100000; ++guard) {
        switch (drive) {
            case Drive::StepIntoEach:
                result = instance.StepInto();
                break;
            case Drive::RandomSteps:
                switch (random() % 4) {
                    case 0:
                        result = instance.StepInto();
                        break;
                    case 1:
                        result = instance.StepOver();
                        break;
                    case 2:
                        result = instance.StepOut();
                        break;
                    default:
                        result = instance.Continue();
                        break;
                }
                break;
            // Straight also lands here, so a stop that no breakpoint caused is simply continued.
            default:
                result = instance.Continue();
                break;
        }
    }
    FinalState state;
    state.completed = result.outcome == RunOutcome::Completed;
    // Only an unfinished run gets its outcome in the text, so completed runs compare by output and
    // variables alone.
    if (!state.completed) state.text = testing::OutcomeText(result) + "\n";
    for (const std::string& line : host.lines) state.text += line + "\n";
    for (const char* name : {"g1", "g2", "g3"}) {
        Variant value;
        EXPECT_TRUE(instance.GetGlobal(name, value).Ok());
        state.text += std::string(name) + "=" + ValueText(value) + " ";
    }
    return state;
}

TEST(SteppingPropertyTest, SteppingOrBreakingAnywhereEndsAsTheStraightRunDoes) {
    std::mt19937 random(20260401);
    for (int round = 0; round < 150; ++round) {
        const std::string text = testing::GeneratedProgram(random);
        std::string error;
        const auto program = testing::CompileTexts({"", text}, {}, error);
        ASSERT_TRUE(program) << error << "\n" << text;
        // Counts newlines, so a last line without one would get no breakpoint.
        const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        const FinalState straight = RunDriven(program, lines, Drive::Straight, random);
        ASSERT_TRUE(straight.completed) << straight.text << text;
        for (const Drive drive : {Drive::StepIntoEach, Drive::BreakEveryLine, Drive::RandomSteps}) {
            const FinalState driven = RunDriven(program, lines, drive, random);
            ASSERT_TRUE(driven.completed) << driven.text << text;
            ASSERT_EQ(driven.text, straight.text) << static_cast<int>(drive) << "\n" << text;
        }
    }
}

}  // namespace
}  // namespace enable
