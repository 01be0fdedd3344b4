#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "plotmere/core/messages/series_notices.h"

class CDataSeries;

// The series slots of one window. Each subscription id names a slot with the
// series the window shows (active) and the one it waits for (pending). The
// subscriber asks the router for series with the owner window as the client
// and releases them through it; it applies the cache's 0x81F5 notifications
// to its slots. The operations that touch several slots leave the affected
// ids in GetIds() and return how many.
class CSeriesSubscriber {
public:
    struct Subscription {
        int32_t id;
        CDataSeries* active;
        CDataSeries* pending;
    };
    struct AddedArrays {
        CDataSeries* series;
        int32_t firstIndex;
        std::vector<std::string> names;
    };

    CSeriesSubscriber() = default;
    // Releases no series: the owner unsubscribes while its window still exists.
    ~CSeriesSubscriber() = default;
    CSeriesSubscriber(const CSeriesSubscriber&) = delete;
    CSeriesSubscriber& operator=(const CSeriesSubscriber&) = delete;

    SeriesClient GetOwner() const { return owner_; }
    void SetOwner(SeriesClient owner) { owner_ = owner; }

    // Ids are never reused.
    int32_t Register();
    int32_t FindSubscription(int32_t id) const;
    CDataSeries* GetSeries(int32_t id) const;
    CDataSeries* GetPendingSeries(int32_t id) const;
    const std::vector<int32_t>& GetIds() const { return ids_; }
    // Every slot, in the order they were registered.
    const std::vector<Subscription>& GetSubscriptions() const { return subscriptions_; }

    // Replaces the id's pending series with a new request; an unknown id does
    // nothing.
    void Request(const std::string& symbol, int32_t interval, int32_t sessionStart,
                 int32_t sessionEnd, int32_t barCount, int32_t id, bool seasonal);
    // wParam 1: the slots waiting on the series show it now.
    int32_t OnSeriesLoaded(CDataSeries* series);
    // wParam 3: the slots waiting on the series stop waiting; with
    // showMessage the user is told once (a deferred message: this runs
    // inside the series' notice). Returns whether any was waiting.
    bool DropPending(CDataSeries* series, bool showMessage);
    // wParam 4: the slots showing the series ask for it anew.
    int32_t Rerequest(CDataSeries* series);
    // wParam 5: the slots showing the series let it go.
    int32_t ReleaseSeries(CDataSeries* series);
    int32_t FindIds(CDataSeries* series);
    void Unsubscribe(int32_t id);
    // Every slot lets its series go and is removed.
    void UnsubscribeAll();

    // Whether some slot still waits for its series (a request held back
    // included) or shows one that is not ready: not loaded, or with an array
    // the server has yet to fill.
    bool HasPendingRequests() const;

    // While held (holds nest), the router is not called: the requests and
    // releases made meanwhile wait and go out in their order when the last
    // hold ends, and a held-back request leaves its slot without a pending
    // series until then. An owner holds it while it keeps a series locked:
    // the router takes the series cache's lock, which the feed and server
    // threads take before a series' lock, so calling it then could deadlock.
    // RequestAddedArrays waits for the end of the hold too.
    void HoldRouting();
    void ResumeRouting();

    // Arrays the window's studies add to a shared series, for the server to
    // fill: RequestAddedArrays asks for them all and forgets the records.
    int32_t AddSeriesArray(CDataSeries* series, const std::string& name);
    const AddedArrays* FindAddedArrays(const CDataSeries* series) const;
    void RequestAddedArrays();

    // The server's squeeze arrays for a series a slot holds
    // (IServerServices::RequestSqueezeData, which takes the cache's lock):
    // asked at once when routing isn't held, giving the services' answer;
    // while held, asked when the last hold ends if a slot still holds the
    // series, giving 0 now. A null series asks nothing.
    int32_t RequestSqueezeData(CDataSeries* series);
    // The server's nine seasonality arrays from firstArray on for a series a
    // slot holds (IServerServices::RequestSeasonality, which takes the
    // cache's lock): asked at once when routing isn't held, giving 1 when
    // the request was queued and 0 when not (the cache doesn't hold the
    // series); while held, asked when the last hold ends if a slot still
    // holds the series, giving -1 now. A null series asks nothing (0).
    int32_t RequestSeasonality(CDataSeries* series, int32_t firstArray);

private:
    // What a request asks the router for.
    struct Ask {
        std::string symbol;
        int32_t interval;
        int32_t sessionStart;
        int32_t sessionEnd;
        int32_t barCount;
        bool seasonal;
    };
    // A router call held back: a release of the series, else a request.
    struct HeldCall {
        CDataSeries* release;
        int32_t id;
        Ask ask;
    };

    Subscription* Find(int32_t id);
    // Clears the slot's pointer; the router hears of it now or when the
    // hold ends.
    void Release(CDataSeries*& series);
    void ReleaseNow(CDataSeries* series);
    // The slot's pending series becomes the router's answer, now or when the
    // hold ends.
    void AskFor(Subscription& s, Ask ask);
    CDataSeries* Get(const Ask& ask);

    int32_t nextId_ = 0;
    SeriesClient owner_ = kNoSeriesClient;
    std::vector<int32_t> ids_;
    std::vector<Subscription> subscriptions_;
    std::vector<AddedArrays> added_;
    int32_t holds_ = 0;
    std::vector<HeldCall> held_;
    bool addedArraysAsked_ = false;
    std::vector<CDataSeries*> squeezeAsked_;
    std::vector<std::pair<CDataSeries*, int32_t>> seasonalityAsked_;
};
