#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/global_atoms.h"
#include "platform/ui/window_handle.h"
#include "plotmere/core/pairs/pair_to_calculate.h"
#include "plotmere/server/routing/request_key_counter.h"

class CDataSeries;
class CPairSeries;
class CSectorGroupTable;
class CSeriesCache;
class CSeriesCacheEntry;

// The routing of series requests, on the interface thread: a window's
// request finds or makes its cache entry and goes to the own server or the
// data feed by the symbol's kind; requests on a cached series (squeeze,
// seasonality, field values) become data lines. What it sends goes through
// its host, the connection, which owns the socket and the queue; the
// server's answers fill the entries elsewhere (CSeriesReplies).
class CSeriesRouting {
public:
    // What routing needs of the connection.
    class Host {
    public:
        virtual ~Host() = default;
        // Queues a data line (DBR); `entryId` tags a cached series' own
        // lines, 0 none.
        virtual void QueueDataLine(uint32_t entryId, std::string_view payload) = 0;
        // 0x81F4 wParam 5 with the atom of a symbol nobody has data for,
        // unless there is none.
        virtual void PostSymbolNotFound(platform::ui::Atom atom) const = 0;
        // The "Indexes" folder's name of an index symbol.
        virtual bool LookupIndexName(std::string_view symbol, std::string* name) const = 0;
        // A pair's definition by its name; null when the name is no pair.
        virtual const CPairSeries* FindPair(const std::string& name) = 0;
        // After a logon: the queue forgets which lines went out on earlier
        // connections; returns the current connection's generation.
        virtual uint64_t ForgetLinesOfEarlierConnections() = 0;
        // Takes the entry's lines still waiting out of the queue; false when
        // one of them went out on the connection of `generation` already.
        virtual bool WithdrawUnsentLines(uint32_t entryId, uint64_t generation) = 0;
    };

    struct SeriesRequest {
        std::string symbol;
        int32_t interval = -1;
        int32_t sessionStart = 0;
        int32_t sessionEnd = 0;
        int32_t barCount = 0;
        platform::ui::WindowHandle client = platform::ui::kNoWindow;
        bool closeOnly = false;
    };

    CSeriesRouting(CSeriesCache& cache, const CSectorGroupTable& sectors, Host& host)
        : m_cache(cache), m_sectors(sectors), m_host(host) {}

    // For daily and longer intervals the session window becomes the
    // symbol's own (FindSessionTimes); then RouteRequest with `seasonal` as
    // the close-only flag.
    CDataSeries* GetSeries(const std::string& symbol, int32_t interval, int32_t sessionStart,
                           int32_t sessionEnd, int32_t barCount, platform::ui::WindowHandle client,
                           bool seasonal);
    // Finds the entry of the symbol (every "_IDX" taken out), interval,
    // session and close-only flag and adds the client: it hears at once that
    // the entry loaded or failed, and a stale pair is built again. Else makes
    // the entry under a free request key and starts it by the symbol's kind:
    // server lines (indexes RID, sectors RSID, groups RGID, stocks and funds
    // SGS then SY, intraday series the feed's bar series), a live quote for
    // daily and longer indexes, stocks and funds when the feed offers quotes,
    // a pair from its legs. What can't be served fails at once (0x81F5
    // wParam 3). Null for a refused symbol (empty, or one IsRefusedSymbol
    // names) or when every key is in use.
    CSeriesCacheEntry* RouteRequest(const SeriesRequest& request);
    // The client gives one reference back; nothing for a series not cached.
    void ReleaseSeries(CDataSeries* series, platform::ui::WindowHandle client);
    // The pair record of a cached pair series with each leg's last close;
    // none for a series that is no cached pair.
    std::optional<PairToCalculate> CopyPair(const CDataSeries* series);
    // ZEBBSCreate for the entry with the cache's bar callback; false, and the
    // entry failed, when the feed gives no handle.
    bool CreateBarSeries(CSeriesCacheEntry& entry);
    // The data feed fills the series the server had no data for. False for
    // an entry no longer cached or one that has its bar series already, and
    // when the feed gives no handle: then the series ends as one nobody has
    // data for.
    bool CreateBarSeriesForEntry(uint32_t entryId);
    // After every accepted logon: each cached series not loaded, not failed
    // and not a pair is asked for again with the lines that started it, its
    // partial bars discarded, unless its lines went out on this connection
    // already (then its answer is on the way); lines still waiting in the
    // queue go once. A loaded series is reported loaded to its clients again.
    void ResubmitRequests();
    // A series started before the "Indexes" folder came in takes its name
    // from the folder now; a loaded one tells its charts.
    void OnIndexListsLoaded();

    // Requests on a cached series; each does nothing (0 or null) for a
    // series the cache doesn't hold.
    // RQD: adds the arrays "SqzConf" and "SqzRow" (when missing) and asks
    // for them; 1 when asked.
    int32_t RequestSqueezeData(CDataSeries& series);
    // RSEA for the arrays from `firstArray` on; the entry when asked (null
    // also for a series without bars or an index past 999).
    CSeriesCacheEntry* RequestSeasonality(CDataSeries& series, int32_t firstArray);
    // "%c2K": fills the named arrays, added from `firstArray` on.
    void RequestFieldValues(CDataSeries* series, int32_t firstArray,
                            const std::vector<std::string>& names);

private:
    CSeriesCacheEntry* StartEntry(const SeriesRequest& request);
    void StartPair(CSeriesCacheEntry& pair);
    void RebuildPair(CSeriesCacheEntry& pair);
    void CreateQuote(CSeriesCacheEntry& entry);
    void QueueSeriesLines(CSeriesCacheEntry& entry);
    // ZEBBSCreate for the entry; false when the feed gives no handle.
    bool StartFeedBars(CSeriesCacheEntry& entry);

    CSeriesCache& m_cache;
    const CSectorGroupTable& m_sectors;
    Host& m_host;
    RequestKeyCounter m_keys;
};
