/*
 * Runs scripts the way a host does: each test compiles the prelude and a script against a fake
 * study, runs Subs by name, and checks the outcome text and what the script left in the study.
 * Between runs the tests feed the study and the module variables new values, so they also cover
 * what lasts from one run to the next. The later tests look at error positions, unqualified member
 * calls and host functions bound at compile time.
 */
#include <gtest/gtest.h>

#include "enable/tests/fake_study.h"
#include "enable/tests/run_support.h"
#include "enable/tests/sample_scripts.h"

namespace enable {
namespace {

using testing::FakeField;
using testing::FakeSource;
using testing::FakeStudy;

// Host functions that do nothing, for the prelude's declarations.
HostFunction Stub(std::string_view) {
    // Every name gets a callable function, so the prelude's two Declare lines compile; an empty
    // HostFunction would make the compile fail.
    return [](Instance&, std::span<Variant>, Variant&) { return Status(); };
}

// A study instance over the test prelude and a script, the way a script study runs one.
struct StudyRun {
    // The prelude is text 0 and the script text 1, which is the first number in positions such as
    // 1:6:29 (text, line, column). If compiling fails, instance stays null and error holds the
    // reason, so a test must check instance before it calls Run.
    explicit StudyRun(std::string_view script, HostFunctionLookup lookup = Stub) {
        study = MakeObject<FakeStudy>();
        CompileOptions options{&FakeStudy::AutomationClass(), std::move(lookup)};
        program = testing::CompileTexts({testing::kTestPrelude, script}, options, error);
        if (program) instance = std::make_unique<Instance>(program, study, host);
    }
    FakeStudy& Study() { return *AutomationCast<FakeStudy>(study); }
    std::string Run(std::string_view sub) { return testing::OutcomeText(instance->Run(sub)); }

    // Members are destroyed in reverse order, so instance goes first, while the host, study and
    // program it was built from still exist.
    testing::RecordingHost host;
    ObjectRef study;
    std::string error;
    std::shared_ptr<const Program> program;
    std::unique_ptr<Instance> instance;
};

TEST(HostRunTest, CrossoverScriptDrawsItsSignal) {
    StudyRun run(testing::kCrossoverScript);
    ASSERT_TRUE(run.instance) << run.error;
    FakeStudy& study = run.Study();
    ASSERT_EQ(run.Run("Initialize"), "completed");
    const FakeField& signal = study.Field("Signal");
    // 255 and 1 are the values of RED and DISPLAY_HISTOGRAM in the prelude.
    EXPECT_EQ(signal.penColor.value, 255u);
    EXPECT_EQ(signal.displayType, 1);
    EXPECT_EQ(signal.decimal, 2);
    AutomationCast<FakeField>(study.Source("MA10").GetField("MA"))->series = {4, 5};
    // MA10 at 5 stands above MA30 at 3, for which the script writes 1; lowering MA10 to 2 below
    // turns the signal to -1.
    study.Source("MA30").value = 3;
    study.Source("MA10").value = 5;
    ASSERT_EQ(run.Run("Calculate"), "completed");
    EXPECT_EQ(signal.written.at(0), 1);
    study.Source("MA10").value = 2;
    ASSERT_EQ(run.Run("Calculate"), "completed");
    EXPECT_EQ(signal.written.at(0), -1);
    EXPECT_EQ(study.log.back(), "SetOutputField Close Index");
    // INVALID from the field ends Calculate before it writes.
    AutomationCast<FakeField>(study.Source("MA10").GetField("MA"))->series.clear();
    // With 9 against 3 a full run would write 1, so the -1 still there shows that Calculate left
    // early.
    study.Source("MA10").value = 9;
    ASSERT_EQ(run.Run("Calculate"), "completed");
    EXPECT_EQ(signal.written.at(0), -1);
}

TEST(HostRunTest, MomentumScriptKeepsItsHistoryFromBarToBar) {
    StudyRun run(testing::kMomentumScript);
    ASSERT_TRUE(run.instance) << run.error;
    FakeStudy& study = run.Study();
    ASSERT_TRUE(run.instance->SetGlobal("INTERVAL", Variant::Long(-1)).Ok());
    ASSERT_EQ(run.Run("Initialize"), "completed");
    const FakeField& momentum = study.Field("Momentum");
    EXPECT_EQ(momentum.decimal, 2);
    EXPECT_EQ(momentum.penStyle, 1);
    // The prelude's COLOR_IGNORE, 4294967295, lies beyond a signed 32-bit Long and must still
    // reach the colour whole.
    EXPECT_EQ(momentum.penColor.value, 0xFFFFFFFFu);
    EXPECT_EQ(momentum.upBound, 70);
    FakeField& close = study.Field("Close");
    const double closes[] = {10, 12, 14, 20};
    double total = 0;
    for (int bar = 0; bar < 4; ++bar) {
        ASSERT_TRUE(run.instance->SetGlobal("CURRENTBAR", Variant::Long(bar)).Ok());
        close.series.push_back(closes[bar]);
        total += closes[bar];
        ASSERT_EQ(run.Run("Calculate"), "completed");
        // The expected value is the close less the mean of all closes so far: at bar 3 the total
        // is 56, the mean 14, and 20 - 14 gives 6.
        EXPECT_DOUBLE_EQ(momentum.written.at(0), closes[bar] - total / (bar + 1)) << bar;
    }
    Variant count;
    // The module variable count must survive from run to run: four Calculate runs leave it at 4.
    ASSERT_TRUE(run.instance->GetGlobal("count", count).Ok());
    EXPECT_EQ(count.AsLong(), 4);
}

// A host runs its Sub again and again on the local slots the last run gave back: whatever way
// that run ended (completed, failed, stopped and reset), the next starts every local afresh.
TEST(HostRunTest, EveryRunOfASubStartsItsLocalsAfresh) {
    StudyRun run(
        "Dim seen As String, ending As String\n"
        "Sub Tally()\n"
        "    Dim n As Long, s As String, v, o As Object, a(2) As Long\n"
        "    seen = seen & n & s & TypeName(v) & TypeName(o) & a(1) & x & \";\"\n"
        "    n = 7: s = \"s\": v = 3: Set o = GetField(\"Close\"): a(1) = 9: x = 5\n"
        "    If ending = \"fail\" Then x = 1 / 0\n"
        "    If ending = \"stop\" Then Stop\n"
        "End Sub\n");
    ASSERT_TRUE(run.instance) << run.error;
    const struct {
        const char* ending;
        const char* outcome;
    } cases[] = {
        {"", "completed"},
        {"fail", "error 11 'Division by zero' at 1:6:29"},
        {"stop", "stopped at 1:7:29"},
    };
    // What untouched locals add to seen: 0 for n, nothing for s, the type names Empty and Nothing
    // for v and o, 0 for a(1), and nothing for the undeclared x.
    const std::string fresh = "0EmptyNothing0;";
    for (const auto& c : cases) {
        // The first run fills every local and ends in the given way; the second one records what
        // it finds at its start.
        ASSERT_TRUE(run.instance->SetGlobal("ending", Variant::String(c.ending)).Ok());
        ASSERT_EQ(run.Run("Tally"), c.outcome) << c.ending;
        run.instance->Reset();
        ASSERT_TRUE(run.instance->SetGlobal("ending", Variant::String("")).Ok());
        // Emptying seen leaves only the second run's text to compare.
        ASSERT_TRUE(run.instance->SetGlobal("seen", Variant::String("")).Ok());
        ASSERT_EQ(run.Run("Tally"), "completed") << c.ending;
        Variant seen;
        ASSERT_TRUE(run.instance->GetGlobal("seen", seen).Ok());
        EXPECT_EQ(seen.AsString(), fresh) << "after a run ending with '" << c.ending << "'";
    }
}

TEST(HostRunTest, LocalsShadowGlobalObjectMembers) {
    // "Dim rsi As Object: Set rsi = RSI(...)": the local comes first, so RSI(14, ...) indexes it.
    StudyRun run(testing::kLevelsScript);
    ASSERT_TRUE(run.instance) << run.error;
    ASSERT_EQ(run.Run("Initialize"), "completed");
    // Names ignore case, so RSI means the local rsi, which is still Nothing when the right side is
    // evaluated; hence error 91 and no call to the study's RSI.
    EXPECT_EQ(run.Run("Calculate"),
              "error 91 'Object variable or With block variable not set' "
              "at 1:10:24");
}

TEST(HostRunTest, PresetColumnScriptsComputeTheirValues) {
    const double expected[] = {25, 2, 2, 2, 100};
    for (std::size_t i = 0; i < testing::kPresetColumnScripts.size(); ++i) {
        StudyRun run(testing::kPresetColumnScripts[i]);
        ASSERT_TRUE(run.instance) << run.error;
        ASSERT_EQ(run.Run("Initialize"), "completed");
        FakeStudy& study = run.Study();
        // columnDecimal starts at -1, so a script that never called SetDecimal would fail here.
        EXPECT_EQ(study.columnDecimal, i == 0 || i == 4 ? 102 : i == 1 ? 2 : 0);
        // Only sources already in the map get a value, so a source first asked for in Calculate
        // would keep its default of 0. For the first script, 50 and 200 give the expected 25, as
        // 50 / 200 * 100.
        for (auto& [key, source] : study.sources) {
            const bool prior = key.find("Prior") != std::string::npos;
            AutomationCast<FakeSource>(source)->value = key == "QSharesShort" && i == 0 ? 50
                                                        : key == "QRealFloat"           ? 200
                                                        : prior                         ? 2
                                                                                        : 4;
        }
        ASSERT_EQ(run.Run("Calculate"), "completed");
        // Each script has a fresh study, so this means one SetValue in all, and none from
        // Initialize.
        ASSERT_EQ(study.columnValues.size(), 1u) << i;
        EXPECT_DOUBLE_EQ(study.columnValues.back(), expected[i]) << i;
    }
}

TEST(HostRunTest, HostErrorsStandAtTheCallingStatement) {
    StudyRun run(
        "Function Read(n)\n"
        "    Read = GetField(\"Close\").GetValue(n)\n"
        "End Function\n"
        "Sub Direct()\n"
        "    x = 1: y = GetField(\"Close\").GetValue(-1)\n"
        "End Sub\n"
        "Sub Nested()\n"
        "    x = Read(-2)\n"
        "End Sub\n"
        "Sub Trapped()\n"
        "    On Error Resume Next\n"
        "    x = Read(-2)\n"
        "    Debug.Print Err.Number; Err.Description\n"
        "End Sub\n"
        // Arguments that don't convert, on an object and on the global object.
        "Sub TextValue()\n"
        "    GetOutputField(\"Out\").SetValue 0, \"abc\"\n"
        "End Sub\n"
        "Sub HugeOffset()\n"
        "    GetOutputField(\"Out\").SetValue 3000000000#, 1\n"
        "End Sub\n"
        "Sub TextDate()\n"
        "    x = BarDate(\"abc\")\n"
        "End Sub\n"
        "Sub HugeDate()\n"
        "    x = BarDate(1E+20)\n"
        "End Sub\n");
    ASSERT_TRUE(run.instance) << run.error;
    // Column 12 is where the second statement on the line, y = ..., starts.
    EXPECT_EQ(run.Run("Direct"), "error 5 'Offset must not be negative' at 1:5:12");
    // The error stands at the statement inside Read that called the host, not at Nested's call of
    // Read.
    EXPECT_EQ(run.Run("Nested"), "error 5 'Offset must not be negative' at 1:2:5");
    EXPECT_EQ(run.Run("Trapped"), "completed");
    // Read has no trap of its own, so the error passes up to Trapped, which goes on after its call
    // with Err still filled.
    EXPECT_EQ(run.host.lines.back(), " 5 Offset must not be negative");
    // The trap set by the previous run must be gone, and a Sub is found by name in any case.
    EXPECT_EQ(run.Run("nested"), "error 5 'Offset must not be negative' at 1:2:5");
    EXPECT_EQ(run.Run("TextValue"), "error 13 'Type mismatch' at 1:16:5");
    // The offset is a 32-bit integer: 3000000000 is a number but exceeds 2147483647, so it gives
    // Overflow, where text that is no number gives Type mismatch.
    EXPECT_EQ(run.Run("HugeOffset"), "error 6 'Overflow' at 1:19:5");
    EXPECT_EQ(run.Run("TextDate"), "error 13 'Type mismatch' at 1:22:5");
    EXPECT_EQ(run.Run("HugeDate"), "error 6 'Overflow' at 1:25:5");
}

TEST(HostRunTest, GlobalObjectMembersAreCalledUnqualified) {
    StudyRun run(
        "Sub Main()\n"
        "    Bars = 5\n"
        "    bars = Bars + 1\n"
        "    Set f = getoutputfield(\"Out\")\n"
        "    With f\n"
        "        .Decimal = 3: .SetValue 0, Bars * 2\n"
        "    End With\n"
        "    Debug.Print f.Decimal; TypeName(f)\n"
        "    Debug.Print f.Missing\n"
        "End Sub\n");
    ASSERT_TRUE(run.instance) << run.error;
    EXPECT_EQ(run.Run("Main"),
              "error 438 'Object doesn't support this property or method' at 1:9:5");
    // Both spellings reach the study's property and make no local: 5 is stored, then 5 + 1.
    // SetValue then gets 6 * 2 = 12.
    EXPECT_EQ(run.Study().bars, 6);
    EXPECT_EQ(run.Study().Field("Out").written.at(0), 12);
    EXPECT_EQ(run.host.lines, (std::vector<std::string>{" 3 FieldScript"}));
}

TEST(HostRunTest, AppHostFunctionsResolveInAnyCaseWithDeclaredTypes) {
    std::vector<std::string> calls;
    const auto lookup = [&calls](std::string_view name) -> HostFunction {
        // The name comes as the Declare spells it, whatever the case at the call, so an exact
        // comparison is enough.
        if (name == "OldUpdate") {
            return [&calls](Instance& instance, std::span<Variant> args, Variant& result) {
                calls.push_back(std::string(VarTypeName(args[0].Type())) + " " +
                                std::string(VarTypeName(args[1].Type())) + " " +
                                std::string(VarTypeName(args[2].Type())));
                // The declared Boolean result turns this 1 into True; without user data it would
                // be 0 and print False.
                result = Variant::Long(instance.UserData() ? 1 : 0);
                return Status();
            };
        }
        if (name == "OldGetField") {
            return [](Instance& instance, std::span<Variant> args, Variant& result) {
                auto* study =
                    AutomationCast<FakeStudy>(*static_cast<ObjectRef*>(instance.UserData()));
                result = Variant::Object(study->GetOutputField(std::string(args[0].AsString())));
                return Status();
            };
        }
        return {};
    };
    StudyRun run(
        "Sub Main()\n"
        "    Debug.Print OLDUPDATE(\"x\", \"7\", 2), oldupdate(1, 2.6, \"3\")\n"
        "    Set f = OldGetField(\"Close\")\n"
        "    f.SetValue 1, 9\n"
        "End Sub\n",
        lookup);
    ASSERT_TRUE(run.instance) << run.error;
    run.instance->SetUserData(&run.study);
    EXPECT_EQ(run.Run("Main"), "completed");
    EXPECT_EQ(run.host.lines, (std::vector<std::string>{"True          True"}));
    // Both calls show the same types because arguments are converted to the declared ones first:
    // "7" and 2.6 both arrive as Long.
    EXPECT_EQ(calls, (std::vector<std::string>{"String Long Double", "String Long Double"}));
    EXPECT_EQ(run.Study().Field("Close").written.at(1), 9);

    StudyRun unknown("Declare Function OldFoo App () As Long\n", lookup);
    EXPECT_EQ(unknown.error, "Host function not found: OldFoo at 1:1:18");
    // With no function found at all, the compile already stops at the first Declare of the
    // prelude, text 0.
    StudyRun none("Sub Main()\nEnd Sub\n", [](std::string_view) { return HostFunction(); });
    EXPECT_EQ(none.error, "Host function not found: OldUpdate at 0:1:18");
}

}  // namespace
}  // namespace enable
