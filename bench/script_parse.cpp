// Parses the script prelude and a 200-line indicator script, as compiling a study's script does,
// beside tokenizing the same texts in the same run, so the ratio shows what building the syntax
// trees costs over reading the tokens.
#include <benchmark/benchmark.h>

#include <string>

#include "enable/syntax/lexer.h"
#include "enable/syntax/parser.h"
#include "plotmere/scripting/script_prelude.h"

namespace {

// One 20-line procedure of the statements indicator scripts use most.
std::string Procedure(int n) {
    // The number goes into the procedure's name at its header, its early exit and its final
    // assignment, so all three agree within a copy and the copies joined in one text have
    // different names.
    const std::string k = std::to_string(n);
    // LENGTH, INTERVAL and Out are declared nowhere in this text. That is enough here, since the
    // benchmarks only tokenize and parse it and never run it.
    return "Function Step" + k +
           "(ByVal bar As Long, Optional weight As Double = 1) As Double\n"
           "    Dim i As Long, total As Double, v As Double\n"
           "    If bar < LENGTH Then Step" +
           k +
           " = INVALID: Exit Function\n"
           "    For i = 0 To LENGTH - 1\n"
           "        v = Data(\"*\", \"*\").GetField(\"Close\").GetValue(i)\n"
           "        If v = INVALID Then\n"
           "            Exit For\n"
           "        ElseIf v > total * 1.5 Or (v < 0 And Not Strict) Then\n"
           "            total = total + v * weight / (i + 1) ^ 2\n"
           "        End If\n"
           "    Next i\n"
           "    Select Case INTERVAL\n"
           "        Case DAILY, WEEKLY: total = total * 2\n"
           "        Case 1 To HOURLY, Is < -3: total = total \\ 2 Mod 7\n"
           "        Case Else: Debug.Print \"interval \"; INTERVAL & \" bar \" & bar\n"
           "    End Select\n"
           "    Out.SetValue 0, total\n"
           "    Out.PenColor = IIf(total > 0, GREEN, RED)\n"
           "    Step" +
           k +
           " = total\n"
           "End Function\n";
}

const std::string& Script() {
    // Built on the first call and kept, so the timed loops do not pay for joining strings on later
    // passes.
    static const std::string text = [] {
        std::string script;
        // Ten copies, Step0 to Step9, of 20 lines each make the 200 lines.
        for (int n = 0; n < 10; ++n) script += Procedure(n);
        return script;
    }();
    return text;
}

void BM_TokenizePreludeAndScript(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(enable::Tokenize(ScriptPrelude(), 0));
        benchmark::DoNotOptimize(enable::Tokenize(Script(), 1));
    }
    // Both benchmarks count the same bytes, the two texts once per pass, so their bytes per second
    // compare directly.
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(ScriptPrelude().size() + Script().size()));
}

void BM_ParsePreludeAndScript(benchmark::State& state) {
    for (auto _ : state) {
        // Both results live inside the loop body, so freeing the syntax trees is timed along with
        // building them.
        const enable::ParsedText prelude = enable::Parse(ScriptPrelude(), 0);
        const enable::ParsedText script = enable::Parse(Script(), 1);
        // A parse that gave up early would look fast, so a failure is reported as an error instead
        // of a time.
        if (!prelude.Succeeded() || !script.Succeeded()) state.SkipWithError("did not parse");
        benchmark::DoNotOptimize(script.module.procedures.data());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(ScriptPrelude().size() + Script().size()));
}

BENCHMARK(BM_TokenizePreludeAndScript)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParsePreludeAndScript)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
