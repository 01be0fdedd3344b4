#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ui/window_handle.h"
#include "plotmere/server/connection/reply_handlers.h"

class CSeriesCache;
class CSeriesCacheEntry;

// Writes the server's data answers into the series cache, on the
// connection's receiver thread: bar records into the series they were asked
// for, field values and squeeze data into a loaded series' added arrays,
// symbol information into its texts; then tells the clients (0x81F5) or the
// notify window (0x81F4). Every write holds the cache's lock and the series'
// own (entry_locks.h). An answer names its series by request key; one for a
// key no longer cached is dropped.
class CSeriesReplies final : public ServerDataHandler {
public:
    // What the answers need of the connection.
    class Host {
    public:
        virtual ~Host() = default;
        // 0x81F4 to the notify window.
        virtual void PostEvent(uint32_t wParam, platform::ui::LPARAM lParam) const = 0;
        // After a logon: every cached series not loaded is asked for again.
        virtual void ResubmitRequests() = 0;
    };

    CSeriesReplies(CSeriesCache& cache, Host& host) : m_cache(cache), m_host(host) {}

    // DSB and XID: bars of several values (1 for a close-only series, 4 for
    // indexes and funds, else 5; records holding another count are skipped; a
    // fund at a daily interval keeps each record's last value as a flat bar).
    // XSID and XGID: a flat bar of each record's last value. XS2K, XC2K, XG2K
    // and XSEA: value i of a record into array sub + i at the last bar at or
    // before its time. A record with an impossible time, a value for an array
    // the series lacks, and bars past the count asked for are dropped.
    void OnDataBlock(std::string_view code, const DataBlock& block) override;
    // XGS: the series' title, group, sector and third text. XQD: "SqzConf"
    // and "SqzRow" at the bar at or before each item's date.
    void OnDataText(std::string_view code, const ListBody& body) override;
    void OnLoggedOn() override { m_host.ResubmitRequests(); }

private:
    void OnBars(const DataBlock& block, bool oneValue);
    void OnFieldValues(const DataBlock& block);
    void OnSymbolInfo(const ListBody& body);
    void OnSqueeze(const ListBody& body);

    CSeriesCache& m_cache;
    Host& m_host;
};
