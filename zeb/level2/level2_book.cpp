/*
 * Keeps the two sides of a book in step with its quote. Follow passes each changed side to
 * FollowSide, which finds or makes the side's quote entry, stores and flags what differs, and
 * sorts. Flags pile up until ClearFlags, so clients must be called between the two. Sorting and
 * growth move the owning pointers and not the entries that Bid and Ask hand out.
 */
#include "zeb/level2/level2_book.h"

#include <algorithm>
#include <cstring>

namespace zeb {
namespace {

// A size as the entry's int: truncated, no value (or anything out of range) as 0.
std::int32_t EntrySize(double size) {
    // Negated so that NaN, which fails both comparisons, also gives 0; 300.7 gives 300.
    if (!(size > -2147483648.0 && size < 2147483648.0)) return 0;
    return static_cast<std::int32_t>(size);
}

L2_DATA* EntryAt(const std::vector<std::unique_ptr<L2_DATA>>& entries, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return nullptr;
    return entries[static_cast<std::size_t>(index)].get();
}

void FollowSide(std::vector<std::unique_ptr<L2_DATA>>& entries, BookSide side, bool complete,
                double price, double size) {
    auto it = std::find_if(entries.begin(), entries.end(), [](const auto& entry) {
        return entry->id == CZebLevel2Book::kQuoteEntryId;
    });
    // The entry is made even for an incomplete quote, and then keeps its initial price and size.
    if (it == entries.end()) {
        auto entry = std::make_unique<L2_DATA>();
        entry->id = CZebLevel2Book::kQuoteEntryId;
        std::memcpy(entry->source, "L1", 3);
        entries.push_back(std::move(entry));
        it = entries.end() - 1;
    }
    L2_DATA& entry = **it;
    // A missing price leaves the last one standing, unlike a missing size, which becomes 0.
    if (complete && price != ZEB_NO_VALUE && price != entry.price) {
        entry.price = price;
        entry.flags |= ZEB_L2_PRICE_CHANGED;
    }
    // Compared after truncation: a move from 300.2 to 300.7 sets no flag.
    if (complete && EntrySize(size) != entry.size) {
        entry.size = EntrySize(size);
        entry.flags |= ZEB_L2_SIZE_CHANGED;
    }
    SortBookSide(entries, side);
}

}  // namespace

CZebLevel2Book::CZebLevel2Book(std::string symbol) : CZebClientOwner(std::move(symbol)) {}

void CZebLevel2Book::Follow(const QuoteSides& sides) {
    if (sides.bidChanged)
        FollowSide(m_bids, BookSide::Bids, sides.complete, sides.bid, sides.bidSize);
    if (sides.askChanged)
        FollowSide(m_asks, BookSide::Asks, sides.complete, sides.ask, sides.askSize);
}

void CZebLevel2Book::ClearFlags() {
    for (const auto* side : {&m_bids, &m_asks})
        for (const auto& entry : *side) entry->flags &= ~kChangeFlags;
}

L2_DATA* CZebLevel2Book::Bid(std::int32_t index) const {
    return EntryAt(m_bids, index);
}

L2_DATA* CZebLevel2Book::Ask(std::int32_t index) const {
    return EntryAt(m_asks, index);
}

void SortBookSide(std::vector<std::unique_ptr<L2_DATA>>& entries, BookSide side) {
    std::stable_sort(entries.begin(), entries.end(), [side](const auto& a, const auto& b) {
        // Without this test an unpriced ask would sort as the best one: asks 0, 12, 10 must become
        // 10, 12, 0.
        if ((a->price == 0) != (b->price == 0)) return b->price == 0;
        return side == BookSide::Bids ? a->price > b->price : a->price < b->price;
    });
}

}  // namespace zeb
