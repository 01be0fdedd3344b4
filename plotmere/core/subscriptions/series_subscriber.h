#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/window_handle.h"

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

    platform::ui::WindowHandle GetOwner() const { return owner_; }
    void SetOwner(platform::ui::WindowHandle owner) { owner_ = owner; }

    // Ids are never reused.
    int32_t Register();
    int32_t FindSubscription(int32_t id) const;
    CDataSeries* GetSeries(int32_t id) const;
    CDataSeries* GetPendingSeries(int32_t id) const;
    const std::vector<int32_t>& GetIds() const { return ids_; }

    // Replaces the id's pending series with a new request; an unknown id does
    // nothing.
    void Request(const std::string& symbol, int32_t interval, int32_t sessionStart,
                 int32_t sessionEnd, int32_t barCount, int32_t id, bool seasonal);
    // wParam 1: the slots waiting on the series show it now.
    int32_t OnSeriesLoaded(CDataSeries* series);
    // wParam 3: the slots waiting on the series stop waiting; with
    // showMessage the user is told once. Returns whether any was waiting.
    bool DropPending(CDataSeries* series, bool showMessage);
    // wParam 4: the slots showing the series ask for it anew.
    int32_t Rerequest(CDataSeries* series);
    // wParam 5: the slots showing the series let it go.
    int32_t ReleaseSeries(CDataSeries* series);
    int32_t FindIds(CDataSeries* series);
    void Unsubscribe(int32_t id);

    // Arrays the window's studies add to a shared series, for the server to
    // fill: RequestAddedArrays asks for them all and forgets the records.
    int32_t AddSeriesArray(CDataSeries* series, const std::string& name);
    const AddedArrays* FindAddedArrays(const CDataSeries* series) const;
    void RequestAddedArrays();

private:
    Subscription* Find(int32_t id);
    void Release(CDataSeries*& series);
    CDataSeries* Get(const std::string& symbol, int32_t interval, int32_t sessionStart,
                     int32_t sessionEnd, int32_t barCount, bool seasonal);

    int32_t nextId_ = 0;
    platform::ui::WindowHandle owner_ = platform::ui::kNoWindow;
    std::vector<int32_t> ids_;
    std::vector<Subscription> subscriptions_;
    std::vector<AddedArrays> added_;
};
