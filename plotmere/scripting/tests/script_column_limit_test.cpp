#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "enable/runtime/run_result.h"
#include "plotmere/scripting/engine/script_engine.h"
#include "plotmere/scripting/tests/script_column_support.h"

namespace column_kit {
namespace {

namespace session = enable::session;

// What one run may execute before the engine ends it.
const uint64_t kBudget = enable::RuntimeLimits{}.statementBudget;

// The engine as the program has it, its progress callback counting the
// statements every run executes. A run that would take the count past one
// budget and two progress steps is ended there, so a sheet that spends the
// budget on every row fails in the time of about one.
class CountingEngine final : public ScriptEngine {
public:
    CountingEngine() {
        s_total = 0;
        s_lastOfRun.clear();
    }
    Result SetProgressCallback(Handle session, session::ProgressCallback) override {
        return ScriptEngine::SetProgressCallback(session, &CountingEngine::Count);
    }
    static uint64_t Total() { return s_total; }

private:
    // `executed` counts from the start of the call into the session: a
    // smaller figure than the session's last is a new run.
    static int32_t Count(Handle session, void*, std::string_view, uint64_t executed) {
        uint64_t& last = s_lastOfRun[session];
        s_total += executed >= last ? executed - last : executed;
        last = executed;
        return s_total > kBudget + 2 * session::kProgressInterval ? 1 : 0;
    }

    static inline uint64_t s_total = 0;
    static inline std::map<Handle, uint64_t> s_lastOfRun;
};

constexpr int32_t kRows = 50;
constexpr const char* kRunaway = "Sub Calculate()\nDim n As Long\nDo\nn = n + 1\nLoop\nEnd Sub\n";

std::string SymbolOf(int32_t row) {
    return "S" + std::to_string(row);
}

class ScriptColumnLimit : public ScriptColumnTest {
protected:
    CScriptColumn& PlaceColumn(const char* text) {
        CQuoteColumn* placed = sheet->PlaceColumn(
            -1, std::make_unique<CScriptColumn>(sheet->GetHandle(), text, engine), 75);
        EXPECT_NE(placed, nullptr);
        return static_cast<CScriptColumn&>(*placed);
    }

    CountingEngine engine;
};

// A script that never ends runs to the statement bound on the first row; the
// other 49 rows don't spend a bound each on the same end, and every row shows
// "Err" until the text changes.
TEST_F(ScriptColumnLimit, ARunawayScriptSpendsOneBudgetForTheWholeSheet) {
    CScriptColumn& column = PlaceColumn(kRunaway);
    for (int32_t row = 0; row < kRows; ++row) {
        Quote(SymbolOf(row), 10.0 + row, 9.0);
        SetRow(row, SymbolOf(row));
    }
    EXPECT_GE(CountingEngine::Total(), kBudget - session::kProgressInterval)
        << "the first row runs to the bound";
    EXPECT_LE(CountingEngine::Total(), kBudget);
    EXPECT_TRUE(column.IsLimitReached());
    for (int32_t row = 0; row < kRows; ++row) EXPECT_EQ(Text(column, row), "Err") << row;

    // Quotes keep coming: nothing runs.
    const uint64_t spent = CountingEngine::Total();
    Trade(SymbolOf(3), 20.0);
    EXPECT_EQ(CountingEngine::Total(), spent);
    EXPECT_EQ(Text(column, 3), "Err");

    // A new text runs again, in the rows that take it.
    column.SetScriptText("Sub Calculate()\nSetDecimal(0)\nSetValue(7)\nEnd Sub\n");
    EXPECT_FALSE(column.IsLimitReached());
    SetRow(5, SymbolOf(5));
    EXPECT_EQ(Text(column, 5), "7");
}

}  // namespace
}  // namespace column_kit
