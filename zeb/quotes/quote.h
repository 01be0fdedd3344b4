#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "zeb/clients/client_owner.h"
#include "zeb/connection/reply_view.h"
#include "zeb/quotes/trade.h"
#include "zeb/zeb.h"

namespace zeb {

// The live snapshot of one security, shared by every handle on its symbol text: the header
// reply fills it and makes it complete, the tick stream of its monitor keeps it up to date.
//
// The request ids, the monitor id and completeness are read without the lock (replies find their
// quote by the ids) and written under it; values, texts, trades and the changed set only under it.
// A quote stays complete once its header came: on a new connection it is asked for again, and
// its last values stand until the new header replaces them.
class CZebQuote : public CZebClientOwner {
public:
    // Request id while none is pending: never sent, answered, or forgotten with its connection.
    static constexpr std::int32_t kNotRequested = -1;
    static constexpr std::int32_t kNoMonitor = -1;
    static constexpr int kTextSize = 6;

    // What a header reply did to the quote.
    enum class HeaderOutcome {
        kApplied,
        kUnknownSecurity,  // the item's status word isn't 0: the service doesn't know the symbol
        kUnreadable,       // the record doesn't hold the item
    };

    explicit CZebQuote(std::string symbol);

    std::int32_t HeaderRequestId() const { return m_headerRequestId.load(); }
    std::int32_t TickRequestId() const { return m_tickRequestId.load(); }
    std::int32_t MonitorId() const { return m_monitorId.load(); }
    bool IsComplete() const { return m_complete.load(); }

    // The rest under the lock.

    // A request whose id is still to be answered: sent and accepted (id 0 or more). A refused
    // one (a negative code) is not pending. A tick monitor stays pending once answered: the quote
    // has its monitor.
    bool HeaderPending() const { return HeaderRequestId() >= 0; }
    bool TickMonitorPending() const { return TickRequestId() >= 0; }
    void SetHeaderRequestId(std::int32_t id) { m_headerRequestId.store(id); }
    void SetTickRequestId(std::int32_t id) { m_tickRequestId.store(id); }
    void SetMonitorId(std::int32_t id) { m_monitorId.store(id); }

    // Whether a handle asked for the quote's data (ZEBQInit): only then is it asked for again on
    // every new connection.
    bool Wanted() const { return m_wanted; }
    void MarkWanted() { m_wanted = true; }
    // Forgets the request ids and the monitor id of a connection that is gone: no reply of a
    // later connection may match them, and nothing is pending any more.
    void ForgetRequests();

    // Applies the first item of a header reply (kind 38) at record offset 16: clears the changed
    // set, takes the name, prices, sizes, volume, date and trade time, marks what it set and
    // makes the quote complete, no request pending. Changes nothing when the item's status word
    // isn't 0 (kUnknownSecurity) or the record doesn't hold the item (kUnreadable).
    HeaderOutcome ApplyHeader(const ReplyView& reply);

    // Starts a run of ticks: the changed set and the trades then tell what this run changed.
    void ClearChanged() {
        m_changed.reset();
        m_runTrades.clear();
    }
    // Applies the 40-byte tick item at offset of a tick reply (kind 4); a trade is also kept
    // among the run's trades.
    void ApplyTick(const ReplyView& reply, int offset);
    // The trades of the last run of ticks, in order; none after a header.
    const std::vector<Trade>& RunTrades() const { return m_runTrades; }
    // After ZEBQInit on a complete quote every field reads as changed.
    void MarkAllChanged() { m_changed.set(); }

    // Field ids 0 to 28; 0 for any other.
    bool FieldChanged(std::int32_t field) const;
    // A stored value (ids 2 to 21 but 14 and 16); ZEB_NO_VALUE when it has none.
    double Value(std::int32_t field) const;
    // The last trade's time (a time value): the header's date and the trade's time of day.
    std::int32_t TradeTime() const { return m_tradeTime; }
    const std::string& Name() const { return m_name; }
    // ZEBQGetFieldDouble, ZEBQGetFieldDWORD and ZEBQGetFieldString, their results and rules.
    int GetFieldDouble(std::int32_t field, double& out) const;
    int GetFieldDword(std::int32_t field, std::uint32_t& out) const;
    int GetFieldString(std::int32_t field, char* buffer, std::int32_t length) const;

private:
    void Set(std::int32_t field, double value);
    // Last (10 and 11 together) and the net change from it, marking 11, 10, 16, 15.
    void SetLast(double last);

    std::atomic<std::int32_t> m_headerRequestId{kNotRequested};
    std::atomic<std::int32_t> m_tickRequestId{kNotRequested};
    std::atomic<std::int32_t> m_monitorId{kNoMonitor};
    std::atomic<bool> m_complete{false};
    bool m_wanted = false;

    std::bitset<ZEB_QF_COUNT> m_changed;
    std::vector<Trade> m_runTrades;
    std::string m_name;
    // By field id; 14 (trade time) and 16 (percent change) are kept elsewhere or derived.
    std::array<double, ZEB_QF_PREV_CLOSE + 1> m_values;
    std::int32_t m_tradeTime = 0;
    std::int32_t m_dateBase = 0;
    // Field ids 22 to 25; nothing the service sends fills them.
    std::array<std::array<char, kTextSize>, 4> m_texts{};
};

}  // namespace zeb
