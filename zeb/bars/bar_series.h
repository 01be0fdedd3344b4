#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "zeb/bars/bar_clock.h"
#include "zeb/bars/bar_store.h"
#include "zeb/clients/client_handle.h"
#include "zeb/zeb.h"

namespace zeb {

// The bars of one symbol at one interval for the program: filled from a history request, then
// kept current from the symbol's trades, which it follows through a quote handle of its own. The
// program's handle names the series itself.
//
// Locks: the recursive series lock is the one ZEBBSLock enters; bars are written under it and the
// client is called inside it for reasons 2, 4 and 5 (the program may enter it again then). The
// bars themselves are readable without it (bar_store.h). Asking for the history has a lock of its
// own, taken before the API lock and never with the series lock: the program makes series under
// its cache lock, which it takes after ZEBBSLock elsewhere. The title and the quote handle have a
// leaf lock of their own, so that reading the title never waits for a callback.
class CZebBarSeries {
public:
    enum State : int {
        kCreated = 0,
        kLoaded = 1,     // the history is in: trades apply
        kRequested = 2,  // the history was asked for
        kRefused = 3,    // no history: refused, failed or none to have
    };
    static constexpr std::int32_t kNoRequest = -1;

    CZebBarSeries(std::string symbol, int interval, SessionWindow session, std::int32_t barCount,
                  ZEBDataCallback callback, std::uint32_t user);

    // Fixed once made.
    const std::string& Expression() const { return m_expression; }
    const BarCalendar& Calendar() const { return m_calendar; }
    int Interval() const { return m_calendar.interval; }
    const SessionWindow& Session() const { return m_calendar.session; }
    std::int32_t RequestedBars() const { return m_barCount; }

    // The handle the program holds; set once, before anyone can call the client.
    std::uint32_t Id() const { return m_id; }
    void SetId(std::uint32_t id) { m_id = id; }

    std::recursive_mutex& Mutex() const { return m_mutex; }

    // Readable anywhere.
    State GetState() const { return m_state.load(); }
    std::int32_t RequestId() const { return m_requestId.load(); }
    bool Released() const { return m_released.load(); }
    const BarStore& Bars() const { return m_bars; }
    std::string Title() const;

    // Guards asking for the history: the move to kRequested (or from kCreated to kRefused) and
    // the request id, which is also stored under the API lock as its request is sent.
    std::mutex& RequestMutex() const { return m_requestMutex; }
    void SetRequestId(std::int32_t id) { m_requestId.store(id); }
    // Under the request lock, or under the series lock once a reply for the request id came.
    void SetState(State state) { m_state.store(state); }
    // A refusal of the history request its client has not heard of yet: set (or cleared by the
    // next request) under the request lock, taken once by whoever tells the client.
    void SetRefusalToTell(bool untold) { m_refusalToTell.store(untold); }
    bool TakeRefusalToTell() { return m_refusalToTell.exchange(false); }

    // Under the series lock.
    BarStore& Bars() { return m_bars; }
    // Takes the quote's name as the title: true when the title changed from the expression or
    // an earlier name. An empty name is no name.
    bool TakeName(const std::string& name);
    // Whether a name was taken yet.
    bool Named() const;

    // Calls the client with the handle and reason, unless the series was released or has no
    // callback.
    void Notify(std::int32_t reason) const;

    // The series' handle on its quote. Set once while the series is made; false (and the
    // handle not kept) when the series was released meanwhile: the maker gives it back.
    bool SetQuoteHandle(std::shared_ptr<CZebClientHandle> handle);
    // Marks the series released, so that nobody is called any more, and gives its quote handle
    // to give back; once.
    std::shared_ptr<CZebClientHandle> Release();

private:
    const std::string m_expression;
    const BarCalendar m_calendar;
    const std::int32_t m_barCount;
    const ZEBDataCallback m_callback;
    const std::uint32_t m_user;
    std::uint32_t m_id = 0;

    mutable std::recursive_mutex m_mutex;
    mutable std::mutex m_requestMutex;
    std::atomic<State> m_state{kCreated};
    std::atomic<std::int32_t> m_requestId{kNoRequest};
    std::atomic<bool> m_released{false};
    std::atomic<bool> m_refusalToTell{false};
    BarStore m_bars;

    mutable std::mutex m_fieldsMutex;
    std::string m_title;
    bool m_named = false;
    std::shared_ptr<CZebClientHandle> m_quoteHandle;
};

}  // namespace zeb
