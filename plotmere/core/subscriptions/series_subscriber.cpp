/*
 * Keeps a table of subscriptions, each with an active and a pending series, and turns requests and
 * releases into router calls made for owner_. A request fills the pending slot; OnSeriesLoaded
 * moves it to active, and DropPending gives it up. Between HoldRouting and the matching
 * ResumeRouting, calls to the router and the server are queued, then replayed with releases and
 * requests first and array requests after them. Several methods share ids_, which each of them
 * clears and refills with the subscriptions it touched.
 */
#include "plotmere/core/subscriptions/series_subscriber.h"

#include <algorithm>
#include <utility>

#include "plotmere/core/messages/user_prompts.h"
#include "plotmere/core/routing/series_router.h"
#include "plotmere/core/routing/server_services.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"

// An id is not a position: erasing a subscription shifts the positions behind it, while nextId_
// just moves on.
int32_t CSeriesSubscriber::Register() {
    subscriptions_.push_back({nextId_, nullptr, nullptr});
    return nextId_++;
}

int32_t CSeriesSubscriber::FindSubscription(int32_t id) const {
    for (size_t i = 0; i < subscriptions_.size(); ++i) {
        if (subscriptions_[i].id == id) return static_cast<int32_t>(i);
    }
    return -1;
}

// The pointer leads into the vector, so it holds until Register or Unsubscribe changes the table.
CSeriesSubscriber::Subscription* CSeriesSubscriber::Find(int32_t id) {
    const int32_t i = FindSubscription(id);
    return i < 0 ? nullptr : &subscriptions_[static_cast<size_t>(i)];
}

CDataSeries* CSeriesSubscriber::GetSeries(int32_t id) const {
    const int32_t i = FindSubscription(id);
    return i < 0 ? nullptr : subscriptions_[static_cast<size_t>(i)].active;
}

CDataSeries* CSeriesSubscriber::GetPendingSeries(int32_t id) const {
    const int32_t i = FindSubscription(id);
    return i < 0 ? nullptr : subscriptions_[static_cast<size_t>(i)].pending;
}

// Empties the caller's slot before the router hears of it, so the scan in ReleaseNow no longer
// counts that slot as a holder. During a hold the slot reads empty at once, though the router is
// told later.
void CSeriesSubscriber::Release(CDataSeries*& series) {
    if (!series) return;
    CDataSeries* released = std::exchange(series, nullptr);
    if (holds_ > 0) {
        // A non-null release marks the entry as a release; ResumeRouting and HasPendingRequests
        // tell the two kinds apart by it.
        held_.push_back({released, 0, {}});
        return;
    }
    ReleaseNow(released);
}

// Once the router has been called, the pointer is only compared, never followed.
void CSeriesSubscriber::ReleaseNow(CDataSeries* released) {
    if (ISeriesRouter* router = GetSeriesRouter()) router->ReleaseSeries(released, owner_);
    // Arrays recorded for a series no slot holds any more would be asked for
    // on a series the cache may already have freed.
    const bool held = std::any_of(
        subscriptions_.begin(), subscriptions_.end(),
        [&](const Subscription& s) { return s.active == released || s.pending == released; });
    // With two subscriptions on one series, releasing the first keeps its recorded arrays;
    // releasing the second drops them.
    if (!held) std::erase_if(added_, [&](const AddedArrays& a) { return a.series == released; });
}

CDataSeries* CSeriesSubscriber::Get(const Ask& ask) {
    ISeriesRouter* router = GetSeriesRouter();
    if (!router) return nullptr;
    return router->GetSeries(ask.symbol, ask.interval, ask.sessionStart, ask.sessionEnd,
                             ask.barCount, owner_, ask.seasonal);
}

void CSeriesSubscriber::AskFor(Subscription& s, Ask ask) {
    if (holds_ > 0) {
        // s.pending stays null until the replay, so HasPendingRequests has to look in this queue
        // as well.
        held_.push_back({nullptr, s.id, std::move(ask)});
        return;
    }
    // The router may post to the owner but never calls back into this
    // object, so the slot stays valid across the call.
    s.pending = Get(ask);
}

void CSeriesSubscriber::Request(const std::string& symbol, int32_t interval, int32_t sessionStart,
                                int32_t sessionEnd, int32_t barCount, int32_t id, bool seasonal) {
    Subscription* s = Find(id);
    if (!s) return;
    // Only the unanswered request is given up; the active series stays in use until its successor
    // has loaded.
    Release(s->pending);
    AskFor(*s, {symbol, interval, sessionStart, sessionEnd, barCount, seasonal});
}

// One series may answer several subscriptions: if ids 1 and 3 both wait for it, both are moved to
// active, ids_ holds 1 and 3, and the result is 2.
int32_t CSeriesSubscriber::OnSeriesLoaded(CDataSeries* series) {
    ids_.clear();
    if (!series) return 0;
    for (Subscription& s : subscriptions_) {
        if (s.pending != series) continue;
        // s.pending is still set here, so if both slots hold the same series, its recorded arrays
        // survive this release.
        Release(s.active);
        s.active = s.pending;
        s.pending = nullptr;
        ids_.push_back(s.id);
    }
    return static_cast<int32_t>(ids_.size());
}

bool CSeriesSubscriber::DropPending(CDataSeries* series, bool showMessage) {
    if (!series) return false;
    // Taken before the release, which may let the cache free the series.
    const std::string symbol = series->GetSymbol();
    bool found = false;
    for (Subscription& s : subscriptions_) {
        if (s.pending != series) continue;
        Release(s.pending);
        found = true;
    }
    if (found && showMessage) {
        // Dropped inside the series' notice: the box waits for the loop's top.
        GetUserPrompts().TellLater("Error downloading data for " + symbol, false);
    }
    return found;
}

int32_t CSeriesSubscriber::Rerequest(CDataSeries* series) {
    ids_.clear();
    if (!series) return 0;
    // Everything the new request needs is read before the loop, whose releases may let the cache
    // free the series.
    const std::string symbol = series->GetSymbol();
    const int32_t interval = series->GetInterval();
    const int32_t start = series->GetSessionStart();
    const int32_t end = series->GetSessionEnd();
    const bool seasonal = series->GetKind() == kKindSeasonality;
    // The feed may be adding bars meanwhile.
    series->Lock();
    const int32_t barCount = series->GetBarCount();
    series->Unlock();
    for (Subscription& s : subscriptions_) {
        if (s.active != series) continue;
        Release(s.active);
        Release(s.pending);
        AskFor(s, {symbol, interval, start, end, barCount, seasonal});
        ids_.push_back(s.id);
    }
    return static_cast<int32_t>(ids_.size());
}

// Matches active slots only; the subscription stays registered and its pending request goes on.
int32_t CSeriesSubscriber::ReleaseSeries(CDataSeries* series) {
    ids_.clear();
    if (!series) return 0;
    for (Subscription& s : subscriptions_) {
        if (s.active != series) continue;
        Release(s.active);
        ids_.push_back(s.id);
    }
    return static_cast<int32_t>(ids_.size());
}

int32_t CSeriesSubscriber::FindIds(CDataSeries* series) {
    ids_.clear();
    if (!series) return 0;
    for (const Subscription& s : subscriptions_) {
        if (s.active == series) ids_.push_back(s.id);
    }
    return static_cast<int32_t>(ids_.size());
}

void CSeriesSubscriber::Unsubscribe(int32_t id) {
    const int32_t i = FindSubscription(id);
    if (i < 0) return;
    Subscription& s = subscriptions_[static_cast<size_t>(i)];
    Release(s.active);
    Release(s.pending);
    // Erased last, because s refers to this element.
    subscriptions_.erase(subscriptions_.begin() + i);
}

// Works from the back, so no erase has to move the entries behind it.
void CSeriesSubscriber::UnsubscribeAll() {
    while (!subscriptions_.empty()) Unsubscribe(subscriptions_.back().id);
}

// True for a request still queued by a hold, for a pending slot, or for an active series that
// reports itself not ready.
bool CSeriesSubscriber::HasPendingRequests() const {
    if (std::any_of(held_.begin(), held_.end(),
                    [](const HeldCall& call) { return call.release == nullptr; }))
        return true;
    for (const Subscription& s : subscriptions_) {
        if (s.pending) return true;
        if (!s.active) continue;
        // The server fills arrays and sets their flags on its own thread.
        s.active->Lock();
        const bool notReady = s.active->IsNotReady(true);
        s.active->Unlock();
        if (notReady) return true;
    }
    return false;
}

void CSeriesSubscriber::HoldRouting() {
    ++holds_;
}

// Only the outermost call replays: with two holds, the first call lowers holds_ to 1 and returns,
// and the second does the work. Without a hold it does nothing.
void CSeriesSubscriber::ResumeRouting() {
    if (holds_ == 0 || --holds_ > 0) return;
    // The queue is moved out before the loop; holds_ is already 0, so the calls below go straight
    // to the router.
    const std::vector<HeldCall> calls = std::exchange(held_, {});
    for (const HeldCall& call : calls) {
        if (call.release) {
            ReleaseNow(call.release);
            continue;
        }
        // A slot removed meanwhile asks for nothing; one asked for twice
        // keeps the later answer.
        Subscription* s = Find(call.id);
        if (!s) continue;
        // An earlier entry of this same replay may have filled the slot, and that series must be
        // given back before it is overwritten.
        Release(s->pending);
        s->pending = Get(call.ask);
    }
    // Comes after the replay, whose releases have removed the recorded arrays of series that no
    // slot holds any more.
    if (std::exchange(addedArraysAsked_, false)) RequestAddedArrays();
    // A series released meanwhile may be gone already.
    const auto held = [this](const CDataSeries* series) {
        return std::any_of(
            subscriptions_.begin(), subscriptions_.end(),
            [&](const Subscription& s) { return s.active == series || s.pending == series; });
    };
    for (CDataSeries* series : std::exchange(squeezeAsked_, {})) {
        if (held(series)) GetServerServices().RequestSqueezeData(*series);
    }
    for (const auto& [series, firstArray] : std::exchange(seasonalityAsked_, {})) {
        if (held(series)) GetServerServices().RequestSeasonality(*series, firstArray);
    }
}

int32_t CSeriesSubscriber::RequestSqueezeData(CDataSeries* series) {
    if (!series) return 0;
    if (holds_ > 0) {
        // Asking again for the same series during a hold adds nothing, so the replay sends one
        // request per series.
        if (std::find(squeezeAsked_.begin(), squeezeAsked_.end(), series) == squeezeAsked_.end())
            squeezeAsked_.push_back(series);
        return 0;
    }
    return GetServerServices().RequestSqueezeData(*series);
}

int32_t CSeriesSubscriber::RequestSeasonality(CDataSeries* series, int32_t firstArray) {
    if (!series) return 0;
    if (holds_ > 0) {
        seasonalityAsked_.emplace_back(series, firstArray);
        // -1 says the request was queued, so its outcome isn't known yet; 1 and 0 tell whether the
        // service returned something.
        return -1;
    }
    return GetServerServices().RequestSeasonality(*series, firstArray) != nullptr ? 1 : 0;
}

// Collects names per series for RequestAddedArrays. Only the first index is kept: if AddArray
// returns 5 and then 6, the entry holds 5 and two names, so the names must stay in the order they
// were added.
int32_t CSeriesSubscriber::AddSeriesArray(CDataSeries* series, const std::string& name) {
    if (!series) return -1;
    const int32_t index = series->AddArray(name);
    auto it = std::find_if(added_.begin(), added_.end(),
                           [&](const AddedArrays& a) { return a.series == series; });
    if (it == added_.end()) {
        added_.push_back({series, index, {}});
        // push_back may have moved the elements, so the iterator is taken afresh.
        it = added_.end() - 1;
    }
    it->names.push_back(name);
    return index;
}

// The result points into added_ and lasts only until that list changes; RequestAddedArrays empties
// it.
const CSeriesSubscriber::AddedArrays* CSeriesSubscriber::FindAddedArrays(
    const CDataSeries* series) const {
    for (const AddedArrays& a : added_) {
        if (a.series == series) return &a;
    }
    return nullptr;
}

void CSeriesSubscriber::RequestAddedArrays() {
    if (holds_ > 0) {
        addedArraysAsked_ = true;
        return;
    }
    if (ISeriesRouter* router = GetSeriesRouter()) {
        for (const AddedArrays& a : added_)
            router->RequestFieldValues(a.series, a.firstIndex, a.names);
    }
    // Emptied so that a later call asks only for arrays added after this one.
    added_.clear();
}
