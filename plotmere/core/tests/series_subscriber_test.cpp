/*
 * Exercises CSeriesSubscriber, which gives a window numbered slots and moves a series through each
 * of them: a request makes it pending, a load makes it active in place of the previous one, and a
 * failure, drop or unsubscribe releases it. SubscribingWindow passes the cache's posted notices
 * back to its subscriber, so a notice takes effect only once the queue is pumped. With the feed
 * switched off, the tests decide themselves when an entry loads or fails. The later cases hold
 * routing, during which requests and releases queue up until the outermost hold ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fake_server_services.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/message_queue.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/subscriptions/series_subscriber.h"
#include "test_series_router.h"
#include "zeb/fake/fake_adapter.h"

namespace {

using Ids = std::vector<int32_t>;

class SeriesSubscriberScriptedDialogs : public platform::ui::DialogService {
public:
    // Answers OK at once, so no real dialog can block a test, and keeps the text for later checks.
    int32_t MessageBox(QWidget*, const std::string& text, const std::string&, uint32_t) override {
        messages.push_back(text);
        return platform::ui::kIdOk;
    }
    std::vector<std::string> messages;
};

// A window that answers the cache's notifications through its subscriber,
// as every series-holding window does.
class SubscribingWindow : public platform::ui::MessageTarget {
public:
    // The subscriber needs the window's handle, under which the cache counts references and posts
    // notices. registration_ is initialised before this body runs, so the handle exists by then.
    SubscribingWindow() : registration_(*this) { subscriber.SetOwner(registration_.Get()); }
    // Runs while the subscriber and the registration still exist, since members are destroyed
    // after this body. A test that unsubscribes slots itself trims registered, so that no slot is
    // given up twice.
    ~SubscribingWindow() override {
        for (int32_t id : registered) subscriber.Unsubscribe(id);
    }
    platform::ui::LRESULT OnMessage(uint32_t message, platform::ui::WPARAM wParam,
                                    platform::ui::LPARAM lParam) override {
        if (message != kWmSeriesUpdate) return 0;
        auto* series = reinterpret_cast<CDataSeries*>(lParam);
        switch (wParam) {
            case kSeriesLoaded:
                subscriber.OnSeriesLoaded(series);
                break;
            case kSeriesFailed:
                // One call covers every slot that waits for the series, so two slots in one window
                // still bring up one error.
                subscriber.DropPending(series, true);
                break;
            case kSeriesRerequest:
                subscriber.Rerequest(series);
                break;
            case kSeriesRelease:
                subscriber.ReleaseSeries(series);
                break;
            default:
                // Everything else, such as a changed last bar, is only counted; loads, failures,
                // reloads and drops are not part of this number.
                ++updates;
                break;
        }
        return 0;
    }
    int32_t Register() {
        registered.push_back(subscriber.Register());
        return registered.back();
    }

    CSeriesSubscriber subscriber;
    std::vector<int32_t> registered;
    int updates = 0;

private:
    platform::ui::WindowRegistration registration_;
};

class SeriesSubscriberTest : public ::testing::Test {
protected:
    void SetUp() override {
        zebfake::Reset();
        platform::ui::PumpPostedMessages();
        platform::ui::SetDialogService(&dialogs_);
        // Without the feed a requested series stays pending until a test notifies its entry.
        router_.useFeed = false;
    }
    void TearDown() override {
        // dialogs_ dies with the fixture, so the global pointer to it has to be cleared first.
        platform::ui::SetDialogService(nullptr);
        zebfake::Reset();
    }
    CSeriesCacheEntry* EntryOf(const CDataSeries* s) { return router_.cache.FindBySeries(s); }
    // Notifies and pumps in one step, so the window's slots have already switched when this
    // returns.
    void Load(CDataSeries* s) {
        EntryOf(s)->NotifyLoaded();
        platform::ui::PumpPostedMessages();
    }

    SeriesSubscriberScriptedDialogs dialogs_;
    TestSeriesRouter router_;
};

TEST_F(SeriesSubscriberTest, TwoSlotsOnOneSeriesBothBecomeActive) {
    SubscribingWindow chart;
    const int32_t a = chart.Register();
    const int32_t b = chart.Register();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    chart.subscriber.Request("IBM", -1, 0, 0, 510, a, false);
    chart.subscriber.Request("IBM", -1, 0, 0, 510, b, false);
    CDataSeries* s = chart.subscriber.GetPendingSeries(a);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(chart.subscriber.GetSeries(a), nullptr);
    // Called directly instead of through a notice. The result is the number of slots that became
    // active, and GetIds then lists them.
    EXPECT_EQ(chart.subscriber.OnSeriesLoaded(s), 2);
    EXPECT_EQ(chart.subscriber.GetIds(), (Ids{a, b}));
    EXPECT_EQ(chart.subscriber.GetSeries(b), s);
    EXPECT_EQ(chart.subscriber.GetPendingSeries(b), nullptr);
    EXPECT_EQ(chart.subscriber.FindIds(s), 2);
    // Each slot holds its own reference.
    chart.subscriber.Unsubscribe(a);
    EXPECT_EQ(EntryOf(s)->GetClientCount(), 1);
    // The window was one client with two references; giving up slot a took one of them and left
    // the window on the entry.
    EXPECT_EQ(EntryOf(s)->GetClients()[0].references, 1);
    chart.subscriber.Unsubscribe(b);
    EXPECT_EQ(EntryOf(s)->GetClientCount(), 0);
    // Both slots are gone already, so the window's destructor must find nothing to unsubscribe.
    chart.registered.clear();
}

TEST_F(SeriesSubscriberTest, LoadedNotificationSwapsTheActiveSeries) {
    SubscribingWindow chart;
    const int32_t id = chart.Register();
    chart.subscriber.Request("IBM", -1, 0, 0, 510, id, false);
    CDataSeries* ibm = chart.subscriber.GetPendingSeries(id);
    Load(ibm);
    EXPECT_EQ(chart.subscriber.GetSeries(id), ibm);
    chart.subscriber.Request("MSFT", -1, 0, 0, 510, id, false);
    CDataSeries* msft = chart.subscriber.GetPendingSeries(id);
    // The old series stays active while the new one is awaited, so the slot is not left empty
    // during a load.
    EXPECT_EQ(chart.subscriber.GetSeries(id), ibm);
    Load(msft);
    EXPECT_EQ(chart.subscriber.GetSeries(id), msft);
    // The swap also gave back the slot's reference to the replaced series, which leaves that entry
    // idle.
    EXPECT_EQ(EntryOf(ibm)->GetClientCount(), 0);
    EXPECT_EQ(EntryOf(msft)->GetClientCount(), 1);
}

TEST_F(SeriesSubscriberTest, ARequestWhileWaitingReleasesTheAwaitedSeries) {
    SubscribingWindow chart;
    const int32_t id = chart.Register();
    chart.subscriber.Request("IBM", -1, 0, 0, 510, id, false);
    CDataSeries* first = chart.subscriber.GetPendingSeries(id);
    chart.subscriber.Request("IBM", 5, 0, 0, 468, id, false);
    // A slot waits for one series at a time: the new request gives up the awaited one even though
    // it never loaded.
    EXPECT_EQ(EntryOf(first)->GetClientCount(), 0);
    EXPECT_NE(chart.subscriber.GetPendingSeries(id), first);
    chart.subscriber.Request("IBM", 5, 0, 0, 468, 99, false);  // unknown id
    // Both IBM intervals are still cached; losing its last client makes the first entry idle but
    // does not remove it.
    EXPECT_EQ(router_.cache.GetCount(), 2u);
}

TEST_F(SeriesSubscriberTest, AFailureShowsTheErrorOnceAndDropsEveryWaitingSlot) {
    SubscribingWindow chart;
    const int32_t a = chart.Register();
    const int32_t b = chart.Register();
    chart.subscriber.Request("BAD", -1, 0, 0, 510, a, false);
    chart.subscriber.Request("BAD", -1, 0, 0, 510, b, false);
    CDataSeries* s = chart.subscriber.GetPendingSeries(a);
    EntryOf(s)->NotifyFailed();
    platform::ui::PumpPostedMessages();
    // Two slots were waiting, but the window is a single client and gets a single notice, hence
    // one message.
    EXPECT_EQ(dialogs_.messages, std::vector<std::string>{"Error downloading data for BAD"});
    EXPECT_EQ(chart.subscriber.GetPendingSeries(a), nullptr);
    EXPECT_EQ(chart.subscriber.GetPendingSeries(b), nullptr);
    EXPECT_EQ(EntryOf(s)->GetClientCount(), 0);
    // No slot waits for the series any more, so the call reports false and shows nothing.
    EXPECT_FALSE(chart.subscriber.DropPending(s, true));
    EXPECT_EQ(dialogs_.messages.size(), 1u);
}

TEST_F(SeriesSubscriberTest, ReloadAsksAgainAndDropLetsGo) {
    SubscribingWindow chart;
    const int32_t id = chart.Register();
    chart.subscriber.Request("IBM", -1, 0, 0, 510, id, false);
    CDataSeries* s = chart.subscriber.GetPendingSeries(id);
    s->AddCloseArray();
    // Room for the four bars of the loop below, days 5 to 8.
    s->Reserve(4);
    for (int day = 5; day < 9; ++day) s->AppendFlatBar(2026, 1, day, 0, 0, 10);
    Load(s);
    // The router finds the stale entry again: the slot waits on it with the
    // current bar count as the request.
    router_.cache.ReloadSymbol("IBM");
    // Delivers the rerequest notice; the window answers it, and the slot goes from active back to
    // pending on the same series.
    platform::ui::PumpPostedMessages();
    EXPECT_EQ(chart.subscriber.GetSeries(id), nullptr);
    EXPECT_EQ(chart.subscriber.GetPendingSeries(id), s);
    Load(s);
    EXPECT_EQ(chart.subscriber.GetSeries(id), s);
    router_.cache.DropSymbol("IBM");
    // Delivers the release notice, after which the slot gives up its reference and asks for
    // nothing new.
    platform::ui::PumpPostedMessages();
    EXPECT_EQ(chart.subscriber.GetSeries(id), nullptr);
    EXPECT_EQ(EntryOf(s)->GetClientCount(), 0);
}

TEST_F(SeriesSubscriberTest, RerequestKeepsTheSessionAndSeasonalKind) {
    SubscribingWindow chart;
    const int32_t id = chart.Register();
    chart.subscriber.Request("IBM", 5, 34200, 57600, 468, id, true);
    CDataSeries* s = chart.subscriber.GetPendingSeries(id);
    Load(s);
    // Marks the entry stale without posting a notice, so the test can call Rerequest itself and
    // look at its result.
    router_.cache.GetAt(0)->SetStale();
    router_.cache.PurgeUnused();  // in use: stays
    CSeriesCacheEntry* old = EntryOf(s);
    EXPECT_EQ(chart.subscriber.Rerequest(s), 1);
    EXPECT_EQ(chart.subscriber.GetIds(), Ids{id});
    // A reference too many or too few here would mean that the old one was not given back, or that
    // the entry was not found again.
    EXPECT_EQ(old->GetClientCount(), 1);  // found again: the same entry
    // Had the session or the seasonal kind been lost on the way, the slot would now hold a
    // different entry.
    EXPECT_EQ(router_.cache.Find("IBM", 5, 34200, 57600, true), old);
}

TEST_F(SeriesSubscriberTest, WindowsShareSeriesAndHearOfUpdatesOnce) {
    zebfake::Reset();
    router_.useFeed = true;
    zebfake::SetHistory("IBM", "IBM", {{1767571200, 1, 2, 0.5, 1.5, 10}});
    SubscribingWindow one;
    SubscribingWindow two;
    one.subscriber.Request("IBM", -1, 0, 0, 510, one.Register(), false);
    two.subscriber.Request("IBM", -1, 0, 0, 510, two.Register(), false);
    // Two windows asked, but both share one cache entry and therefore one handle at the feed.
    ASSERT_EQ(zebfake::BarSeriesHandles("IBM").size(), 1u);
    const uint32_t feed = zebfake::BarSeriesHandles("IBM")[0];
    zebfake::RunOnFeedThread([&] {
        zebfake::LoadHistory(feed);
        // Same time stamp as the bar from history, so the bar is changed in place and the count
        // stays at 1.
        zebfake::UpdateLastBar(feed, {1767571200, 1, 3, 0.5, 2, 20});
    });
    platform::ui::PumpPostedMessages();
    CDataSeries* s = one.subscriber.GetSeries(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(two.subscriber.GetSeries(0), s);
    // The load notice is handled by the subscriber and not counted, which leaves the last-bar
    // change as the one update.
    EXPECT_EQ(one.updates, 1);
    EXPECT_EQ(two.updates, 1);
    EXPECT_EQ(s->GetBarCount(), 1);
}

TEST_F(SeriesSubscriberTest, AddedArraysAreRequestedOncePerSeries) {
    SubscribingWindow chart;
    const int32_t id = chart.Register();
    chart.subscriber.Request("IBM", -1, 0, 0, 510, id, false);
    CDataSeries* s = chart.subscriber.GetPendingSeries(id);
    s->AddPriceArrays();
    // The price arrays take indexes 0 to 4, so the first added array lands at 5 and the next at 6.
    EXPECT_EQ(chart.subscriber.AddSeriesArray(s, "QROC"), 5);
    EXPECT_EQ(chart.subscriber.AddSeriesArray(s, "QZLM"), 6);
    // Looked at before the request goes out, because sending removes the record this pointer
    // refers to.
    const auto* added = chart.subscriber.FindAddedArrays(s);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->firstIndex, 5);
    chart.subscriber.RequestAddedArrays();
    // The two names travel in one request for the series, with the index of the first; the second
    // name belongs to the array right after it.
    ASSERT_EQ(router_.fieldRequests.size(), 1u);
    EXPECT_EQ(router_.fieldRequests[0].series, s);
    EXPECT_EQ(router_.fieldRequests[0].firstArrayIndex, 5);
    EXPECT_EQ(router_.fieldRequests[0].names, (std::vector<std::string>{"QROC", "QZLM"}));
    EXPECT_EQ(chart.subscriber.FindAddedArrays(s), nullptr);
    // The record was used up by the first call, so asking again sends nothing.
    chart.subscriber.RequestAddedArrays();
    EXPECT_EQ(router_.fieldRequests.size(), 1u);
}

TEST_F(SeriesSubscriberTest, ReleasedSeriesTakeTheirAddedArraysWithThem) {
    SubscribingWindow chart;
    const int32_t a = chart.Register();
    const int32_t b = chart.Register();
    chart.subscriber.Request("IBM", -1, 0, 0, 510, a, false);
    chart.subscriber.Request("IBM", -1, 0, 0, 510, b, false);
    CDataSeries* s = chart.subscriber.GetPendingSeries(a);
    s->AddPriceArrays();
    chart.subscriber.AddSeriesArray(s, "QROC");
    // Still held by the other slot: the record stays.
    chart.subscriber.Unsubscribe(a);
    EXPECT_NE(chart.subscriber.FindAddedArrays(s), nullptr);
    chart.subscriber.Unsubscribe(b);
    chart.registered.clear();
    // Frees the idle series. The checks after it make sure that the names left with the last slot
    // and that no request goes out for a series that no longer exists.
    router_.cache.PurgeUnused();
    EXPECT_EQ(chart.subscriber.FindAddedArrays(s), nullptr);
    chart.subscriber.RequestAddedArrays();
    EXPECT_TRUE(router_.fieldRequests.empty());
}

TEST_F(SeriesSubscriberTest, HeldRoutingGoesOutInOrderWhenTheHoldEnds) {
    SubscribingWindow chart;
    const int32_t a = chart.Register();
    const int32_t b = chart.Register();
    chart.subscriber.Request("IBM", -1, 0, 0, 510, a, false);
    CDataSeries* ibm = chart.subscriber.GetPendingSeries(a);
    ibm->AddPriceArrays();
    Load(ibm);
    chart.subscriber.Request("AAA", -1, 0, 0, 510, b, false);
    CDataSeries* aaa = chart.subscriber.GetPendingSeries(b);

    chart.subscriber.HoldRouting();
    // Holds nest, so two calls to ResumeRouting are needed before anything is sent.
    chart.subscriber.HoldRouting();
    chart.subscriber.Request("MSFT", -1, 0, 0, 510, a, false);
    chart.subscriber.Request("MSFT", 5, 0, 0, 468, a, false);  // the later answer counts
    chart.subscriber.Unsubscribe(b);                           // its release waits too
    chart.subscriber.AddSeriesArray(ibm, "QROC");
    chart.subscriber.RequestAddedArrays();
    // Only IBM and AAA are cached: neither MSFT request has reached the router yet.
    EXPECT_EQ(router_.cache.GetCount(), 2u);
    EXPECT_EQ(EntryOf(aaa)->GetClientCount(), 1);
    EXPECT_EQ(chart.subscriber.GetPendingSeries(a), nullptr);
    // A request that is still queued counts as pending, although the slot has no pending series to
    // show for it.
    EXPECT_TRUE(chart.subscriber.HasPendingRequests());
    EXPECT_TRUE(router_.fieldRequests.empty());

    chart.subscriber.ResumeRouting();  // still held once
    EXPECT_EQ(router_.cache.GetCount(), 2u);
    chart.subscriber.ResumeRouting();
    EXPECT_EQ(EntryOf(aaa)->GetClientCount(), 0);
    CDataSeries* msft = chart.subscriber.GetPendingSeries(a);
    ASSERT_NE(msft, nullptr);
    // Both queued requests went to slot a in turn, and the second replaced the first.
    EXPECT_EQ(msft->GetInterval(), 5);
    // The earlier request was really sent, as its entry exists, and was then released when the
    // later one took the slot.
    EXPECT_EQ(router_.cache.Find("MSFT", -1, 0, 0, false)->GetClientCount(), 0);
    EXPECT_EQ(chart.subscriber.GetSeries(a), ibm);
    ASSERT_EQ(router_.fieldRequests.size(), 1u);
    EXPECT_EQ(router_.fieldRequests[0].series, ibm);
    // Slot b was given up above, so only a is left for the destructor.
    chart.registered = {a};
}

// The squeeze request takes the cache's lock too: while held it waits for
// the hold's end, and goes only for a series a slot still holds.
TEST_F(SeriesSubscriberTest, SqueezeRequestsWaitForTheHold) {
    FakeServerServices server;
    SubscribingWindow chart;
    const int32_t a = chart.Register();
    const int32_t b = chart.Register();
    chart.subscriber.Request("IBM", -1, 0, 0, 510, a, false);
    chart.subscriber.Request("AAA", -1, 0, 0, 510, b, false);
    CDataSeries* ibm = chart.subscriber.GetPendingSeries(a);
    CDataSeries* aaa = chart.subscriber.GetPendingSeries(b);
    // A null series is turned away with 0, while a request that is sent at once reports 1.
    EXPECT_EQ(chart.subscriber.RequestSqueezeData(nullptr), 0);
    EXPECT_EQ(chart.subscriber.RequestSqueezeData(ibm), 1);
    ASSERT_EQ(server.squeezeRequests.size(), 1u);

    chart.subscriber.HoldRouting();
    // While routing is held the result is 0, since nothing has been sent yet.
    EXPECT_EQ(chart.subscriber.RequestSqueezeData(ibm), 0);
    EXPECT_EQ(chart.subscriber.RequestSqueezeData(ibm), 0);
    EXPECT_EQ(chart.subscriber.RequestSqueezeData(aaa), 0);
    chart.subscriber.Unsubscribe(b);
    EXPECT_EQ(server.squeezeRequests.size(), 1u);
    chart.subscriber.ResumeRouting();
    // The first ibm dates from before the hold. Of the three held calls one is left: the repeated
    // ibm is merged, and aaa is dropped because its only slot was given up.
    EXPECT_EQ(server.squeezeRequests, (std::vector<CDataSeries*>{ibm, ibm}));
    chart.registered = {a};
}

// The server's threads take the cache's lock before a series' lock; a window
// that asks for a series while it keeps one locked must not wait for the
// cache meanwhile.
TEST_F(SeriesSubscriberTest, ARequestUnderASeriesLockDoesNotWaitForTheCache) {
    SubscribingWindow chart;
    const int32_t id = chart.Register();
    chart.subscriber.Request("IBM", -1, 0, 0, 510, id, false);
    CDataSeries* ibm = chart.subscriber.GetPendingSeries(id);
    Load(ibm);

    // The window now has the series' lock, while the thread below takes the cache's lock and waits
    // for the series. If Request waited for the cache here, neither side could go on.
    ibm->Lock();
    chart.subscriber.HoldRouting();
    std::promise<void> cacheTaken;
    std::thread server([&] {
        std::lock_guard guard(router_.cache.GetLock());
        cacheTaken.set_value();
        ibm->Lock();  // waits for the window
        ibm->Unlock();
    });
    // Waits until the thread really owns the cache's lock; otherwise the request might slip in
    // before it and the test would prove nothing.
    cacheTaken.get_future().wait();
    const int32_t other = chart.Register();
    chart.subscriber.Request("MSFT", -1, 0, 0, 510, other, false);
    // Must come before ResumeRouting, which needs the cache: the thread lets go of the cache only
    // after it has had the series' lock.
    ibm->Unlock();
    chart.subscriber.ResumeRouting();
    server.join();
    EXPECT_NE(chart.subscriber.GetPendingSeries(other), nullptr);
}

TEST_F(SeriesSubscriberTest, PendingRequestsAreWaitsAndSeriesNotReady) {
    SubscribingWindow chart;
    const int32_t id = chart.Register();
    EXPECT_FALSE(chart.subscriber.HasPendingRequests());
    chart.subscriber.Request("IBM", -1, 0, 0, 510, id, false);
    CDataSeries* s = chart.subscriber.GetPendingSeries(id);
    EXPECT_TRUE(chart.subscriber.HasPendingRequests());
    s->AddPriceArrays();
    // Marks all five price arrays as filled, so that after the load nothing is left to wait for.
    for (int32_t i = 0; i < 5; ++i) s->SetArrayValid(i);
    Load(s);
    EXPECT_FALSE(chart.subscriber.HasPendingRequests());
    // An array the server is still to fill.
    chart.subscriber.AddSeriesArray(s, "QROC");
    // The slot is active, but array 5 has no data yet, and that alone counts as pending.
    EXPECT_TRUE(chart.subscriber.HasPendingRequests());
    s->SetArrayValid(5);
    EXPECT_FALSE(chart.subscriber.HasPendingRequests());

    chart.subscriber.UnsubscribeAll();
    chart.registered.clear();
    EXPECT_EQ(EntryOf(s)->GetClientCount(), 0);
    EXPECT_FALSE(chart.subscriber.HasPendingRequests());
    // UnsubscribeAll removes the slots themselves and not just their series, so the id is unknown
    // afterwards.
    EXPECT_EQ(chart.subscriber.FindSubscription(id), -1);
}

}  // namespace
