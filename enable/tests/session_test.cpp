/*
 * Drives scripting sessions through their handles and checks result codes, reported errors and the
 * state scripts leave behind. The Session helper opens a handle, sets it up, adds the prelude and
 * the user's text and compiles; tests then run subs by name or by binding and read variables back
 * with Eval. Callbacks find the test's Host through the session's user value, and FakeEditor
 * supplies text and breakpoints for debug runs. A closed handle is dead at once, so tests that
 * close the helper's session themselves reset its handle before the destructor runs.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "enable/session/session.h"
#include "enable/tests/fake_study.h"

namespace enable::session {
namespace {

// Added before the user's text, whose errors the tests expect under unit 1. CURRENTBAR and
// INTERVAL are variables, so the host can set them by name or through a binding; INVALID is a
// constant, and setting it fails as an unknown name.
constexpr std::string_view kPrelude =
    "Declare Function OldUpdate App (ByVal Field$, ByVal Offset&, ByVal Value#) As Boolean\n"
    "Const INVALID = 2.2250738585072014e-308\n"
    "Dim CURRENTBAR As Long\n"
    "Dim INTERVAL As Long\n";

// What a session told its host: the error records and the editor's stops, read through the
// session's user value as the program's callbacks find their host.
struct Host {
    std::vector<std::string> errors;  // "number message at unit:line:column"
    // When set, RecordError closes this session while the failing run is still on the stack.
    Handle closeOnError = kNoSession;
    int progressCalls = 0;
    std::string progressProcedure;
    // The answer CountProgress gives: zero lets the run go on, a non-zero value interrupts it with
    // error 18.
    std::int32_t progressAnswer = 0;
};

// Reaches its Host through the user value, so that value must be set before anything can report an
// error. A division by zero in the user's text is kept as "11 Division by zero at 1:7:26", which
// lets tests compare number, message and place in one string.
std::int32_t RecordError(const ErrorRecord& record) {
    auto* host = static_cast<Host*>(UserData(record.session));
    host->errors.push_back(std::to_string(record.number) + " " + std::string(record.message) +
                           " at " + std::to_string(record.unit) + ":" +
                           std::to_string(record.line) + ":" + std::to_string(record.column));
    // The host pointer was fetched above, before the close, because UserData gives null from then
    // on. The Host itself belongs to the test's Session object, so it stays valid after the
    // session is closed.
    if (host->closeOnError != kNoSession) {
        EXPECT_EQ(Close(host->closeOnError), kOk);
        // Closed at once for every caller, freed only when the run has unwound.
        EXPECT_EQ(UserData(record.session), nullptr);
        EXPECT_EQ(RunSub(record.session, "Main"), kInvalidHandle);
    }
    return 1;
}

std::int32_t CountProgress(Handle, void* userData, std::string_view procedure,
                           std::uint64_t executed) {
    auto* host = static_cast<Host*>(userData);
    // The executed count starts again with each run: the first call must report one interval, the
    // second two. Since the expected value comes from progressCalls, a test has to zero that
    // before another run that reports progress.
    EXPECT_EQ(executed, kProgressInterval * static_cast<std::uint64_t>(host->progressCalls + 1));
    ++host->progressCalls;
    host->progressProcedure = std::string(procedure);
    return host->progressAnswer;
}

// An empty function means the name is unknown, which makes Compile fail with "Host function not
// found". The comparison is exact, yet a script may call OLDUPDATE, so the name that arrives here
// is spelled as in the Declare line.
HostFunction ResolveOldUpdate(std::string_view name) {
    if (name != "OldUpdate") return {};
    return [](Instance& instance, std::span<Variant>, Variant& result) {
        // True while the session is open, because the helper gave it a user value; a closed
        // session would yield null and so False.
        result = Variant::Boolean(UserData(SessionOf(instance)) != nullptr);
        return Status();
    };
}

// Stands in for the program's editor. Compile takes its text in place of the user's, debug runs
// halt at its breakpoint lines, and the line of each halt is appended to stops, so a test can
// compare the whole path of a debug run.
class FakeEditor : public Editor {
public:
    std::string Text() const override { return text; }
    std::vector<int> BreakpointLines() const override { return breakpoints; }
    void RunStopped(int line) override { stops.push_back(line); }

    std::string text;
    std::vector<int> breakpoints;
    std::vector<int> stops;
};

// A session opened as the program opens one: the prelude, then the user's text, compiled.
struct Session {
    // The order matters: sources and the global object are refused with kWrongState once the
    // session is compiled, and the user value has to be in place before Compile can report an
    // error. The compile result is stored, not checked, so that tests can open faulty texts on
    // purpose. The session holds a pointer to this object's host member, so a Session must stay
    // where it was built.
    explicit Session(std::string_view text, HostFunctionResolver resolver = ResolveOldUpdate,
                     ObjectRef global = {}) {
        EXPECT_EQ(Open("QPM Scripting", handle), kOk);
        EXPECT_EQ(SetOption(handle, 1, 1), kOk);
        EXPECT_EQ(SetUserData(handle, &host), kOk);
        if (global) {
            EXPECT_EQ(SetGlobalObject(handle, std::move(global)), kOk);
        }
        EXPECT_EQ(AddSource(handle, kPrelude), kOk);
        EXPECT_EQ(SetHostFunctionResolver(handle, resolver), kOk);
        EXPECT_EQ(SetErrorHandler(handle, RecordError), kOk);
        EXPECT_EQ(AddSource(handle, text), kOk);
        compiled = Compile(handle);
    }
    ~Session() {
        // Runs before the members are destroyed, so host is still alive during the close. Tests
        // that have already closed the session set handle to kNoSession to skip this.
        if (handle != kNoSession) Close(handle);
    }
    std::string Eval(std::string_view expression) {
        // Zero-filled, so the buffer reads as an empty string if nothing is written to it.
        std::array<char, kEvaluationTextSize> text{};
        Variant value;
        const Result result = Evaluate(handle, expression, text, value);
        // The "! " prefix keeps a failure's message from passing for a value in a comparison.
        return (Failed(result) ? "! " : "") + std::string(text.data());
    }

    Host host;
    Handle handle = kNoSession;
    Result compiled = kOk;
};

constexpr std::string_view kCounter =
    "Dim calls As Long\n"                   // 1
    "Sub Initialize()\n"                    // 2
    "    calls = 0\n"                       // 3
    "End Sub\n"                             // 4
    "Sub Calculate()\n"                     // 5
    "    calls = calls + CURRENTBAR\n"      // 6
    "    If INTERVAL < 0 Then x = 1 / 0\n"  // 7
    "End Sub\n";                            // 8

TEST(SessionTest, RunsSubsWithGlobalsSetByNameAndKeepsModuleStateFromRunToRun) {
    Session session(kCounter);
    ASSERT_EQ(session.compiled, kOk);
    EXPECT_EQ(RunSub(session.handle, "Initialize"), kOk);
    for (int bar = 1; bar <= 3; ++bar) {
        ASSERT_EQ(SetGlobal(session.handle, "currentbar", bar), kOk);
        // The sub and the variable are named in other letter cases than in the texts, and must be
        // found all the same. The module variable survives between runs, so calls becomes 1, 3 and
        // then 6.
        EXPECT_EQ(RunSub(session.handle, "CALCULATE"), kOk);
    }
    EXPECT_EQ(session.Eval("calls"), "6");
    // Unknown names are told to the caller through the result alone; the list of reported errors
    // stays empty.
    EXPECT_EQ(SetGlobal(session.handle, "NoSuchGlobal", 1), kUnknownName);
    EXPECT_EQ(SetGlobal(session.handle, "INVALID", 1), kUnknownName);
    EXPECT_EQ(session.host.errors, std::vector<std::string>{});
}

// A host that runs the same sub and sets the same global on every bar finds them once; the
// bindings hold until other texts are compiled, and fail as unknown names do after that.
TEST(SessionTest, BindingsRunSubsAndSetGlobalsUntilOtherTextsAreCompiled) {
    Session session(kCounter);
    ASSERT_EQ(session.compiled, kOk);
    Binding calculate;
    Binding bar;
    Binding interval;
    ASSERT_EQ(BindSub(session.handle, "calculate", calculate), kOk);
    ASSERT_EQ(BindGlobal(session.handle, "CurrentBar", bar), kOk);
    ASSERT_EQ(BindGlobal(session.handle, "INTERVAL", interval), kOk);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(SetBoundGlobal(session.handle, bar, i), kOk);
        EXPECT_EQ(RunBoundSub(session.handle, calculate), kOk);
    }
    EXPECT_EQ(session.Eval("calls"), "6");
    ASSERT_EQ(SetBoundGlobal(session.handle, interval, -1), kOk);
    EXPECT_EQ(RunBoundSub(session.handle, calculate), kRunFailed);
    EXPECT_EQ(session.host.errors, std::vector<std::string>{"11 Division by zero at 1:7:26"});

    Binding none{1, 0};
    // A binding whose lookup failed must not be usable: running it gives kNoSuchSub, and setting
    // through it gives kUnknownName.
    EXPECT_EQ(BindSub(session.handle, "NoSuchSub", none), kNoSuchSub);
    EXPECT_EQ(RunBoundSub(session.handle, none), kNoSuchSub);
    EXPECT_EQ(BindGlobal(session.handle, "INVALID", none), kUnknownName);  // a constant
    EXPECT_EQ(SetBoundGlobal(session.handle, none, 1), kUnknownName);

    FakeEditor editor;
    // Calculate and CURRENTBAR still exist in the longer text, yet the old bindings fail after the
    // compile. What counts is which texts were compiled, not whether the name could still be
    // found, so a host has to bind again.
    editor.text = std::string(kCounter) + "Sub Other()\nEnd Sub\n";
    ASSERT_EQ(AttachEditor(session.handle, &editor), kOk);
    ASSERT_EQ(Compile(session.handle), kOk);
    EXPECT_EQ(RunBoundSub(session.handle, calculate), kNoSuchSub);
    EXPECT_EQ(SetBoundGlobal(session.handle, bar, 1), kUnknownName);
    // The editor is declared after the session and so destroyed before it; detaching it first
    // means the session doesn't hold a pointer to a dead editor when it closes.
    EXPECT_EQ(AttachEditor(session.handle, nullptr), kOk);
}

// A host's steps around each bar of a run over bars, written down as "p<bar>" (prepared) and
// "g<bar>" (asked whether to go on); a step may make the bar's run fail, stop the runs or close
// the session.
struct SessionBarSteps final : BarSteps {
    void Prepare(std::int32_t bar) override {
        trace += " p" + std::to_string(bar);
        // The failure isn't raised here: a negative INTERVAL makes the bar's own run divide by
        // zero, so the bar is prepared but GoesOn is not asked about it.
        if (bar == failAt) {
            EXPECT_EQ(SetGlobal(handle, "INTERVAL", -1), kOk);
        }
        // The script executes its Stop when INTERVAL is 7. Nothing sets the variable back, so the
        // runs on later bars end at Stop too.
        if (bar == stopStatementAt) {
            EXPECT_EQ(SetGlobal(handle, "INTERVAL", 7), kOk);
        }
        if (bar == closeAt) {
            EXPECT_EQ(Close(handle), kOk);
        }
    }
    bool GoesOn(std::int32_t bar) override {
        // Written before the answer is given, so the bar on which the host stops the runs still
        // shows up in the trace.
        trace += " g" + std::to_string(bar);
        return bar != stopAt;
    }

    Handle handle = kNoSession;
    // The bar on which each event happens; -1 matches none, since the tests count bars from 1.
    std::int32_t failAt = -1;
    std::int32_t stopAt = -1;
    std::int32_t closeAt = -1;
    std::int32_t stopStatementAt = -1;
    std::string trace;
};

// The counter with a Stop statement, which ends a run without failing it.
constexpr std::string_view kCounterWithStop =
    "Dim calls As Long\n"
    "Sub Initialize()\n"
    "    calls = 0\n"
    "End Sub\n"
    "Sub Calculate()\n"
    "    calls = calls + CURRENTBAR\n"
    "    If INTERVAL < 0 Then x = 1 / 0\n"
    "    If INTERVAL = 7 Then Stop\n"
    "End Sub\n";

// The runs over bars go bar by bar with CURRENTBAR on the bar, and end at the first run that
// fails, where the host stops them, or once a step closed the session; a run that a Stop
// statement ended is not a failure.
TEST(SessionTest, BoundRunsOverBarsEndWhereARunOrTheHostEndsThem) {
    struct Case {
        const char* name;
        // The end is exclusive. Starting at 1, an end of 4 runs bars 1, 2 and 3, so calls is 1 + 2
        // + 3 = 6, and an end of 1 runs nothing and leaves 0.
        std::int32_t end;
        std::int32_t failAt;
        std::int32_t stopAt;
        std::int32_t closeAt;
        std::int32_t stopStatementAt;
        Result result;
        const char* trace;
        const char* calls;  // after the runs; null when the session is closed
    };
    // Calculate adds the bar to calls before it can fail or stop, so the bar that ends the runs is
    // counted: failing at bar 2 leaves 1 + 2 = 3. A stop by the host also leaves 3 but returns
    // kOk, since that bar's run had succeeded. Closing while bar 2 is prepared ends things before
    // its run, so no g2 follows and the result is kInvalidHandle.
    const Case cases[] = {
        {"every bar", 4, -1, -1, -1, -1, kOk, " p1 g1 p2 g2 p3 g3", "6"},
        {"no bar", 1, -1, -1, -1, -1, kOk, "", "0"},
        {"a run fails", 4, 2, -1, -1, -1, kRunFailed, " p1 g1 p2", "3"},
        {"the host stops", 4, -1, 2, -1, -1, kOk, " p1 g1 p2 g2", "3"},
        {"a step closes", 4, -1, -1, 2, -1, kInvalidHandle, " p1 g1 p2", nullptr},
        {"Stop statements", 4, -1, -1, -1, 2, kOk, " p1 g1 p2 g2 p3 g3", "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session session(kCounterWithStop);
        ASSERT_EQ(session.compiled, kOk);
        ASSERT_EQ(RunSub(session.handle, "Initialize"), kOk);
        Binding calculate;
        Binding bar;
        ASSERT_EQ(BindSub(session.handle, "Calculate", calculate), kOk);
        ASSERT_EQ(BindGlobal(session.handle, "CURRENTBAR", bar), kOk);
        SessionBarSteps steps;
        steps.handle = session.handle;
        steps.failAt = c.failAt;
        steps.stopAt = c.stopAt;
        steps.closeAt = c.closeAt;
        steps.stopStatementAt = c.stopStatementAt;
        EXPECT_EQ(RunBoundSubOverBars(session.handle, calculate, bar, 1, c.end, steps), c.result);
        EXPECT_EQ(steps.trace, c.trace);
        // After a close there is no variable left to read, so the dead handle is checked instead
        // and cleared for the destructor.
        if (c.calls) {
            EXPECT_EQ(session.Eval("calls"), c.calls);
        } else {
            EXPECT_EQ(UserData(session.handle), nullptr);
            session.handle = kNoSession;
        }
    }
}

// A bound setting converts to the variable's declared type as a setting by name does, whatever
// the variable held before.
TEST(SessionTest, BoundGlobalsTakeTheirDeclaredType) {
    struct Case {
        const char* declaration;
        const char* before;  // what Initialize leaves in the variable
        std::int32_t value;
        Result result;
        const char* after;  // its type and value
    };
    // 70000 doesn't fit the 16-bit Integer, whose largest value is 32767, so that setting fails
    // and the variable keeps its 0. A variable without a declared type takes the host's 32-bit
    // value as a Long, even for 7 and even if it held a string or Nothing before.
    const Case cases[] = {
        {"Dim g As Long", "", 70000, kOk, "Long 70000"},
        {"Dim g", "", 70000, kOk, "Long 70000"},
        {"Dim g", "g = \"text\"", 7, kOk, "Long 7"},
        {"Dim g", "Set g = Nothing", 7, kOk, "Long 7"},
        {"Dim g As Integer", "", 7, kOk, "Integer 7"},
        {"Dim g As Integer", "", 70000, kRunFailed, "Integer 0"},
        {"Dim g As Double", "", 7, kOk, "Double 7"},
        {"Dim g As String", "", 7, kOk, "String 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.declaration) + " / " + c.before);
        // The text in before becomes the body of Initialize; an empty one leaves a blank line
        // there, and the variable keeps its starting value.
        Session session(std::string(c.declaration) + "\nSub Initialize()\n" + c.before +
                        "\nEnd Sub\n");
        ASSERT_EQ(session.compiled, kOk);
        ASSERT_EQ(RunSub(session.handle, "Initialize"), kOk);
        Binding global;
        ASSERT_EQ(BindGlobal(session.handle, "g", global), kOk);
        EXPECT_EQ(SetBoundGlobal(session.handle, global, c.value), c.result);
        EXPECT_EQ(session.Eval("TypeName(g) & \" \" & g"), c.after);
    }
}

TEST(SessionTest, FaultsReachTheErrorHandlerAtTheirPlaceInTheUserText) {
    Session session(kCounter);
    ASSERT_EQ(SetGlobal(session.handle, "INTERVAL", -1), kOk);
    EXPECT_EQ(RunSub(session.handle, "Calculate"), kRunFailed);
    // A missing sub is reported to the caller alone: a script without Initialize is no error.
    EXPECT_EQ(RunSub(session.handle, "NoSuchSub"), kNoSuchSub);
    // The missing sub leaves no record with the handler, as the comparison further down shows: the
    // session's list holds the division by zero and nothing else.
    EXPECT_EQ(DebugSub(session.handle, "NoSuchSub"), kNoSuchSub);

    Session broken("Sub Initialize()\n    x = 1\n    y = (2\nEnd Sub\n");
    EXPECT_EQ(broken.compiled, kCompileFailed);
    EXPECT_EQ(RunSub(broken.handle, "Initialize"), kWrongState);

    // The resolver doesn't know OldFoo, so the fault appears at compile time, placed at the
    // declared name in column 18.
    Session unknownHost("Declare Function OldFoo App () As Long\n");
    EXPECT_EQ(unknownHost.compiled, kCompileFailed);

    EXPECT_EQ(session.host.errors, std::vector<std::string>{"11 Division by zero at 1:7:26"});
    EXPECT_EQ(broken.host.errors, std::vector<std::string>{"0 Expected ) at 1:3:11"});
    EXPECT_EQ(unknownHost.host.errors,
              std::vector<std::string>{"0 Host function not found: OldFoo at 1:1:18"});
}

TEST(SessionTest, AppFunctionsResolveThroughTheResolverOrFailWhenCalledWithoutOne) {
    constexpr std::string_view kCall =
        "Sub Main()\n    Debug.Print OLDUPDATE(\"x\", 1, 2)\nEnd Sub\n";
    Session resolved(kCall);
    EXPECT_EQ(RunSub(resolved.handle, "Main"), kOk);

    Session unresolved(kCall, nullptr);
    ASSERT_EQ(unresolved.compiled, kOk);
    EXPECT_EQ(RunSub(unresolved.handle, "Main"), kRunFailed);
    EXPECT_EQ(unresolved.host.errors,
              std::vector<std::string>{"453 Specified DLL function not found at 1:2:5"});
}

TEST(SessionTest, GlobalObjectMembersAreCalledUnqualified) {
    ObjectRef study = MakeObject<testing::FakeStudy>();
    // The test keeps its own reference to the study, so it can look at the object afterwards. Bars
    // is declared nowhere in the script; the assignment has to reach the study's member.
    Session session("Sub Initialize()\n    Bars = 7\nEnd Sub\n", ResolveOldUpdate, study);
    ASSERT_EQ(session.compiled, kOk);
    EXPECT_EQ(RunSub(session.handle, "Initialize"), kOk);
    EXPECT_EQ(AutomationCast<testing::FakeStudy>(study)->bars, 7);
    EXPECT_EQ(SetGlobalObject(session.handle, study), kWrongState);
    EXPECT_EQ(AddSource(session.handle, "Sub Other()\nEnd Sub\n"), kWrongState);
}

constexpr std::string_view kDebuggee =
    "Dim total As Long\n"         // 1
    "Function Twice(n)\n"         // 2
    "    Twice = n * 2\n"         // 3
    "End Function\n"              // 4
    "Sub Calculate()\n"           // 5
    "    total = total + 1\n"     // 6
    "    total = Twice(total)\n"  // 7
    "    Stop\n"                  // 8
    "    total = total + 100\n"   // 9
    "End Sub\n";                  // 10

TEST(SessionTest, DebugRunsStopAtTheEditorsBreakpointsAndStepOneStatementACall) {
    Session session(kDebuggee);
    FakeEditor editor;
    editor.text = std::string(kDebuggee);
    editor.breakpoints = {7};
    ASSERT_EQ(AttachEditor(session.handle, &editor), kOk);
    ASSERT_EQ(Compile(session.handle), kOk);

    EXPECT_EQ(DebugSub(session.handle, "Calculate"), kBreakMode);
    EXPECT_EQ(session.Eval("total"), "1");
    EXPECT_EQ(RunSub(session.handle, "Calculate"), kBusy);
    EXPECT_EQ(Compile(session.handle), kOk);  // the same text: the stopped run stays
    EXPECT_EQ(StepInto(session.handle), kBreakMode);
    EXPECT_EQ(StepOver(session.handle), kBreakMode);
    EXPECT_EQ(StepOver(session.handle), kBreakMode);  // back at the call, not yet assigned
    EXPECT_EQ(session.Eval("total"), "1");
    EXPECT_EQ(Continue(session.handle), kBreakMode);  // the Stop statement
    EXPECT_EQ(session.Eval("total"), "2");
    EXPECT_EQ(Continue(session.handle), kOk);
    // The run has finished, so there is nothing left to step through.
    EXPECT_EQ(StepOver(session.handle), kWrongState);
    EXPECT_EQ(editor.stops, (std::vector<int>{7, 3, 4, 7, 8}));
    EXPECT_EQ(session.Eval("total"), "102");

    // A plain run passes breakpoints, and its Stop ends it there.
    EXPECT_EQ(RunSub(session.handle, "Calculate"), kBreakMode);
    EXPECT_EQ(session.Eval("total"), "206");
    EXPECT_EQ(RunSub(session.handle, "Calculate"), kBreakMode);
    EXPECT_EQ(editor.stops.size(), 5u);

    // An edited text compiles in place of the user's and starts over.
    editor.text = "Dim total As Long\nSub Calculate()\n    total = 5\nEnd Sub\n";
    editor.breakpoints = {3};
    // The new text starts with fresh variables, so total is 0 again, and the changed breakpoint
    // list takes effect for the debug run that follows.
    ASSERT_EQ(Compile(session.handle), kOk);
    EXPECT_EQ(session.Eval("total"), "0");
    EXPECT_EQ(DebugSub(session.handle, "Calculate"), kBreakMode);
    EXPECT_EQ(editor.stops.back(), 3);
}

TEST(SessionTest, EvaluationGivesTheValueAndItsTextCutToTheBuffer) {
    Session session("Dim s As String\n");
    std::array<char, kEvaluationTextSize> text{};
    Variant value;
    ASSERT_EQ(Evaluate(session.handle, "INVALID", text, value), kOk);
    // Only the text is rounded: the digits 014 at the end of the constant are gone, while value
    // still equals the full number.
    EXPECT_STREQ(text.data(), "2.2250738585072E-308");
    EXPECT_EQ(value.AsDouble(), testing::kInvalid);
    ASSERT_EQ(Evaluate(session.handle, "String(300, \"a\")", text, value), kOk);
    // The text stops at 255 characters, but the value keeps all 300, so a host that needs the
    // whole string must use the value.
    EXPECT_EQ(std::string(text.data()), std::string(255, 'a'));
    EXPECT_EQ(value.AsString().size(), 300u);
    // A failed evaluation puts a message into the buffer and empties the value, which still held
    // the long string of the call before.
    EXPECT_EQ(Evaluate(session.handle, "nosuchname", text, value), kRunFailed);
    EXPECT_NE(std::string(text.data()), "");
    EXPECT_TRUE(value.IsEmpty());
}

TEST(SessionTest, ClosingInBreakModeFreesTheStoppedRun) {
    Session session(kDebuggee);
    ASSERT_EQ(DebugSub(session.handle, "Calculate"), kBreakMode);
    EXPECT_EQ(Close(session.handle), kOk);
    // The stopped run doesn't keep the handle alive: closing again and continuing both fail as
    // they would for a handle that was never opened.
    EXPECT_EQ(Close(session.handle), kInvalidHandle);
    EXPECT_EQ(Continue(session.handle), kInvalidHandle);
    EXPECT_EQ(UserData(session.handle), nullptr);
    session.handle = kNoSession;
}

// Deep calls itself from 20 down to 0, so 21 nested calls are active when 1 / n fails and the
// handler closes the session. The run must still unwind through them and return kRunFailed, and
// the handler must not be called again on the way out.
TEST(SessionTest, ClosingFromInsideTheErrorHandlerWaitsForTheRunToUnwind) {
    Session session(
        "Function Deep(n)\n"
        "    If n = 0 Then Deep = 1 / n Else Deep = Deep(n - 1)\n"
        "End Function\n"
        "Sub Calculate()\n"
        "    x = Deep(20)\n"
        "End Sub\n");
    session.host.closeOnError = session.handle;
    EXPECT_EQ(RunSub(session.handle, "Calculate"), kRunFailed);
    EXPECT_EQ(session.host.errors.size(), 1u);
    EXPECT_EQ(UserData(session.handle), nullptr);
    session.handle = kNoSession;
}

// Closes its session from inside the run: the run ends at once and no callback follows.
HostFunction ResolveCloser(std::string_view name) {
    if (name != "OldUpdate") return {};
    return [](Instance& instance, std::span<Variant>, Variant& result) {
        // After the close the user value is null, so the function answers False and the script
        // would go on counting n if the run were not cancelled.
        EXPECT_EQ(Close(SessionOf(instance)), kOk);
        result = Variant::Boolean(UserData(SessionOf(instance)) != nullptr);
        return Status();
    };
}

// The script's loop has no exit, so the test can end only because the close cancels the run. The
// caller gets kRunFailed, but the error handler stays silent, since the session it would report
// for is already closed.
TEST(SessionTest, ClosingFromInsideAHostFunctionCancelsTheRun) {
    Session session(
        "Sub Calculate()\n"
        "    Do\n"
        "        If Not OldUpdate(\"x\", 0, 0) Then n = n + 1\n"
        "    Loop\n"
        "End Sub\n",
        ResolveCloser);
    EXPECT_EQ(RunSub(session.handle, "Calculate"), kRunFailed);
    EXPECT_EQ(session.host.errors, std::vector<std::string>{});
    EXPECT_EQ(RunSub(session.handle, "Calculate"), kInvalidHandle);
    session.handle = kNoSession;
}

TEST(SessionTest, ProgressCallbackSeesLongRunsAndStopsThemWhenItAnswersNonZero) {
    Session session(
        "Sub Spin()\n"
        "    For i = 1 To 150000\n"
        "    Next\n"
        "End Sub\n");
    ASSERT_EQ(SetProgressCallback(session.handle, CountProgress), kOk);
    EXPECT_EQ(RunSub(session.handle, "Spin"), kOk);
    // The empty loop of 150000 rounds runs long enough for one report and ends before a second is
    // due.
    EXPECT_EQ(session.host.progressCalls, 1);
    EXPECT_EQ(session.host.progressProcedure, "Spin");

    // CountProgress works out the expected statement count from this number, so it has to restart
    // along with the run.
    session.host.progressCalls = 0;
    session.host.progressAnswer = 1;
    EXPECT_EQ(RunSub(session.handle, "Spin"), kRunFailed);
    EXPECT_EQ(session.host.errors, std::vector<std::string>{"18 User interrupt occurred at 1:3:5"});

    // A null callback switches the reports off. The count of 1 checked below is left over from the
    // interrupted run.
    ASSERT_EQ(SetProgressCallback(session.handle, nullptr), kOk);
    EXPECT_EQ(RunSub(session.handle, "Spin"), kOk);
    EXPECT_EQ(session.host.progressCalls, 1);
}

// A bound run keeps the name it reports from run to run; a run by name in between, or other texts
// whose procedure of the same place has another name, must not leave a stale one.
TEST(SessionTest, ProgressCallbackNamesTheBoundProcedureRunning) {
    constexpr std::string_view kSpinner =
        "Sub Spin()\n    For i = 1 To 150000\n    Next\nEnd Sub\n"
        "Sub Other()\n    For i = 1 To 150000\n    Next\nEnd Sub\n";
    Session session(kSpinner);
    FakeEditor editor;
    // The editor's text is still empty here; that does no harm because nothing is compiled again
    // until the text has been set.
    ASSERT_EQ(AttachEditor(session.handle, &editor), kOk);
    ASSERT_EQ(SetProgressCallback(session.handle, CountProgress), kOk);
    Binding spin;
    ASSERT_EQ(BindSub(session.handle, "Spin", spin), kOk);
    // Zeroes the count first, because CountProgress compares it with a statement count that starts
    // again in each run.
    const auto runBound = [&](const Binding& sub) {
        session.host.progressCalls = 0;
        EXPECT_EQ(RunBoundSub(session.handle, sub), kOk);
        return session.host.progressProcedure;
    };
    EXPECT_EQ(runBound(spin), "Spin");
    session.host.progressCalls = 0;
    EXPECT_EQ(RunSub(session.handle, "Other"), kOk);
    EXPECT_EQ(session.host.progressProcedure, "Other");
    EXPECT_EQ(runBound(spin), "Spin");

    editor.text = "Sub Turn()\n    For i = 1 To 150000\n    Next\nEnd Sub\n";
    ASSERT_EQ(Compile(session.handle), kOk);
    Binding turn;
    ASSERT_EQ(BindSub(session.handle, "Turn", turn), kOk);
    // Turn must take the same place as Spin, or the check below would prove nothing: a name
    // remembered by index alone would still read "Spin".
    ASSERT_EQ(turn.index, spin.index);
    EXPECT_EQ(runBound(turn), "Turn");
    EXPECT_EQ(AttachEditor(session.handle, nullptr), kOk);
}

TEST(SessionTest, SessionsShareCompiledCodeAndKeepTheirOwnState) {
    // Other tests compile the same texts, so the cache is emptied first; the counts are then
    // compared as differences from this point.
    DropCodeCache();
    const CodeCacheCounts before = CodeCacheStatistics();
    Session first(kCounter);
    Session second(kCounter);
    Session other("Sub Initialize()\nEnd Sub\n");
    const CodeCacheCounts after = CodeCacheStatistics();
    // The first two sessions share one compiled result for the counter, and the third text needs
    // its own, which makes 2. Parsing is counted by single text: the prelude and two user texts
    // make 3.
    EXPECT_EQ(after.compiles - before.compiles, 2u);
    EXPECT_EQ(after.parses - before.parses, 3u);  // the prelude once, each user text once

    // The setting and the run in the first session must leave the second one at 0, although both
    // execute the same compiled code.
    ASSERT_EQ(SetGlobal(first.handle, "CURRENTBAR", 5), kOk);
    ASSERT_EQ(RunSub(first.handle, "Calculate"), kOk);
    EXPECT_EQ(first.Eval("calls"), "5");
    EXPECT_EQ(second.Eval("calls"), "0");
}

TEST(SessionTest, StaleAndUnopenedHandlesFailEveryOperation) {
    // Starts with a number that isn't kNoSession, so the check after the failed Open shows that
    // the handle was reset.
    Handle handle = 12345;
    EXPECT_EQ(Open("", handle), kInvalidArgument);
    EXPECT_EQ(handle, kNoSession);
    EXPECT_EQ(RunSub(kNoSession, "Main"), kInvalidHandle);
    EXPECT_EQ(Compile(987654), kInvalidHandle);
    Handle first = kNoSession;
    ASSERT_EQ(Open("QPM Scripting", first), kOk);
    ASSERT_EQ(Close(first), kOk);
    Handle second = kNoSession;
    ASSERT_EQ(Open("QPM Scripting", second), kOk);
    // The second session must not get the closed one's handle; otherwise a stale copy would
    // silently act on the new session.
    EXPECT_NE(first, second);
    EXPECT_EQ(AddSource(first, "x"), kInvalidHandle);
    EXPECT_EQ(Compile(second), kWrongState);  // nothing to compile
    EXPECT_EQ(Close(second), kOk);
}

// Threads each with sessions of their own, over texts they share: the compiled code is shared,
// the state is not.
TEST(SessionRace, SessionsOnSeveralThreadsShareCompiledCode) {
    DropCodeCache();
    const std::uint64_t before = CodeCacheStatistics().compiles;
    std::vector<std::thread> threads;
    // One counter for each thread. A thread writes only its own element, and the vector is read
    // after the joins, so no lock is needed.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        // The loop variable is captured by value because it changes while the threads run.
        threads.emplace_back([t, &failures] {
            for (int round = 0; round < 20; ++round) {
                Session session(round % 2 == 0 ? kCounter : kDebuggee);
                // A failed ASSERT returns from the lambda, so it ends the work of this thread
                // alone.
                ASSERT_EQ(SetGlobal(session.handle, "CURRENTBAR", t + 1), kOk);
                const Result run = RunSub(session.handle, "Calculate");
                // Even rounds run the counter in a fresh session, so calls must equal the bar just
                // set, for example 3 in the thread where t is 2; a different number would mean
                // state leaked between sessions. Odd rounds run the text with the Stop statement,
                // where kBreakMode is the right outcome.
                if (round % 2 == 0 ? run != kOk || session.Eval("calls") != std::to_string(t + 1)
                                   : run != kBreakMode)
                    ++failures[static_cast<std::size_t>(t)];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
    // Threads may compile the same text at the same time, before a shared result is there to find,
    // so the bound is 2 texts times 4 threads, not 2.
    EXPECT_LE(CodeCacheStatistics().compiles - before, 8u);  // two texts, at worst once a thread
}

}  // namespace
}  // namespace enable::session
