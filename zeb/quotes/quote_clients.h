#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "zeb/clients/client_handle.h"
#include "zeb/quotes/quote.h"

namespace zeb {

class CZebAdapter;

// Handles on quotes: ZEBQCreate, ZEBQInit and ZEBQRelease, also for the adapter's own followers
// of a quote (a level-2 book, a bar series), whose handles have a listener of their own.

// A new handle on the quote of symbol (the exact text; one quote a text), found or made; nothing
// is requested yet. A program handle (`forProgram`) is registered in the adapter's handle table
// and null when the table has no id left; the adapter's own lives as long as its holder keeps it.
std::shared_ptr<CZebClientHandle> AddQuoteClient(CZebAdapter& adapter, std::string_view symbol,
                                                 CZebClientHandle::Listener listener,
                                                 bool forProgram);

// ZEBQInit. The quote is wanted from now on: every new connection asks for it again. A complete
// quote marks every field changed and calls this handle back with reason 2 at once, on the
// caller's thread: 1. Otherwise it sends the header request (kqo_getheaderx(ctx, 1, 0, 1,
// security)) and the tick-monitor request (kqo_tickmntrx(ctx, 1, security, 1)), each unless one
// is pending, storing their ids: 0. Without a connection the ids are the refusal codes, and the
// next connection sends them.
int InitQuoteClient(CZebAdapter& adapter, CZebQuote& quote, const CZebClientHandle& handle);

// Forgets the request ids and monitor ids of every quote, while no connection is in place: what
// the gone connection was asked is never answered, and its ids may be given again by the next.
void ForgetQuoteRequests(CZebAdapter& adapter);

// On a new connection: sends the header and tick-monitor requests of every wanted quote, each
// unless one is pending already (sent on this connection by a program thread). A complete quote
// stays complete meanwhile, and its new header reply calls its clients with reason 2 again.
void RequestQuotesAgain(CZebAdapter& adapter);

// Takes handle off its quote, which calls it no more. The last handle retires the quote, takes it
// out of the adapter's list and stops its monitor, once, when its id is known; a monitor whose id
// comes later is stopped when its reply arrives.
void DetachQuoteClient(CZebAdapter& adapter, CZebQuote& quote, CZebClientHandle& handle);

// Sends the replies of kinds 38 (header), 50 (tick monitor) and 4 (ticks) to the adapter's
// quotes; the adapter's constructor installs them.
void InstallQuoteRoutes(CZebAdapter& adapter);

}  // namespace zeb
