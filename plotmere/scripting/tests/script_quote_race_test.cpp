// Run again under ThreadSanitizer (tools/tsan-tests.sh): a script's quote
// reads on the interface thread while the feed's thread writes the quote.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "enable/automation/face.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/scripting/objects/script_quote.h"
#include "zeb/fake/fake_adapter.h"

namespace {

TEST(ScriptQuoteRace, ReadsTakeTheQuotesLockWhileTheFeedWrites) {
    zebfake::Reset();
    // Completed before the quote object is made, so the first read already finds data and the loop
    // needn't allow for a missing value.
    zebfake::CompleteQuote("RACE", {"Race Inc", {{11, 10.0}, {15, 0.5}, {21, 9.5}}, {}});
    const enable::ObjectRef object =
        enable::MakeObject<CScriptQuote>(ZEBQCreate("RACE", nullptr, 0), true);
    const CScriptQuote& quote = *enable::AutomationCast<CScriptQuote>(object);

    std::atomic<bool> done{false};
    std::thread feed([&done] {
        // i % 50 runs from 0 to 49, so the trade stays between 10 and 59, the range the reads are
        // checked against.
        for (int i = 0; i < 2000; ++i)
            zebfake::UpdateQuote("RACE", {{11, 10.0 + (i % 50)}, {15, 0.01 * i}});
        done = true;
    });
    int reads = 0;
    // Reads until the feed has finished, and at least 100 times in case it finishes first.
    while (!done || reads < 100) {
        const double last = quote.GetValue(11);
        const double net = quote.GetValue(16);
        ASSERT_GE(last, 10.0);
        ASSERT_LT(last, 60.0);
        ASSERT_FALSE(IsNoValue(net));
        ++reads;
    }
    feed.join();
    // The last write has i = 1999, and 1999 % 50 = 49, so the trade ends at 59.
    EXPECT_EQ(quote.GetValue(11), 10.0 + 1999 % 50);
}

}  // namespace
