// Run again under ThreadSanitizer (tools/tsan-tests.sh): quote updates from
// the feed's thread while the interface thread runs the rows of a script
// column. No script may run on the feed's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plotmere/scripting/tests/script_column_support.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/quote_item.h"

using namespace column_kit;

namespace {

// A column whose value the rows' scripts read (GetCol "Probe"): it notes the
// thread every read comes from.
class ProbeColumn final : public CQuoteColumn {
public:
    ProbeColumn() { SetTitle("Probe"); }
    int GetValue(const CQuoteItem&, double& value) const override {
        std::lock_guard guard(m_lock);
        threads.push_back(std::this_thread::get_id());
        value = 1.0;
        return 1;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard guard(m_lock);
        return threads;
    }

private:
    mutable std::mutex m_lock;
    mutable std::vector<std::thread::id> threads;
};

using ScriptColumnRace = ScriptColumnTest;

TEST_F(ScriptColumnRace, FeedUpdatesReachTheRowsOnTheInterfaceThreadOnly) {
    auto owned = std::make_unique<ProbeColumn>();
    const ProbeColumn& probe = *owned;
    sheet->GetColumnSlot(0)->ReplaceColumn(std::move(owned));
    CScriptColumn& column = AddScriptColumn(
        "Sub Calculate()\n    SetValue(GetCol(\"Probe\") + Quote(\"*\").GetValue(11))\nEnd Sub\n");
    const std::vector<std::string> symbols = {"R1", "R2", "R3", "R4"};
    for (size_t i = 0; i < symbols.size(); ++i) Quote(symbols[i], 10.0, 9.0);
    for (int32_t row = 0; row < 12; ++row) SetRow(row, symbols[static_cast<size_t>(row) % 4]);

    constexpr int kUpdates = 1500;
    std::atomic<bool> done{false};
    std::thread feed([&] {
        for (int i = 0; i < kUpdates; ++i)
            zebfake::UpdateQuote(symbols[static_cast<size_t>(i) % 4],
                                 {{ZEB_QF_LAST_TRADE, 10.0 + i}});
        done = true;
    });
    int passes = 0;
    while (!done || passes < 50) {
        Pump();
        std::string text;
        column.GetText(Row(passes % 12), text);
        ++passes;
    }
    feed.join();
    Pump();

    const std::thread::id interface = std::this_thread::get_id();
    const std::vector<std::thread::id> reads = probe.Threads();
    ASSERT_FALSE(reads.empty());
    for (const std::thread::id& id : reads) ASSERT_EQ(id, interface);
    // The last update of each symbol is what its rows show.
    for (int32_t row = 0; row < 12; ++row) {
        const int last = kUpdates - 4 + row % 4;
        EXPECT_EQ(Runner(column, row).GetValue(), 1.0 + 10.0 + last) << row;
    }
}

}  // namespace
