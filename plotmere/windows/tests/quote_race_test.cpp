#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/monotonic_clock.h"
#include "plotmere/windows/quotes/column_factory.h"
#include "plotmere/windows/quotes/quote_column.h"
#include "plotmere/windows/tests/quote_test_support.h"

namespace {

// What a grid does with a quote update on the adapter's thread: under its
// lock, update the row's profit and flash the cells whose field changed.
struct Sheet {
    std::mutex lock;
    std::unique_ptr<CQuoteItem> row;
    std::vector<std::unique_ptr<CQuoteColumn>> columns;
    std::atomic<int> updates{0};
};

Sheet* g_sheet = nullptr;

void OnQuote(uint32_t handle, int32_t reason, uint32_t) {
    if (reason != ZEB_REASON_UPDATED) return;
    const uint64_t deadline = platform::MonotonicMilliseconds() + 3000;
    std::lock_guard guard(g_sheet->lock);
    CQuoteItem& row = *g_sheet->row;
    if (row.GetQuoteHandle() != handle) return;
    row.UpdateProfitIfChanged();
    for (size_t j = 0; j < g_sheet->columns.size(); ++j) {
        if (g_sheet->columns[j]->FieldChanged(row)) row.SetFlash(static_cast<int32_t>(j), deadline);
    }
    ++g_sheet->updates;
}

// The flash timer and painting run on the interface thread while the feed
// thread sets flashes: the flash list's own lock keeps them apart, and the
// locks are always taken in one order (the sheet's or the quote's, then the
// flash list's).
TEST(QuoteRace, FeedUpdatesWhileFlashesExpire) {
    zebfake::Reset();
    Sheet sheet;
    g_sheet = &sheet;
    zebfake::CompleteQuote("XYZ", {"XYZ Corp", {{11, 50.0}, {17, 49.9}}, {}});
    sheet.row = std::make_unique<CQuoteItem>(kOwner);
    sheet.row->SetSymbol("XYZ");
    sheet.row->SetPositionSize(-100);
    sheet.row->SetEntryPrice(50);
    for (int32_t kind : {2, 7, 12, 2}) sheet.columns.push_back(CreateQuoteColumn(kind, kOwner));
    sheet.columns[0]->SetFieldId(11);
    sheet.columns[3]->SetFieldId(17);
    {
        std::lock_guard guard(sheet.lock);
        sheet.row->SetQuote(feed::Quote::Create("XYZ", OnQuote, 0));
    }

    uint64_t now = 1'000'000;
    platform::SetMonotonicMillisecondsForTesting(now);
    std::atomic<bool> done{false};
    std::thread feed([&done] {
        for (int i = 0; i < 3000; ++i) {
            const int32_t field = i % 3 == 0 ? 17 : 11;
            zebfake::UpdateQuote("XYZ", {{field, 50.0 + (i % 100) * 0.01}});
        }
        done = true;
    });
    int expired = 0;
    while (!done) {
        now += 700;
        platform::SetMonotonicMillisecondsForTesting(now);
        {
            // Painting reads the flashes under the quote's lock.
            const feed::QuoteLock lock(sheet.row->GetQuoteHandle());
            for (int32_t j = 0; j < 4; ++j) sheet.row->IsFlashing(j);
        }
        if (sheet.row->ExpireFlashes(now)) ++expired;
    }
    feed.join();

    EXPECT_EQ(sheet.updates.load(), 3000);
    EXPECT_TRUE(sheet.row->ExpireFlashes(now + 3000) || expired > 0);
    for (int32_t j = 0; j < 4; ++j) EXPECT_FALSE(sheet.row->IsFlashing(j));
    {
        std::lock_guard guard(sheet.lock);
        EXPECT_NE(sheet.row->GetProfit(), kNoValue);
        sheet.row.reset();
    }
    platform::SetMonotonicMillisecondsForTesting(std::nullopt);
    g_sheet = nullptr;
    zebfake::Reset();
}

}  // namespace
