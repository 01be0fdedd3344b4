/*
 * Implements the bar-series half of the in-memory adapter: the zebfake functions change a series,
 * and the ZEBBS functions let the program read it back. Both sides meet in the shared state, where
 * state.mutex guards the tables of series and histories, while each series has its own lock for
 * its bars and title. A change finds the series, writes it under that lock and calls the client
 * with a reason. Title, last-bar and append calls come with the lock held, history and refusal
 * calls without it.
 */
#include <algorithm>

#include "zeb/fake/fake_state.h"

namespace zebfake {

using detail::BarSeries;
using detail::FindBarSeries;
using detail::GetState;

namespace {

uint32_t AddSeries(std::shared_ptr<BarSeries> series) {
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    // The handle is drawn and entered under one hold of the mutex, so no other thread adding a
    // series can come between.
    const uint32_t handle = detail::NewHandle(state);
    state.bars.emplace(handle, std::move(series));
    return handle;
}

void Notify(const BarSeries& series, uint32_t handle, int32_t reason) {
    // A series made by CreateBarSeries has no callback, and its changes pass silently.
    if (series.callback) series.callback(handle, reason, series.user);
}

// The adapter calls back for a title, a last-bar update and appended bars
// while holding the series' lock.
template <typename Change>
void ChangeAndNotify(uint32_t handle, int32_t reason, Change change) {
    const auto series = FindBarSeries(handle);
    if (!series) return;
    std::lock_guard guard(series->lock);
    change(*series);
    // A callback that reads the series, say with ZEBBSGetRecord, takes series->lock again on this
    // same thread, so the lock has to be one its holder can enter twice.
    Notify(*series, handle, reason);
}

}  // namespace

void SetHistory(const std::string& symbol, const std::string& title, std::vector<Bar> bars) {
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    // Replaces an earlier history of the symbol. Series already filled keep their bars until
    // LoadHistory is called on them again.
    state.histories[symbol] = detail::History{title, std::move(bars)};
}

uint32_t CreateBarSeries(const std::string& symbol, const std::string& title,
                         std::vector<Bar> bars) {
    auto series = std::make_shared<BarSeries>();
    series->symbol = symbol;
    series->title = title;
    series->bars = std::move(bars);
    return AddSeries(std::move(series));
}

std::vector<uint32_t> BarSeriesHandles(const std::string& symbol) {
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    std::vector<uint32_t> handles;
    // Nothing is sorted here: the handles come in the order state.bars is walked. Reading the
    // symbol without the series' lock works because it is set before AddSeries and not changed
    // afterwards in this code.
    for (const auto& [handle, series] : state.bars) {
        if (series->symbol == symbol) handles.push_back(handle);
    }
    return handles;
}

// The history-loaded callback comes after the bars are written, outside the
// series' lock.
void LoadHistory(uint32_t handle) {
    const auto series = FindBarSeries(handle);
    if (!series) return;
    detail::History history;
    {
        auto& state = GetState();
        std::lock_guard guard(state.mutex);
        const auto it = state.histories.find(series->symbol);
        // The history is copied, not moved, so that several series on one symbol can each load it.
        // For a symbol without one, history stays empty.
        if (it != state.histories.end()) history = it->second;
    }
    {
        std::lock_guard guard(series->lock);
        // The old bars are replaced, not extended: a series of 3 bars loading a history of 5 ends
        // with 5, and with no history set it ends with 0. The callback still gets the history
        // reason then.
        series->bars = std::move(history.bars);
        if (!history.title.empty()) series->title = history.title;
    }
    Notify(*series, handle, ZEB_REASON_HISTORY);
}

void RefuseHistory(uint32_t handle) {
    if (const auto series = FindBarSeries(handle)) Notify(*series, handle, ZEB_REASON_NO_HISTORY);
}

void SetTitle(uint32_t handle, const std::string& title) {
    ChangeAndNotify(handle, ZEB_REASON_TITLE, [&](BarSeries& s) { s.title = title; });
}

void UpdateLastBar(uint32_t handle, const Bar& bar) {
    ChangeAndNotify(handle, ZEB_REASON_LAST_BAR, [&](BarSeries& s) {
        // An empty series has no last bar to overwrite, and back() on an empty vector is
        // undefined, so the bar becomes the first one. The count goes from 0 to 1 here, while a
        // series of 3 stays at 3.
        if (s.bars.empty()) {
            s.bars.push_back(bar);
        } else {
            s.bars.back() = bar;
        }
    });
}

void AppendBars(uint32_t handle, const std::vector<Bar>& bars) {
    // Bars go in as given, with no check of their times against the last bar. An empty list
    // changes nothing but still calls the client.
    ChangeAndNotify(handle, ZEB_REASON_BARS_APPENDED,
                    [&](BarSeries& s) { s.bars.insert(s.bars.end(), bars.begin(), bars.end()); });
}

}  // namespace zebfake

using zebfake::detail::FindBarSeries;

namespace {

double Column(const zebfake::Bar& bar, int32_t column) {
    switch (column) {
        case ZEB_BS_OPEN:
            return bar.open;
        case ZEB_BS_HIGH:
            return bar.high;
        case ZEB_BS_LOW:
            return bar.low;
        case ZEB_BS_CLOSE:
            return bar.close;
        case ZEB_BS_VOLUME:
            return bar.volume;
        default:
            return ZEB_NO_VALUE;
    }
}

}  // namespace

extern "C" {

uint32_t ZEBBSCreate(const char* symbol, const char* /*interval*/, int32_t /*sessionStart*/,
                     int32_t /*sessionEnd*/, int32_t /*barCount*/, ZEBDataCallback callback,
                     uint32_t user) {
    if (!symbol) return 0;
    {
        auto& state = zebfake::detail::GetState();
        std::lock_guard guard(state.mutex);
        // The block ends the guard before AddSeries, which locks state.mutex itself.
        if (!state.connected) return 0;
    }
    auto series = std::make_shared<zebfake::detail::BarSeries>();
    series->symbol = symbol;
    // The symbol stands in as title until LoadHistory or SetTitle brings another; the bars start
    // out empty.
    series->title = symbol;
    series->callback = callback;
    series->user = user;
    return zebfake::AddSeries(std::move(series));
}

void ZEBBSRelease(uint32_t handle) {
    auto& state = zebfake::detail::GetState();
    std::lock_guard guard(state.mutex);
    // Only the table's reference goes; a series that other code still shares lives on until that
    // is dropped.
    state.bars.erase(handle);
}

void ZEBBSLock(uint32_t handle) {
    zebfake::detail::HeldLocks<zebfake::detail::BarSeries>::Lock(handle, FindBarSeries(handle));
}

void ZEBBSUnlock(uint32_t handle) {
    zebfake::detail::HeldLocks<zebfake::detail::BarSeries>::Unlock(handle);
}

int32_t ZEBBSGetBarCount(uint32_t handle) {
    const auto series = FindBarSeries(handle);
    if (!series) return 0;
    std::lock_guard guard(series->lock);
    return static_cast<int32_t>(series->bars.size());
}

int32_t ZEBBSGetTime(uint32_t handle, int32_t bar, int32_t* time) {
    const auto series = FindBarSeries(handle);
    if (!series || !time) return 0;
    std::lock_guard guard(series->lock);
    // The size is cast to signed so that bar is compared as it is. With 3 bars, 0 to 2 pass, while
    // -1 and 3 return 0 and leave *time unwritten.
    if (bar < 0 || bar >= static_cast<int32_t>(series->bars.size())) return 0;
    *time = series->bars[bar].time;
    return 1;
}

int32_t ZEBBSGetRecord(uint32_t handle, int32_t bar, int32_t column, double* value) {
    // Past this check *value is set to ZEB_NO_VALUE first, so an unknown handle or a bar out of
    // range can't leave an old number in the caller's variable.
    if (!value) return 0;
    *value = ZEB_NO_VALUE;
    const auto series = FindBarSeries(handle);
    if (!series) return 0;
    std::lock_guard guard(series->lock);
    if (bar < 0 || bar >= static_cast<int32_t>(series->bars.size())) return 0;
    *value = Column(series->bars[bar], column);
    // A column the bar has no value for, or one Column doesn't know, answers 0 just like a bar out
    // of range.
    return *value != ZEB_NO_VALUE;
}

int32_t ZEBBSGetExpr(uint32_t handle, char* buffer, int32_t length) {
    const auto series = FindBarSeries(handle);
    if (!series) return 0;
    std::lock_guard guard(series->lock);
    zebfake::detail::CopyText(series->symbol, buffer, length);
    return 1;
}

int32_t ZEBBSGetTitle(uint32_t handle, char* buffer, int32_t length) {
    const auto series = FindBarSeries(handle);
    if (!series) return 0;
    std::lock_guard guard(series->lock);
    zebfake::detail::CopyText(series->title, buffer, length);
    return 1;
}

}  // extern "C"
