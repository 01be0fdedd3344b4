// Opens, loads, compiles and runs Initialize for script sessions of one 40-line study script
// with the prelude, as a chart with many script studies (or a sheet with many script rows) does.
// The first session of a text compiles it; every later one takes the shared code. Each
// iteration is one session; the cached sessions stay open, 500 at a time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "enable/automation/class_builder.h"
#include "enable/session/session.h"
#include "plotmere/scripting/engine/script_instance.h"

namespace {

constexpr int kOpenAtOnce = 500;

class Functions : public enable::Dispatch {
public:
    static const enable::ClassInfo& AutomationClass() {
        static const enable::ClassInfo info =
            enable::ClassBuilder<Functions>("Study", "IStudy")
                .Property<&Functions::Decimal, &Functions::SetDecimal>("Decimal")
                .Method<&Functions::SetValue>("SetValue", {"Value"})
                .Build();
        return info;
    }
    Functions() : Dispatch(AutomationClass()) {}
    std::int16_t Decimal() const { return decimal; }
    void SetDecimal(std::int16_t d) { decimal = d; }
    void SetValue(double v) { value = v; }

    std::int16_t decimal = 0;
    double value = 0;
};

class Host : public ScriptInstanceHost {
public:
    enable::ObjectRef ScriptFunctionObject() override { return functions; }
    enable::ObjectRef functions = enable::MakeObject<Functions>();
};

const char* const kScript =
    "' A weighted average of the last closes, kept by the script itself.\n"
    "Option Explicit\n"
    "Dim closes(1 To 20) As Double\n"
    "Dim weights(1 To 20) As Double\n"
    "Dim count As Long\n"
    "Dim total As Double\n"
    "Dim period As Long\n"
    "\n"
    "Function Weighted(n As Long) As Double\n"
    "    Dim i As Long, sum As Double, weight As Double\n"
    "    For i = 1 To n\n"
    "        sum = sum + closes(i) * weights(i)\n"
    "        weight = weight + weights(i)\n"
    "    Next\n"
    "    If weight = 0 Then\n"
    "        Weighted = INVALID\n"
    "    Else\n"
    "        Weighted = sum / weight\n"
    "    End If\n"
    "End Function\n"
    "\n"
    "Sub Initialize()\n"
    "    Dim i As Long\n"
    "    period = 20\n"
    "    For i = 1 To period\n"
    "        weights(i) = i / period\n"
    "        closes(i) = 0\n"
    "    Next\n"
    "    count = 0\n"
    "    total = 0\n"
    "    Decimal = 2\n"
    "    If INTERVAL = DAILY Then period = 10\n"
    "End Sub\n"
    "\n"
    "Sub Calculate()\n"
    "    If CURRENTBAR < 0 Then Exit Sub\n"
    "    count = count + 1\n"
    "    closes((count - 1) Mod period + 1) = CURRENTBAR\n"
    "    If count >= period Then SetValue Weighted(period) Else SetValue INVALID\n"
    "End Sub\n"
    "' End of script\n";

// One session opened, loaded and initialised as a script host does.
std::unique_ptr<ScriptInstance> StartSession(Host& host, benchmark::State& state) {
    auto instance = std::make_unique<ScriptInstance>(ScriptInstance::Kind::Study, host);
    if (!instance->Open() || !instance->Load(kScript)) {
        state.SkipWithError("the script did not compile");
    } else if (enable::session::Failed(instance->Run("Initialize"))) {
        state.SkipWithError("Initialize failed");
    }
    return instance;
}

void BM_FirstSession(benchmark::State& state) {
    Host host;
    for (auto _ : state) {
        state.PauseTiming();
        enable::session::DropCodeCache();
        state.ResumeTiming();
        auto instance = StartSession(host, state);
        state.PauseTiming();
        instance.reset();
        state.ResumeTiming();
    }
}

void BM_CachedSession(benchmark::State& state) {
    Host host;
    StartSession(host, state);  // compiles the text once
    std::vector<std::unique_ptr<ScriptInstance>> open;
    open.reserve(kOpenAtOnce);
    for (auto _ : state) {
        open.push_back(StartSession(host, state));
        if (open.size() == kOpenAtOnce) {
            state.PauseTiming();
            open.clear();
            state.ResumeTiming();
        }
    }
}

BENCHMARK(BM_FirstSession)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedSession)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
