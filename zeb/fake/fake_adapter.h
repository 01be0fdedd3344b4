#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "zeb/zeb.h"

// Test control of the in-memory data-feed adapter. Tests build bar series
// and quotes here and read them back through the ZEB functions, exactly as
// the program does. Callbacks fire on the calling thread, or on a separate
// feed thread inside RunOnFeedThread.
namespace zebfake {

struct Bar {
    int32_t time = 0;
    double open = ZEB_NO_VALUE;
    double high = ZEB_NO_VALUE;
    double low = ZEB_NO_VALUE;
    double close = ZEB_NO_VALUE;
    double volume = ZEB_NO_VALUE;
};

struct QuoteData {
    std::string name;
    // Field id -> value; fields 10 and 11 are kept equal, 16 is derived.
    std::map<int32_t, double> values;
    // Texts of field ids 22 to 25.
    std::map<int32_t, std::string> texts;
};

// Drops every object and callback; services 7, connected, ZEBConnect
// succeeding, no application identity wanted, no call observer.
void Reset();
void SetServices(uint32_t mask);
// While not connected ZEBBSCreate returns 0.
void SetConnected(bool connected);
// ZEBConnect fails: it calls the status callback with `status` (3 or 4) and
// returns 0. 0 lets it connect again.
void SetConnectFailure(int32_t status);

// What ZEBNeedsAppInfo answers, and what ZEBSetAppInfo was given.
struct AppInfo {
    bool set = false;
    std::string name;
    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = 0;
    int32_t other = 0;
};
void SetNeedsAppInfo(bool needs);
AppInfo GetAppInfo();

// Hears the name of each adapter-level call as it is made: "ZEBGetServices",
// "ZEBNeedsAppInfo", "ZEBSetAppInfo", "ZEBSetStatusCallback", "ZEBConnect",
// "ZEBDisconnect". Empty stops it.
void SetCallObserver(std::function<void(const std::string& call)> observer);

// Runs fn on a thread of its own and waits for it, so callbacks fired inside
// come from another thread than the test's.
void RunOnFeedThread(const std::function<void()>& fn);

// Bar series. The history is what a series created by ZEBBSCreate for the
// symbol receives from LoadHistory.
void SetHistory(const std::string& symbol, const std::string& title, std::vector<Bar> bars);
// A loaded series without a client callback, as if created and filled.
uint32_t CreateBarSeries(const std::string& symbol, const std::string& title,
                         std::vector<Bar> bars);
// Handles of the series on that symbol, oldest first.
std::vector<uint32_t> BarSeriesHandles(const std::string& symbol);
// Fills the series from its symbol's history and takes its title: reason 3.
void LoadHistory(uint32_t handle);
void SetTitle(uint32_t handle, const std::string& title);        // reason 2
void UpdateLastBar(uint32_t handle, const Bar& bar);             // reason 4
void AppendBars(uint32_t handle, const std::vector<Bar>& bars);  // reason 5
// The service has no history for the series (an unknown symbol, a refusal): reason 6, outside
// the series' lock.
void RefuseHistory(uint32_t handle);

// Quotes, shared by every handle on the same symbol text.
// Sets the quote's data, makes it complete and calls every handle with
// reason 2; the given fields read as changed.
void CompleteQuote(const std::string& symbol, const QuoteData& data);
// Changes fields of a complete quote and calls every handle with reason 3;
// only these fields (and the derived ones) read as changed.
void UpdateQuote(const std::string& symbol, const std::map<int32_t, double>& values);
// Whether a ZEBQInit asked for the quote before it was complete.
bool QuoteRequested(const std::string& symbol);
int32_t QuoteHandleCount(const std::string& symbol);

// Level-2 books, shared by every handle on the same symbol text. An entry is
// known by its id from one change to the next: its flags read 0x10 when its
// price changed and 0x20 when its size changed (both for a new entry). The
// adapter keeps bids highest first and asks lowest first, zero prices after
// all others, whatever order a test gives.
struct BookEntry {
    uint32_t id = 0;
    std::string source;  // the first 8 characters are kept
    double price = 0;
    int32_t size = 0;
};
// Sets both sides, makes the book complete and calls every handle with
// reason 2.
void CompleteBook(const std::string& symbol, const std::vector<BookEntry>& bids,
                  const std::vector<BookEntry>& asks);
// Replaces both sides of the book and calls every handle with reason 3.
void UpdateBook(const std::string& symbol, const std::vector<BookEntry>& bids,
                const std::vector<BookEntry>& asks);
// Whether a ZEBL2Init asked for the book before it was complete.
bool BookRequested(const std::string& symbol);
int32_t BookHandleCount(const std::string& symbol);

// Option chains: handles without options, as the real adapter serves them.
int32_t ChainHandleCount();

}  // namespace zebfake
