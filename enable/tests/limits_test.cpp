#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "enable/tests/run_support.h"

namespace enable {
namespace {

using testing::OutcomeText;

std::unique_ptr<Instance> Make(std::string_view script, testing::RecordingHost& host) {
    std::string error;
    const auto program = testing::CompileTexts({"", script}, {}, error);
    EXPECT_TRUE(program) << error;
    return program ? std::make_unique<Instance>(program, ObjectRef(), host) : nullptr;
}

TEST(LimitsTest, RunawayLoopsEndAtTheirLineAndOnErrorDoesNotCatchIt) {
    testing::RecordingHost host;
    auto instance = Make(
        "Sub Spin()\n    On Error Resume Next\n    Do: Loop\nEnd Sub\n"
        "Sub Count()\n    n = 0\n    While True\n        n = n + 1\n    Wend\nEnd Sub\n",
        host);
    instance->SetLimits({10'000, 100});
    EXPECT_EQ(OutcomeText(instance->Run("Spin")),
              "error 18 'The script ran past its statement limit' at 1:3:9");
    EXPECT_EQ(instance->State(), RunState::Idle);
    const RunResult counted = instance->Run("Count");
    EXPECT_EQ(counted.error.number, 18);
    EXPECT_TRUE(counted.error.position.line == 7 || counted.error.position.line == 8 ||
                counted.error.position.line == 9);
    // The budget is per run: the next one starts with all of it.
    instance->SetLimits({100'000, 100});
    auto loop = Make("Sub Main()\n    For i = 1 To 30000\n    Next\nEnd Sub\n", host);
    loop->SetLimits({100'000, 100});
    EXPECT_EQ(OutcomeText(loop->Run("Main")), "completed");
    EXPECT_EQ(OutcomeText(loop->Run("Main")), "completed");
}

TEST(LimitsTest, RunawayRecursionIsOutOfStackSpaceAtItsLine) {
    testing::RecordingHost host;
    auto instance = Make(
        "Function Deep(n)\n    On Error Resume Next\n    Deep = Deep(n + 1)\nEnd Function\n"
        "Sub Main()\n    x = Deep(1)\nEnd Sub\n",
        host);
    instance->SetLimits({1'000'000, 500});
    EXPECT_EQ(OutcomeText(instance->Run("Main")), "error 28 'Out of stack space' at 1:3:5");
    // The default depth holds a deep but finite recursion.
    auto finite = Make(
        "Function Sum(n)\n    If n = 0 Then Sum = 0 Else Sum = n + Sum(n - 1)\nEnd Function\n"
        "Sub Main()\n    Debug.Print Sum(3000)\nEnd Sub\n",
        host);
    EXPECT_EQ(OutcomeText(finite->Run("Main")), "completed");
    EXPECT_EQ(host.lines.back(), " 4501500 ");
}

TEST(LimitsTest, ArraysPastTheirCapAreOutOfMemory) {
    testing::RecordingHost host;
    auto instance = Make(
        "Sub Main()\n    On Error Resume Next\n    ReDim a(100000, 100000)\n"
        "    Debug.Print \"never\"\nEnd Sub\n",
        host);
    EXPECT_EQ(OutcomeText(instance->Run("Main")), "error 7 'Out of memory' at 1:3:5");
}

TEST(LimitsTest, ScriptMemoryPastItsBoundIsOutOfMemoryAtItsLine) {
    testing::RecordingHost host;
    // Four of the largest arrays would take 1 GB, past the default bound; here the same at a
    // 64th of the sizes and budget: the third array passes the bound before it is made.
    auto arrays = Make(
        "Sub Main()\n    On Error Resume Next\n    ReDim a(262143)\n    ReDim b(262143)\n"
        "    ReDim c(262143)\n    ReDim d(262143)\n    Debug.Print \"never\"\nEnd Sub\n",
        host);
    EXPECT_LT(RuntimeLimits().memoryBytes, std::size_t{1} << 30);
    arrays->SetLimits(
        {RuntimeLimits().statementBudget / 64, 100, RuntimeLimits().memoryBytes / 64});
    EXPECT_EQ(OutcomeText(arrays->Run("Main")), "error 7 'Out of memory' at 1:5:5");
    // Its arrays are freed with the run's frames, so the next run has the room again.
    EXPECT_EQ(OutcomeText(arrays->Run("Main")), "error 7 'Out of memory' at 1:5:5");
    // Strings count too; what the script frees it gets back, its module variables it keeps.
    auto strings = Make(
        "Dim kept\nSub Churn()\n    For i = 1 To 50\n        s = Space(100000) & i\n    Next\n"
        "End Sub\nSub Keep()\n    kept = Space(300000) & \"\"\nEnd Sub\n"
        "Sub Hoard()\n    On Error Resume Next\n    Dim a(100)\n    For i = 0 To 100\n"
        "        a(i) = Space(100000) & i\n    Next\nEnd Sub\n",
        host);
    strings->SetLimits({RuntimeLimits().statementBudget, 100, 800'000});
    EXPECT_EQ(OutcomeText(strings->Run("Churn")), "completed");
    EXPECT_EQ(OutcomeText(strings->Run("Keep")), "completed");
    const RunResult hoarded = strings->Run("Hoard");
    EXPECT_EQ(OutcomeText(hoarded), "error 7 'The script ran past its memory limit' at 1:14:9");
    EXPECT_EQ(OutcomeText(strings->Run("Churn")), "completed");
    // A line printed in pieces is held until it ends, so it counts as the texts do.
    auto printer = Make(
        "Sub Main()\n    s = Space(100000)\n    For i = 1 To 100\n        Debug.Print s;\n"
        "    Next\n    Debug.Print\nEnd Sub\n",
        host);
    printer->SetLimits({RuntimeLimits().statementBudget, 100, 800'000});
    EXPECT_EQ(OutcomeText(printer->Run("Main")),
              "error 7 'The script ran past its memory limit' at 1:4:9");
}

TEST(LimitsTest, CancelFromAnotherThreadEndsTheRun) {
    testing::RecordingHost host;
    auto instance = Make("Sub Main()\n    Do\n        n = n + 1\n    Loop\nEnd Sub\n", host);
    instance->SetLimits({UINT64_MAX, 100});
    std::thread canceller([&instance] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        instance->RequestCancel();
    });
    const RunResult result = instance->Run("Main");
    canceller.join();
    EXPECT_EQ(result.error.number, 18);
    EXPECT_EQ(result.error.description, "User interrupt occurred");
    EXPECT_EQ(result.error.position.line, 4);  // the backward jump
    // A later run starts afresh.
    auto quick = Make("Sub Main()\nEnd Sub\n", host);
    quick->RequestCancel();
    EXPECT_EQ(OutcomeText(quick->Run("Main")), "completed");
}

}  // namespace
}  // namespace enable
