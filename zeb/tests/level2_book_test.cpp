#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "zeb/clients/client_registry.h"
#include "zeb/level2/level2_clients.h"
#include "zeb/quotes/quote_clients.h"
#include "zeb/tests/reply_records.h"
#include "zeb/tests/scripted_replies.h"

// Level-2 books over quotes fed by scripted reply records.
namespace zeb {
namespace {

using testing::HeaderItem;
using testing::HeaderReply;
using testing::MonitorReply;
using testing::TickReply;

// An entry as a client saw it in a callback.
struct Entry {
    std::uint32_t id;
    std::int32_t flags;
    std::string source;
    double price;
    std::int32_t size;
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << "{" << std::hex << e.id << std::dec << " flags " << e.flags << " " << e.source
               << " " << e.price << " x " << e.size << "}";
}

struct Seen {
    std::int32_t reason;
    std::vector<Entry> bids;
    std::vector<Entry> asks;
};

std::vector<Entry> Side(const CZebLevel2Book& book, bool bids) {
    std::vector<Entry> entries;
    const std::int32_t count = bids ? book.BidCount() : book.AskCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const L2_DATA* e = bids ? book.Bid(i) : book.Ask(i);
        entries.push_back(
            {e->id, e->flags, std::string(e->source, strnlen(e->source, 8)), e->price, e->size});
    }
    return entries;
}

constexpr std::uint32_t kL1 = 0xFFFFFFFF;
constexpr std::int32_t kBoth = ZEB_L2_PRICE_CHANGED | ZEB_L2_SIZE_CHANGED;

class Level2Books : public testing::ScriptedReplies {
protected:
    std::shared_ptr<CZebClientHandle> CreateBook(const char* symbol) {
        auto handle =
            AddClientHandle(&adapter.ClientHandles(), adapter.Level2Books(), symbol,
                            [this](const CZebClientHandle& h, std::int32_t reason) {
                                const auto& book = static_cast<const CZebLevel2Book&>(*h.Owner());
                                std::lock_guard lock(book.Mutex());
                                std::lock_guard seenLock(m_seenMutex);
                                m_seen.push_back({reason, Side(book, true), Side(book, false)});
                            });
        book = std::static_pointer_cast<CZebLevel2Book>(handle->Owner());
        return handle;
    }

    std::vector<Seen> TakeSeen() {
        std::lock_guard lock(m_seenMutex);
        return std::exchange(m_seen, {});
    }

    CZebQuote& Quote() const { return static_cast<CZebQuote&>(*book->QuoteHandle()->Owner()); }

    // Initialises the book and answers its quote's requests: monitor 7, and the header unless
    // `withHeader` is false.
    void InitAndAnswer(bool withHeader) {
        InitBook(adapter, book);
        std::vector<testing::FakeReply> replies = {MonitorReply(Quote().TickRequestId(), 7)};
        if (withHeader) replies.push_back(HeaderReply(Quote().HeaderRequestId(), HeaderItem{}));
        Deliver(replies);
    }

    std::shared_ptr<CZebLevel2Book> book;

private:
    std::mutex m_seenMutex;
    std::vector<Seen> m_seen;
};

TEST_F(Level2Books, TheBookFollowsItsQuotesBidAndAsk) {
    const auto handle = CreateBook("ACME");
    InitAndAnswer(true);
    std::vector<Seen> seen = TakeSeen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].reason, ZEB_REASON_UPDATED);
    EXPECT_EQ(seen[0].bids, (std::vector<Entry>{{kL1, kBoth, "L1", 11.25, 300}}));
    EXPECT_EQ(seen[0].asks, (std::vector<Entry>{{kL1, kBoth, "L1", 11.75, 400}}));
    // The flags are those of the round: cleared once the clients were called.
    EXPECT_EQ(book->Bid(0)->flags, 0);
    EXPECT_EQ(book->Ask(0)->flags, 0);

    // A new bid price alone; then the same bid again, and a trade: both still call back, with
    // every flag clear.
    Deliver({TickReply({{7, 2, 11.3, 300}})});
    Deliver({TickReply({{7, 2, 11.3, 300}})});
    Deliver({TickReply({{7, 1, 11.5, 100, 40000}})});
    seen = TakeSeen();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].bids, (std::vector<Entry>{{kL1, ZEB_L2_PRICE_CHANGED, "L1", 11.3, 300}}));
    EXPECT_EQ(seen[0].asks, (std::vector<Entry>{{kL1, 0, "L1", 11.75, 400}}));
    EXPECT_EQ(seen[1].bids, (std::vector<Entry>{{kL1, 0, "L1", 11.3, 300}}));
    EXPECT_EQ(seen[2].reason, ZEB_REASON_UPDATED);
    // A bid with no price keeps the entry's; its size still follows.
    Deliver({TickReply({{7, 2, kVendorNoDouble, 50}})});
    EXPECT_EQ(TakeSeen()[0].bids, (std::vector<Entry>{{kL1, ZEB_L2_SIZE_CHANGED, "L1", 11.3, 50}}));
    DetachBookClient(adapter, *book, *handle);
}

TEST_F(Level2Books, AQuoteWhoseFirstTickIsAnAskGivesOneAskEntryAndNoBid) {
    const auto handle = CreateBook("ACME");
    InitAndAnswer(false);
    Deliver({TickReply({{7, 3, 11.75, 400}})});
    const std::vector<Seen> seen = TakeSeen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].bids.empty());
    // The quote isn't complete yet: the entry is there, without price or size.
    EXPECT_EQ(seen[0].asks, (std::vector<Entry>{{kL1, 0, "L1", 0, 0}}));
    EXPECT_EQ(book->Bid(0), nullptr);
    EXPECT_EQ(book->Ask(1), nullptr);
    EXPECT_EQ(book->Ask(-1), nullptr);
    DetachBookClient(adapter, *book, *handle);
}

// A second init keeps the one quote handle; on a complete quote it runs the update at once.
// Releasing the book releases that handle, which stops the quote's monitor.
TEST_F(Level2Books, ASecondInitKeepsTheBooksOneQuoteHandle) {
    const auto handle = CreateBook("ACME");
    InitAndAnswer(true);
    TakeSeen();
    const auto quoteHandle = book->QuoteHandle();
    InitBook(adapter, book);
    EXPECT_EQ(book->QuoteHandle(), quoteHandle);
    EXPECT_EQ(Quote().ClientCount(), 1u);
    const std::vector<Seen> seen = TakeSeen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].bids, (std::vector<Entry>{{kL1, 0, "L1", 11.25, 300}}));
    EXPECT_EQ(Requests(), (Calls{"getheaderx c1", "tickmntrx c1"}));

    DetachBookClient(adapter, *book, *handle);
    EXPECT_EQ(adapter.Level2Books().Size(), 0u);
    EXPECT_EQ(adapter.Quotes().Size(), 0u);
    EXPECT_EQ(Requests().back(), "stopmntr c1 7");
}

TEST(BookSides, SortBestFirstWithUnpricedEntriesLast) {
    const auto sorted = [](std::vector<double> prices, BookSide side) {
        std::vector<std::unique_ptr<L2_DATA>> entries;
        for (double price : prices) {
            entries.push_back(std::make_unique<L2_DATA>());
            entries.back()->price = price;
        }
        SortBookSide(entries, side);
        std::vector<double> result;
        for (const auto& entry : entries) result.push_back(entry->price);
        return result;
    };
    EXPECT_EQ(sorted({5}, BookSide::Bids), std::vector<double>{5});
    EXPECT_EQ(sorted({0, 5, 7, 6}, BookSide::Bids), (std::vector<double>{7, 6, 5, 0}));
    EXPECT_EQ(sorted({0, 5, 7, 6}, BookSide::Asks), (std::vector<double>{5, 6, 7, 0}));
    EXPECT_EQ(sorted({0, 0, 3}, BookSide::Asks), (std::vector<double>{3, 0, 0}));
}

}  // namespace
}  // namespace zeb
