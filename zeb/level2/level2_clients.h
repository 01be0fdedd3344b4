#pragma once

#include <memory>

#include "zeb/level2/level2_book.h"

namespace zeb {

class CZebAdapter;

// ZEBL2Init: the book takes a quote handle on its symbol, once (a second init keeps it), and
// initialises it as ZEBQInit does; on a complete quote the book update runs at once, on the
// caller's thread. Always 0.
int InitBook(CZebAdapter& adapter, const std::shared_ptr<CZebLevel2Book>& book);

// The book update, run for every callback of the book's quote handle whatever its reason (but the
// adapter's own notice of an unknown security, which changes nothing of the quote): the
// quote's sides are read under the quote's lock, then under the book's lock the entries follow
// them, every client is called with reason 3 (also when nothing changed) and the change flags
// are cleared after the round.
void FollowQuote(CZebLevel2Book& book, const CZebClientHandle& quoteHandle);

// Takes handle off its book. The last one retires the book, takes it out of the adapter's list
// and releases the book's quote handle as ZEBQRelease does.
void DetachBookClient(CZebAdapter& adapter, CZebLevel2Book& book, CZebClientHandle& handle);

}  // namespace zeb
