// Runs two loops in the script engine with every safe point on (statement budget, cancel flag,
// breakpoint checks), beside the same loops in Lua 5.4 in the same run: a loop of arithmetic on
// Variant locals, and a loop that calls a two-argument script function. Each reports ns per loop
// iteration; the ratio to Lua is the figure to watch.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "enable/compiler/compiler.h"
#include "enable/runtime/instance.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

// Used both in the script texts and as the divisor of the reported figure, so the loops run and
// the loops counted stay equal.
constexpr int kIterations = 1'000'000;

// Must stay above the script texts: strings at namespace scope are initialized in order of
// definition, and those below read this one.
const std::string kCount = std::to_string(kIterations);

const std::string kBasicArithmetic =
    "Sub Main()\n    For i = 1 To " + kCount + ": s = s + i * 0.5: Next\nEnd Sub\n";

const std::string kBasicCalls =
    "Function Add2(a, b)\n    Add2 = a + b\nEnd Function\n"
    "Sub Main()\n    For i = 1 To " +
    kCount + ": s = Add2(s, i): Next\nEnd Sub\n";

// The sum is a local, which Lua keeps in a register; a global would add a table access to each
// step.
const std::string kLuaArithmetic =
    "local s = 0\nfor i = 1, " + kCount + " do s = s + i * 0.5 end\nreturn s\n";

const std::string kLuaCalls =
    "local function add2(a, b) return a + b end\nlocal s = 0\nfor i = 1, " + kCount +
    " do s = add2(s, i) end\nreturn s\n";

void RunBasic(benchmark::State& state, const std::string& text) {
    const std::string_view texts[] = {text};
    const enable::CompileResult compiled = enable::Compile(texts, {});
    if (!compiled.Succeeded()) {
        state.SkipWithError(compiled.diagnostics.front().message.c_str());
        return;
    }
    // Compiling and creating the instance happen once, before the loop, so only running Main is
    // timed.
    enable::Instance instance(compiled.program, {});
    instance.SetLimits({UINT64_MAX, 4096});
    for (auto _ : state) {
        const enable::RunResult result = instance.Run("Main");
        // A run that stopped early would still be counted as a full million iterations, so it is
        // reported as an error.
        if (result.outcome != enable::RunOutcome::Completed) state.SkipWithError("run failed");
    }
    // The rate is iterations per second, and inverting it gives seconds per iteration: 10 runs in
    // 0.2 s are 10,000,000 / 0.2 = 50,000,000 a second, inverted 0.00000002 s, or 20 ns.
    state.counters["ns_per_iteration"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kIterations,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RunLua(benchmark::State& state, const std::string& text) {
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    if (luaL_loadstring(lua, text.c_str()) != LUA_OK) {
        state.SkipWithError("lua did not load");
        lua_close(lua);
        return;
    }
    // Takes the compiled chunk off the stack and holds it in the registry, because lua_pcall
    // consumes the function it calls and each run needs it pushed again.
    const int chunk = luaL_ref(lua, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, chunk);
        if (lua_pcall(lua, 0, 1, 0) != LUA_OK) state.SkipWithError("lua failed");
        benchmark::DoNotOptimize(lua_tonumber(lua, -1));
        // A call leaves one value, the sum or an error message, so one pop balances the stack in
        // both cases.
        lua_pop(lua, 1);
    }
    state.counters["ns_per_iteration"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kIterations,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Closing the state also frees the chunk held in the registry, so it needs no release of its
    // own.
    lua_close(lua);
}

void BM_BasicArithmeticLoop(benchmark::State& state) {
    RunBasic(state, kBasicArithmetic);
}
void BM_LuaArithmeticLoop(benchmark::State& state) {
    RunLua(state, kLuaArithmetic);
}
void BM_BasicCallLoop(benchmark::State& state) {
    RunBasic(state, kBasicCalls);
}
void BM_LuaCallLoop(benchmark::State& state) {
    RunLua(state, kLuaCalls);
}

// Each script loop is followed by its Lua twin, so the two figures of a ratio are printed next to
// each other.
BENCHMARK(BM_BasicArithmeticLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaArithmeticLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BasicCallLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaCallLoop)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
