/*
 * Keeps one book per symbol and serves it to clients through numeric handles. The zebfake
 * functions play the feed: they go through SetBook, which rebuilds both sides, sorts them and
 * calls the callback of each handle on that book. The ZEBL2 functions are the client side and find
 * the book through its handle. SetBook holds the book's lock while ClientsOf takes the state
 * mutex, so the order is book first, state second, and code here drops the state mutex before it
 * locks a book.
 */
#include <algorithm>
#include <cstring>
#include <utility>

#include "zeb/fake/fake_state.h"

using zebfake::detail::Book;
using zebfake::detail::FindBook;
using zebfake::detail::GetState;

namespace {

// A copy of what a callback needs, so that it can be called after the state mutex is let go.
struct Client {
    uint32_t handle;
    ZEBDataCallback callback;
    uint32_t user;
};

// Creates the book on first use, so a client's create and a feed update may come in either order
// and still meet in the same object. It takes the state mutex, which is not recursive, so callers
// must not hold it.
std::shared_ptr<Book> BookOf(const std::string& symbol) {
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    auto& book = state.books[symbol];
    if (!book) {
        book = std::make_shared<Book>();
        book->symbol = symbol;
    }
    return book;
}

std::vector<Client> ClientsOf(const Book& book) {
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    std::vector<Client> clients;
    for (const auto& [handle, client] : state.bookHandles) {
        // Clients are matched by the book's address, not by its symbol. The map is ordered by
        // handle, so the callbacks run from the lowest handle up.
        if (client.book.get() == &book) clients.push_back({handle, client.callback, client.user});
    }
    return clients;
}

// Highest first for bids, lowest first for asks; a zero price has no place
// in the book yet and goes after every priced entry.
template <class Better>
void SortSide(std::vector<L2_DATA>& side, Better better) {
    // Stable, so entries of equal price, and the unpriced ones among themselves, keep the order
    // the feed gave them.
    std::stable_sort(side.begin(), side.end(), [&](const L2_DATA& a, const L2_DATA& b) {
        // When just one price is zero, the other entry goes first whatever the direction. Without
        // this an ask of 0 would sort ahead of 10.02. Bids 9.98, 0, 10 come out as 10, 9.98, 0.
        if ((a.price == 0) != (b.price == 0)) return b.price == 0;
        return better(a.price, b.price);
    });
}

// The new side, each entry flagged against the entry of its id before.
std::vector<L2_DATA> MakeSide(const std::vector<zebfake::BookEntry>& entries,
                              const std::vector<L2_DATA>& before) {
    std::vector<L2_DATA> side;
    side.reserve(entries.size());
    for (const zebfake::BookEntry& entry : entries) {
        // Value-initialised, so the bytes of source that the copy below leaves alone are NUL.
        L2_DATA data{};
        data.id = entry.id;
        std::memcpy(data.source, entry.source.data(),
                    std::min(entry.source.size(), sizeof data.source));
        data.price = entry.price;
        data.size = entry.size;
        const auto old = std::find_if(before.begin(), before.end(),
                                      [&](const L2_DATA& e) { return e.id == entry.id; });
        // An id that was not on this side before counts as changed in both respects. A known id is
        // compared instead: 9.98 x 100 followed by 9.99 x 100 keeps just the price flag.
        data.flags = ZEB_L2_PRICE_CHANGED | ZEB_L2_SIZE_CHANGED;
        if (old != before.end()) {
            data.flags = (old->price != entry.price ? ZEB_L2_PRICE_CHANGED : 0) |
                         (old->size != entry.size ? ZEB_L2_SIZE_CHANGED : 0);
        }
        side.push_back(data);
    }
    return side;
}

// As the adapter's receive thread does: the book changes and its handles
// are called inside the book's critical section.
void SetBook(const std::string& symbol, const std::vector<zebfake::BookEntry>& bids,
             const std::vector<zebfake::BookEntry>& asks, int32_t reason) {
    const auto book = BookOf(symbol);
    std::lock_guard guard(book->lock);
    // MakeSide still reads the old side here; the assignment replaces it after the new one is
    // built. Entries not in the new list are dropped, and pointers into the old side become
    // invalid.
    book->bids = MakeSide(bids, book->bids);
    book->asks = MakeSide(asks, book->asks);
    SortSide(book->bids, [](double a, double b) { return a > b; });
    SortSide(book->asks, [](double a, double b) { return a < b; });
    // Set for updates as well as completions, so ZEBL2Init answers 1 after either.
    book->complete = true;
    // The loop runs over a snapshot, and the state mutex is free again during the callbacks, so a
    // callback may create or release handles.
    for (const Client& client : ClientsOf(*book)) {
        if (client.callback) client.callback(client.handle, reason, client.user);
    }
}

// The pointer refers into the vector itself and lasts until SetBook next replaces that side.
L2_DATA* EntryOf(std::vector<L2_DATA>& side, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= side.size()) return nullptr;
    return &side[static_cast<size_t>(index)];
}

}  // namespace

namespace zebfake {

void CompleteBook(const std::string& symbol, const std::vector<BookEntry>& bids,
                  const std::vector<BookEntry>& asks) {
    SetBook(symbol, bids, asks, ZEB_REASON_COMPLETE);
}

void UpdateBook(const std::string& symbol, const std::vector<BookEntry>& bids,
                const std::vector<BookEntry>& asks) {
    SetBook(symbol, bids, asks, ZEB_REASON_UPDATED);
}

// Asking about a symbol nobody has used creates its empty book and returns false.
bool BookRequested(const std::string& symbol) {
    const auto book = BookOf(symbol);
    std::lock_guard guard(book->lock);
    return book->requested;
}

int32_t BookHandleCount(const std::string& symbol) {
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    return static_cast<int32_t>(
        std::count_if(state.bookHandles.begin(), state.bookHandles.end(),
                      [&](const auto& entry) { return entry.second.book->symbol == symbol; }));
}

}  // namespace zebfake

extern "C" {

uint32_t ZEBL2Create(const char* symbol, ZEBDataCallback callback, uint32_t user) {
    if (!symbol) return 0;
    // Must come before the guard below, because BookOf locks the same non-recursive mutex.
    auto book = BookOf(symbol);
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    const uint32_t handle = zebfake::detail::NewHandle(state);
    state.bookHandles.emplace(handle, zebfake::detail::BookHandle{std::move(book), callback, user});
    return handle;
}

// Returns 1 after calling the callback if the book has data. Otherwise it records the request and
// returns 0, and the callback comes later from SetBook.
int32_t ZEBL2Init(uint32_t handle) {
    // Declared ahead of the book's guard, so this reference is dropped after the unlock and the
    // book cannot die while locked, even if the callback releases the handle.
    zebfake::detail::BookHandle client;
    {
        auto& state = GetState();
        std::lock_guard guard(state.mutex);
        const auto it = state.bookHandles.find(handle);
        if (it == state.bookHandles.end()) return 0;
        client = it->second;
    }
    std::lock_guard guard(client.book->lock);
    if (!client.book->complete) {
        client.book->requested = true;
        return 0;
    }
    if (client.callback) client.callback(handle, ZEB_REASON_COMPLETE, client.user);
    return 1;
}

// Removes the handle alone: the book stays in the symbol table, and a lock taken through the
// handle stays held until it is unlocked.
void ZEBL2Release(uint32_t handle) {
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    state.bookHandles.erase(handle);
}

void ZEBL2Lock(uint32_t handle) {
    // An unknown handle yields a null book, which Lock ignores.
    zebfake::detail::HeldLocks<Book>::Lock(handle, FindBook(handle));
}

void ZEBL2Unlock(uint32_t handle) {
    zebfake::detail::HeldLocks<Book>::Unlock(handle);
}

int32_t ZEBL2BidCount(uint32_t handle) {
    const auto book = FindBook(handle);
    if (!book) return 0;
    std::lock_guard guard(book->lock);
    return static_cast<int32_t>(book->bids.size());
}

int32_t ZEBL2AskCount(uint32_t handle) {
    const auto book = FindBook(handle);
    if (!book) return 0;
    std::lock_guard guard(book->lock);
    return static_cast<int32_t>(book->asks.size());
}

// The entry lives in the book: the caller holds ZEBL2Lock while it reads it.
L2_DATA* ZEBL2Bid(uint32_t handle, int32_t index) {
    const auto book = FindBook(handle);
    if (!book) return nullptr;
    // Covers the lookup alone. The recursive lock lets a caller that already holds ZEBL2Lock come
    // through here.
    std::lock_guard guard(book->lock);
    return EntryOf(book->bids, index);
}

L2_DATA* ZEBL2Ask(uint32_t handle, int32_t index) {
    const auto book = FindBook(handle);
    if (!book) return nullptr;
    std::lock_guard guard(book->lock);
    return EntryOf(book->asks, index);
}

}  // extern "C"
