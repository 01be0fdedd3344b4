/*
 * Drives an Instance the way a debugger does, with breakpoints, steps, evaluation in a stopped
 * frame and reset. Run, Continue and the step calls return an outcome when the script stops or
 * ends, and a stopped run stays inside the instance until it is continued or reset. Debuggee
 * bundles a compiled script with its host and instance for several tests. OutcomeText turns
 * outcomes into text such as "stopped at 1:5:5", which gives unit, line and column.
 */
#include <gtest/gtest.h>

#include <memory>

#include "enable/tests/fake_study.h"
#include "enable/tests/run_support.h"

namespace enable {
namespace {

using testing::OutcomeText;

// The tests name these lines by number, so a line added here shifts their breakpoints and expected
// stops. Weigh(i, 3) gives 3i + 1/3, so the three passes bring Total to 3 + 6 + 9 + 1 = 19.
constexpr std::string_view kScript =
    "Const Scale = 3\n"                          // 1
    "Dim Total As Double\n"                      // 2
    "Function Weigh(x As Long, ByVal w)\n"       // 3
    "    Dim local As Double\n"                  // 4
    "    local = x * w\n"                        // 5
    "    Weigh = local + 1 / 3\n"                // 6
    "End Function\n"                             // 7
    "Sub Main()\n"                               // 8
    "    Dim i As Long\n"                        // 9
    "    For i = 1 To 3\n"                       // 10
    "        Total = Total + Weigh(i, Scale)\n"  // 11
    "    Next\n"                                 // 12
    "    Debug.Print Total\n"                    // 13
    "End Sub\n";                                 // 14

struct Debuggee {
    Debuggee() {
        std::string error;
        program = testing::CompileTexts({"", kScript}, {}, error);
        EXPECT_TRUE(program) << error;
        instance = std::make_unique<Instance>(program, ObjectRef(), host);
    }
    std::string Eval(std::string_view expression) {
        const Evaluation e = instance->Evaluate(expression);
        // The mark keeps an error message from passing for a value.
        return (e.ok ? "" : "! ") + e.text;
    }
    std::string Stack() const {
        std::string text;
        // The innermost frame comes first, and a space follows each entry, the last one included.
        for (const StackEntry& entry : instance->CallStack())
            text += entry.procedure + ":" + std::to_string(entry.position.line) + " ";
        return text;
    }

    // The instance prints to this host by reference, so the host is declared before it and
    // destroyed after it.
    testing::RecordingHost host;
    std::shared_ptr<const Program> program;
    std::unique_ptr<Instance> instance;
};

// Starts a run that stops at a breakpoint and returns: the caller's C++ frame is gone when the
// run goes on.
void StartAndStop(Debuggee& debuggee, int line) {
    debuggee.instance->SetBreakpoint(1, line, true);
    EXPECT_EQ(OutcomeText(debuggee.instance->Run("Main")),
              "stopped at 1:" + std::to_string(line) + ":" + (line == 11 ? "9" : "5"));
}

TEST(DebuggerTest, StoppedRunContinuesAfterItsCallerReturnedAndEndsAsAStraightRun) {
    Debuggee straight;
    ASSERT_EQ(OutcomeText(straight.instance->Run("Main")), "completed");
    Debuggee debuggee;
    StartAndStop(debuggee, 5);
    EXPECT_EQ(debuggee.instance->State(), RunState::Stopped);
    EXPECT_EQ(debuggee.Stack(), "Weigh:5 Main:11 ");
    // The breakpoint is met again in the second call of Weigh, where x is 2.
    EXPECT_EQ(OutcomeText(debuggee.instance->Continue()), "stopped at 1:5:5");
    EXPECT_EQ(debuggee.Eval("x"), "2");
    debuggee.instance->ClearBreakpoints();
    EXPECT_EQ(OutcomeText(debuggee.instance->Continue()), "completed");
    EXPECT_EQ(debuggee.host.lines, straight.host.lines);
    EXPECT_EQ(debuggee.instance->State(), RunState::Idle);
    EXPECT_EQ(debuggee.Stack(), "");
}

TEST(DebuggerTest, StepsIntoOverAndOut) {
    Debuggee d;
    StartAndStop(d, 11);
    EXPECT_EQ(OutcomeText(d.instance->StepInto()), "stopped at 1:5:5");
    EXPECT_EQ(OutcomeText(d.instance->StepOver()), "stopped at 1:6:5");
    EXPECT_EQ(OutcomeText(d.instance->StepOver()), "stopped at 1:7:1");
    EXPECT_EQ(OutcomeText(d.instance->StepOver()), "stopped at 1:11:9");
    EXPECT_EQ(OutcomeText(d.instance->StepOver()), "stopped at 1:12:5");
    EXPECT_EQ(OutcomeText(d.instance->StepOver()), "stopped at 1:11:9");  // the breakpoint
    EXPECT_EQ(OutcomeText(d.instance->StepInto()), "stopped at 1:5:5");
    EXPECT_EQ(OutcomeText(d.instance->StepOut()), "stopped at 1:11:9");
    d.instance->SetBreakpoint(1, 11, false);
    EXPECT_EQ(OutcomeText(d.instance->StepOver()), "stopped at 1:12:5");
    EXPECT_EQ(OutcomeText(d.instance->StepOver()), "stopped at 1:11:9");  // i = 3
    EXPECT_EQ(OutcomeText(d.instance->StepOver()), "stopped at 1:12:5");
    EXPECT_EQ(OutcomeText(d.instance->StepOver()), "stopped at 1:13:5");
    EXPECT_EQ(OutcomeText(d.instance->StepOver()), "stopped at 1:14:1");
    EXPECT_EQ(OutcomeText(d.instance->StepOver()), "completed");
}

TEST(DebuggerTest, EvaluatesInTheStoppedFrame) {
    Debuggee d;
    EXPECT_EQ(d.Eval("Scale * 2"), "6");  // idle: module level
    EXPECT_EQ(d.Eval("i"), "! Variable not defined: i");
    StartAndStop(d, 6);
    // Left set, it would stop the second call of Weigh, and the Continue at the end wouldn't
    // complete.
    d.instance->SetBreakpoint(1, 6, false);
    // This is the first pass: x is 1 and w is 3, so local is 3.
    EXPECT_EQ(d.Eval("local"), "3");
    EXPECT_EQ(d.Eval("x + w"), "4");
    EXPECT_EQ(d.Eval("local + 1 / 3"), "3.33333333333333");
    EXPECT_EQ(d.Eval("Total"), "0");
    // Calls the very function the run is stopped in: 2 * 2 + 1/3 - 4, shown with 15 digits. The
    // final 19 proves that the stopped run wasn't disturbed.
    EXPECT_EQ(d.Eval("Weigh(2, 2) - 4"), "0.333333333333333");
    EXPECT_EQ(d.Eval("i"), "! Variable not defined: i");
    EXPECT_EQ(d.Eval("TypeName(w)"), "Integer");
    // Fifteen digits give 2.22507385850720, and the trailing zero is dropped.
    EXPECT_EQ(d.Eval("2.2250738585072014e-308"), "2.2250738585072E-308");
    EXPECT_EQ(d.Eval("1 / 0"), "! Division by zero");
    EXPECT_EQ(d.Eval("x ="), "! Expected expression");
    // One expression must fill the whole text: what follows a line end or a colon is refused and
    // not run.
    EXPECT_EQ(d.Eval("1\nDebug.Print 2"), "! Expected expression");
    EXPECT_EQ(d.Eval("1: x = 5"), "! Expected expression");
    EXPECT_EQ(OutcomeText(d.instance->StepOut()), "stopped at 1:11:9");
    EXPECT_EQ(d.Eval("i * 10"), "10");
    EXPECT_EQ(d.Eval("Weigh"), "! Argument not optional");
    EXPECT_EQ(OutcomeText(d.instance->Continue()), "completed");
    EXPECT_EQ(d.host.lines, (std::vector<std::string>{" 19 "}));
}

TEST(DebuggerTest, EvaluatesGlobalObjectMembersAndKeepsTheRunIntact) {
    const ObjectRef study = MakeObject<testing::FakeStudy>();
    std::string error;
    // The study's class tells the compiler about global names such as GetOutputField; the instance
    // below receives the object that answers them.
    const auto program = testing::CompileTexts(
        {"",
         "Sub Main()\n    Dim o As Object\n    Set o = GetOutputField(\"A\")\n    Stop\n"
         "    o.Decimal = 7\nEnd Sub\n"},
        {&testing::FakeStudy::AutomationClass(), {}}, error);
    ASSERT_TRUE(program) << error;
    Instance instance(program, study);
    EXPECT_EQ(OutcomeText(instance.Run("Main")), "stopped at 1:4:5");
    EXPECT_EQ(instance.Evaluate("o.Decimal").text, "4");
    // True because FakeStudy keeps one object for each output name.
    EXPECT_EQ(instance.Evaluate("GetOutputField(\"A\") Is o").text, "True");
    EXPECT_EQ(instance.Evaluate("o").text, "FieldScript");
    EXPECT_EQ(instance.Evaluate("Bars").text, "0");
    EXPECT_EQ(OutcomeText(instance.Continue()), "completed");
    EXPECT_EQ(AutomationCast<testing::FakeStudy>(study)->Field("A").decimal, 7);
}

TEST(DebuggerTest, BreakpointsStopAtTheFirstStatementOfTheirLineOnly) {
    std::string error;
    const auto program = testing::CompileTexts(
        {"", "Sub Main()\n    For i = 1 To 3: n = n + i: Next\n\n    Debug.Print n\nEnd Sub\n"}, {},
        error);
    ASSERT_TRUE(program) << error;
    testing::RecordingHost host;
    Instance instance(program, {}, host);
    instance.SetBreakpoint(1, 2, true);
    instance.SetBreakpoint(1, 3, true);  // an empty line holds no breakpoint
    EXPECT_EQ(OutcomeText(instance.Run("Main")), "stopped at 1:2:5");
    EXPECT_EQ(OutcomeText(instance.Continue()), "completed");
    EXPECT_EQ(host.lines, (std::vector<std::string>{" 6 "}));
}

TEST(DebuggerTest, BusyInstancesRefuseNestedRunsAndResetEndsAStop) {
    Debuggee d;
    // Continue without a stopped run is answered "busy", the same as Run during a stop further
    // down.
    EXPECT_EQ(OutcomeText(d.instance->Continue()), "busy");
    EXPECT_EQ(OutcomeText(d.instance->Run("Nothing")), "no such procedure");
    StartAndStop(d, 13);
    EXPECT_EQ(OutcomeText(d.instance->Run("Main")), "busy");
    d.instance->Reset();
    EXPECT_EQ(d.instance->State(), RunState::Idle);
    EXPECT_TRUE(d.host.lines.empty());
    // Module variables outlive runs: the stopped run had added 3 weights already.
    EXPECT_EQ(d.Eval("Round(Total, 4)"), "19");

    // A host function that tries to run the instance it is called from.
    std::string nested;
    std::unique_ptr<Instance> instance;
    // Answers the Declare with the same function whatever name is asked for.
    const auto lookup = [&](std::string_view) -> HostFunction {
        return [&](Instance& self, std::span<Variant>, Variant&) {
            // self is in the middle of its run, so both calls must be refused, and the outer run
            // must still complete afterwards.
            nested = OutcomeText(self.Run("Main")) + ", " + self.Evaluate("1").text;
            return Status();
        };
    };
    std::string error;
    const auto program =
        testing::CompileTexts({"Declare Sub Again App ()\n", "Sub Main()\n    Again\nEnd Sub\n"},
                              {nullptr, lookup}, error);
    ASSERT_TRUE(program) << error;
    instance = std::make_unique<Instance>(program, ObjectRef());
    EXPECT_EQ(OutcomeText(instance->Run("Main")), "completed");
    EXPECT_EQ(nested, "busy, The script is running");
}

}  // namespace
}  // namespace enable
