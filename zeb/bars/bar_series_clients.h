#pragma once

#include <cstdint>

#include "zeb/bars/bar_series.h"
#include "zeb/zeb.h"

namespace zeb {

class CZebAdapter;

// Bar series as the program makes and releases them: ZEBBSCreate and ZEBBSRelease, the live
// update that follows the series' quote, and the routes of history replies.

// ZEBBSCreate: 0 unless the adapter is connected (or for a null symbol, or when handle ids are
// spent). The series is listed, then takes a quote handle on its symbol and initialises it as
// ZEBQInit does: on a complete quote the live update runs at once, on the caller's thread, and
// asks for the history; otherwise the quote's first callback will.
std::uint32_t CreateBarSeries(CZebAdapter& adapter, const char* symbol, const char* interval,
                              std::int32_t sessionStart, std::int32_t sessionEnd,
                              std::int32_t barCount, ZEBDataCallback callback, std::uint32_t user);

// ZEBBSRelease: when the handle names a listed series, unlists it, calls its client no more and
// releases its quote handle as ZEBQRelease does. It waits for nothing: a callback under way (also
// the one this is called from) finishes first, and the series is freed when its last user lets
// go. Any other handle: nothing.
void ReleaseBarSeries(CZebAdapter& adapter, std::uint32_t handle);

// The live update, run for every callback of the series' quote handle: a series just made asks
// for its history (once), or has none (kRefused, and reason 6 to its client) when the service
// said it doesn't know the symbol; a loaded one takes the quote's name as its title (reason 2, the first time and
// whenever the name changed) and applies each trade of the quote's last run of ticks in order
// (ApplyTrade), all inside the series lock, and calls its client once for the round: 5 when a
// trade appended bars, else 4 when one moved the last bar. A completion (reason 2 from the quote)
// brings the quote's whole day, not a trade, and is never applied as one; nor is a trade of a
// quote without its header. The quote is read under its own lock first, never inside the series
// lock. A series waiting for its history (kRequested) takes nothing.
void FollowQuote(CZebAdapter& adapter, CZebBarSeries& series, const CZebClientHandle& quoteHandle,
                 std::int32_t reason);

// Asks for the series' history, once, under the series' request lock (never the series lock: a
// program makes series under its own lock, which it takes after ZEBBSLock elsewhere): the daily
// history for daily and longer intervals, the intraday time series for minutes. The request id is
// stored under the API lock; a request KQOAPI refuses (or one that can't be made) leaves the series
// with no history (kRefused). Unless it was refused only for want of a connection (which the next
// connection makes up for, request_refusals.h), the client hears reason 6 as for a refused reply:
// on the receive thread, at the end of its next pass, never inside this call.
void RequestHistory(CZebAdapter& adapter, CZebBarSeries& series);

// Forgets the history request ids of every series, while no connection is in place: no reply of
// a later connection may match them.
void ForgetHistoryRequests(CZebAdapter& adapter);

// On a new connection, after the quotes' requests: every series that asked for its history before
// (loaded, waiting or refused) asks again, unless it did on this connection already, and waits
// for it (kRequested), ignoring trades. The answer replaces its bars wholesale and calls the
// client with reason 3, so the bars formed while the connection was lost come from the service's
// history. A request refused at once is told as RequestHistory tells it. A series just made asks
// when its quote completes, as ever.
void RequestHistoriesAgain(CZebAdapter& adapter);

// Sends history replies (kinds 61 and 30) and refusals of a request (kind 9, status -2001) to the
// series whose request id they carry: the bars replace the series' own and are published under
// the series lock, the series is loaded and its client called with reason 3 outside the lock; a
// reply the series can't take (history_reply.h) and a refusal leave it with no history
// (kRefused) and call the client with reason 6 outside the lock. The adapter's constructor
// installs them.
void InstallBarSeriesRoutes(CZebAdapter& adapter);

}  // namespace zeb
