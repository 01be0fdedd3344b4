// The statement budget counts a statement's work on its data as well as the statement, so a
// runaway loop of heavy statements ends within the budget's time. The runs here use the default
// budget and sizes scaled down alike (a thousandth, a 64th), which spends the budget at the same
// rate as the full sizes do.
#include <gtest/gtest.h>

#include <string>

#include "enable/tests/run_support.h"
#include "enable/tests/value_support.h"

namespace enable {
namespace {

using testing::OutcomeText;

constexpr const char* kBudgetSpent = "error 18 'The script ran past its statement limit'";

std::unique_ptr<Instance> WorkBudgetInstance(const std::string& script,
                                             testing::RecordingHost& host,
                                             const RuntimeLimits& limits) {
    std::string error;
    const auto program = testing::CompileTexts({"", script}, {}, error);
    EXPECT_TRUE(program) << error;
    if (!program) return nullptr;
    auto instance = std::make_unique<Instance>(program, ObjectRef(), host);
    instance->SetLimits(limits);
    return instance;
}

RuntimeLimits ThousandthOfTheBudget() {
    RuntimeLimits limits;
    limits.statementBudget /= 1000;
    return limits;
}

// The set-up, then a loop of a thousand turns: some 2,000 statements, far within the budget, but
// each turn makes, copies, fills or reads tens of thousands of elements or characters (a
// thousandth of ReDim a(16000000) and Space(30000000)).
struct HeavyLoop {
    const char* setUp;
    const char* body;
};

constexpr HeavyLoop kHeavyLoops[] = {
    {"", "ReDim a(16000)"},
    {"", "ReDim Preserve a(16000 + i)"},
    {"Dim a(16000)", "Erase a"},
    {"", "s = Space(30000)"},
    {"", "s = String(30000, \"x\")"},
    {"t = Space(30000)", "s = t & \"x\""},
    {"ReDim a(16000)", "s = Join(a, \"\")"},
    {"t = Space(30000)", "a = Split(t, \"x\")"},
    {"t = Space(30000)", "s = Replace(t, \"x\", \"y\")"},
    {"ReDim a(16000)", "b = a: b(0) = i"},
    {"t = Space(30000)", "n = Len(t)"},
    {"t = Space(30000)", "n = InStr(t, \"x\")"},
    {"t = Space(30000): u = Space(30000)", "f = t = u"},
    {"t = Space(30000) & \"1\"", "n = t + 1"},
    {"t = Space(30000)", "f = t Like \"*x\""},
};

TEST(WorkBudgetTest, RunawayLoopsOfHeavyStatementsEndWithTheBudgetsError) {
    testing::RecordingHost host;
    for (const HeavyLoop& loop : kHeavyLoops) {
        const std::string script = std::string("Sub Main()\n    ") + loop.setUp +
                                   "\n    For i = 1 To 1000: " + loop.body +
                                   ": Next\n    Debug.Print \"never\"\nEnd Sub\n";
        auto instance = WorkBudgetInstance(script, host, ThousandthOfTheBudget());
        ASSERT_TRUE(instance);
        const std::string outcome = OutcomeText(instance->Run("Main"));
        EXPECT_EQ(outcome.substr(0, outcome.find(" at ")), kBudgetSpent) << loop.body;
        EXPECT_NE(outcome.find(" at 1:3:"), std::string::npos) << loop.body << ": " << outcome;
    }
    EXPECT_TRUE(host.lines.empty());
}

TEST(WorkBudgetTest, OneLongLikeStopsWhenItsWorkSpendsTheBudget) {
    // Every failed try after the '*' starts one character on and reads up to 2,000 pattern
    // characters: 400 million steps in one statement.
    testing::RecordingHost host;
    for (const char* pattern :
         {"\"*\" & String(2000, \"a\") & \"b\"", "\"*[\" & String(2000, \"b\") & \"]\""}) {
        const std::string script = std::string("Sub Main()\n    On Error Resume Next\n") +
                                   "    f = String(200000, \"a\") Like " + pattern +
                                   "\n    Debug.Print \"never\"\nEnd Sub\n";
        auto instance = WorkBudgetInstance(script, host, ThousandthOfTheBudget());
        ASSERT_TRUE(instance);
        EXPECT_EQ(OutcomeText(instance->Run("Main")), std::string(kBudgetSpent) + " at 1:3:5")
            << pattern;
    }
    EXPECT_TRUE(host.lines.empty());
}

TEST(WorkBudgetTest, LightStatementsCostOneStatementEachAsBefore) {
    // Four statements a turn (three assignments and Loop), the short text among them included.
    const std::string script =
        "Dim n\nSub Main()\n    Do\n        n = n + 1\n        x = x + n * 0.5\n"
        "        s = \"x\" & \"y\"\n    Loop\nEnd Sub\n";
    testing::RecordingHost host;
    for (const std::uint64_t budget : {10'000, 40'000}) {
        auto instance = WorkBudgetInstance(script, host, {budget, 100});
        ASSERT_TRUE(instance);
        EXPECT_EQ(OutcomeText(instance->Run("Main")), std::string(kBudgetSpent) + " at 1:7:5");
        Variant turns;
        ASSERT_TRUE(instance->GetGlobal("n", turns).Ok());
        EXPECT_EQ(testing::Show(turns), "Integer " + std::to_string(budget / 4));
    }
}

TEST(WorkBudgetTest, ArraysAndTextsAsLargeAsTheMemoryBoundAllowsMadeOnceRunToTheEnd) {
    // At a 64th of the default budget and memory bound: arrays and texts that take half the
    // memory, made once and read, stay well within the budget.
    RuntimeLimits limits;
    limits.statementBudget /= 64;
    limits.memoryBytes /= 64;
    const std::string script =
        "Sub Main()\n    ReDim a(100000)\n    ReDim b(50000) As Double\n"
        "    ReDim Preserve b(100000)\n    s = Space(500000)\n    t = s & \"x\"\n"
        "    Debug.Print UBound(a) + UBound(b), Len(t)\nEnd Sub\n";
    testing::RecordingHost host;
    auto instance = WorkBudgetInstance(script, host, limits);
    ASSERT_TRUE(instance);
    EXPECT_EQ(OutcomeText(instance->Run("Main")), "completed");
    EXPECT_EQ(host.lines, std::vector<std::string>{" 200000        500001 "});
}

}  // namespace
}  // namespace enable
