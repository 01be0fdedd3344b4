/*
 * Ties a book to its symbol's quote through a quote handle whose callback runs the book update.
 * InitBook makes the handle once and initialises it, FollowQuote carries the quote's sides into
 * the book and calls the clients, and DetachBookClient gives the handle up with the last client.
 */
#include "zeb/level2/level2_clients.h"

#include <mutex>

#include "zeb/adapter/zeb_adapter.h"
#include "zeb/clients/client_registry.h"
#include "zeb/quotes/quote_clients.h"

namespace zeb {
namespace {

CZebQuote& QuoteOf(const CZebClientHandle& quoteHandle) {
    // The cast is unchecked: pass only handles whose owner is a quote.
    return static_cast<CZebQuote&>(*quoteHandle.Owner());
}

QuoteSides ReadSides(const CZebQuote& quote) {
    // One lock spans all the reads, so prices, sizes and change marks belong to the same state of
    // the quote.
    std::lock_guard lock(quote.Mutex());
    QuoteSides sides;
    sides.complete = quote.IsComplete();
    sides.bidChanged = quote.FieldChanged(ZEB_QF_BID) || quote.FieldChanged(ZEB_QF_BID_SIZE);
    sides.askChanged = quote.FieldChanged(ZEB_QF_ASK) || quote.FieldChanged(ZEB_QF_ASK_SIZE);
    sides.bid = quote.Value(ZEB_QF_BID);
    sides.bidSize = quote.Value(ZEB_QF_BID_SIZE);
    sides.ask = quote.Value(ZEB_QF_ASK);
    sides.askSize = quote.Value(ZEB_QF_ASK_SIZE);
    return sides;
}

}  // namespace

int InitBook(CZebAdapter& adapter, const std::shared_ptr<CZebLevel2Book>& book) {
    std::shared_ptr<CZebClientHandle> quoteHandle;
    {
        std::lock_guard lock(book->Mutex());
        // A retired book has lost its last client, so a handle given to it now would have no later
        // detach to release it.
        if (book->Retired()) return 0;
        if (!book->QuoteHandle()) {
            // Weak, because the book owns the handle that is given this callback; a shared pointer
            // would make a cycle.
            const std::weak_ptr<CZebLevel2Book> follower = book;
            book->SetQuoteHandle(AddQuoteClient(
                adapter, book->Symbol(),
                [follower](const CZebClientHandle& handle, std::int32_t reason) {
                    if (reason == kReasonUnknownSecurity) return;
                    if (const auto followed = follower.lock()) FollowQuote(*followed, handle);
                },
                false));
        }
        // This copy keeps the handle alive once the lock is dropped, even if the last client is
        // detached meanwhile.
        quoteHandle = book->QuoteHandle();
    }
    // Outside the book's lock: a complete quote calls the book update back at once.
    InitQuoteClient(adapter, QuoteOf(*quoteHandle), *quoteHandle);
    return 0;
}

void FollowQuote(CZebLevel2Book& book, const CZebClientHandle& quoteHandle) {
    const QuoteSides sides = ReadSides(QuoteOf(quoteHandle));
    std::lock_guard lock(book.Mutex());
    book.Follow(sides);
    // Inside the lock: the flags the clients see are those of this round.
    NotifyAll(book.Clients(), ZEB_REASON_UPDATED);
    book.ClearFlags();
}

void DetachBookClient(CZebAdapter& adapter, CZebLevel2Book& book, CZebClientHandle& handle) {
    std::shared_ptr<CZebClientHandle> quoteHandle;
    // The callback only moves the quote handle out; its release waits until DetachClient has
    // returned. While other clients remain, quoteHandle stays null and the quote is left alone.
    DetachClient(adapter.Level2Books(), book, handle,
                 [&] { quoteHandle = book.TakeQuoteHandle(); });
    if (quoteHandle) DetachQuoteClient(adapter, QuoteOf(*quoteHandle), *quoteHandle);
}

}  // namespace zeb
