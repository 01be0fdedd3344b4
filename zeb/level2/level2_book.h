#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zeb/clients/client_owner.h"
#include "zeb/zeb.h"

namespace zeb {

// What a book reads of its quote, copied under the quote's lock.
struct QuoteSides {
    bool complete = false;
    bool bidChanged = false;  // field 17 or 18 marked
    bool askChanged = false;  // field 19 or 20 marked
    double bid = ZEB_NO_VALUE;
    double bidSize = ZEB_NO_VALUE;
    double ask = ZEB_NO_VALUE;
    double askSize = ZEB_NO_VALUE;
};

// A level-2 book: bids and asks for one symbol. Its one source is the symbol's quote, followed
// through a quote handle of the book's own, which gives one entry a side, tagged "L1". Entries
// stay where they are until the book goes, so a pointer the program got stays valid as long as
// the book lives.
class CZebLevel2Book : public CZebClientOwner {
public:
    // The id of the entry built from the quote.
    static constexpr std::uint32_t kQuoteEntryId = 0xFFFFFFFF;
    // The change flags the book clears after each round of callbacks.
    static constexpr std::int32_t kChangeFlags = 0x10 | 0x20 | 0x40;

    explicit CZebLevel2Book(std::string symbol);

    // The rest under the lock.

    // The book's handle on its quote; null until ZEBL2Init.
    const std::shared_ptr<CZebClientHandle>& QuoteHandle() const { return m_quoteHandle; }
    void SetQuoteHandle(std::shared_ptr<CZebClientHandle> handle) {
        m_quoteHandle = std::move(handle);
    }
    std::shared_ptr<CZebClientHandle> TakeQuoteHandle() { return std::move(m_quoteHandle); }

    // Takes the quote's bid side when field 17 or 18 changed, its ask side when 19 or 20 did:
    // the side's "L1" entry (made when missing) takes a new price (flag 0x10) or size (flag 0x20)
    // of a complete quote, and the side is sorted again.
    void Follow(const QuoteSides& sides);
    // Clears the change flags of every entry, after the clients were called.
    void ClearFlags();

    std::int32_t BidCount() const { return static_cast<std::int32_t>(m_bids.size()); }
    std::int32_t AskCount() const { return static_cast<std::int32_t>(m_asks.size()); }
    // The entry at index (0 to count - 1); null outside.
    L2_DATA* Bid(std::int32_t index) const;
    L2_DATA* Ask(std::int32_t index) const;

private:
    std::shared_ptr<CZebClientHandle> m_quoteHandle;
    std::vector<std::unique_ptr<L2_DATA>> m_bids;
    std::vector<std::unique_ptr<L2_DATA>> m_asks;
};

// Which way a side sorts: bids highest price first, asks lowest first.
enum class BookSide { Bids, Asks };

// Sorts a side by price, best first; entries without a price (0) after all others, and entries
// of one price in the order they had.
void SortBookSide(std::vector<std::unique_ptr<L2_DATA>>& entries, BookSide side);

}  // namespace zeb
