#pragma once

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "zeb/fake/fake_adapter.h"

// The fake adapter's shared state: one mutex guards the tables, each object
// has a recursive lock of its own (clients may lock it again from inside a
// callback, as the adapter's critical sections allow).
namespace zebfake::detail {

struct BarSeries {
    std::recursive_mutex lock;
    std::string symbol;
    std::string title;
    std::vector<Bar> bars;
    ZEBDataCallback callback = nullptr;
    uint32_t user = 0;
};

struct History {
    std::string title;
    std::vector<Bar> bars;
};

struct Quote {
    std::recursive_mutex lock;
    std::string symbol;
    QuoteData data;
    bool complete = false;
    bool requested = false;
    std::bitset<ZEB_QF_COUNT> changed;
};

struct QuoteHandle {
    std::shared_ptr<Quote> quote;
    ZEBDataCallback callback = nullptr;
    uint32_t user = 0;
};

struct Book {
    std::recursive_mutex lock;
    std::string symbol;
    std::vector<L2_DATA> bids;
    std::vector<L2_DATA> asks;
    bool complete = false;
    bool requested = false;
};

struct BookHandle {
    std::shared_ptr<Book> book;
    ZEBDataCallback callback = nullptr;
    uint32_t user = 0;
};

struct State {
    std::mutex mutex;
    uint32_t nextHandle = 1;
    uint32_t services = 7;
    bool connected = true;
    ZEBStatusCallback statusCallback = nullptr;
    uint32_t statusUser = 0;
    int32_t connectFailure = 0;
    bool needsAppInfo = false;
    AppInfo appInfo;
    std::function<void(const std::string&)> callObserver;
    std::map<uint32_t, std::shared_ptr<BarSeries>> bars;
    std::map<std::string, History> histories;
    std::map<std::string, std::shared_ptr<Quote>> quotes;
    std::map<uint32_t, QuoteHandle> quoteHandles;
    std::map<std::string, std::shared_ptr<Book>> books;
    std::map<uint32_t, BookHandle> bookHandles;
    std::set<uint32_t> chainHandles;
};

State& GetState();

// The objects this thread holds locked through a handle, innermost last.
// Unlocking goes to the object that was locked, not to the table: a client
// that releases its handle inside its own Lock/Unlock pair must still let go
// of the lock, or a feed update waiting on it would wait for ever.
template <class Object>
class HeldLocks {
public:
    static void Lock(uint32_t handle, std::shared_ptr<Object> object) {
        if (!object) return;
        object->lock.lock();
        Held().emplace_back(handle, std::move(object));
    }
    // Unlocking what this thread does not hold is ignored.
    static void Unlock(uint32_t handle) {
        auto& held = Held();
        const auto it = std::find_if(held.rbegin(), held.rend(),
                                     [handle](const auto& entry) { return entry.first == handle; });
        if (it == held.rend()) return;
        it->second->lock.unlock();
        held.erase(std::next(it).base());
    }

private:
    static std::vector<std::pair<uint32_t, std::shared_ptr<Object>>>& Held() {
        thread_local std::vector<std::pair<uint32_t, std::shared_ptr<Object>>> held;
        return held;
    }
};
// Tells the observer of adapter-level calls, outside the state mutex.
void ObserveCall(const std::string& call);
// Under the state mutex.
uint32_t NewHandle(State& state);
std::shared_ptr<BarSeries> FindBarSeries(uint32_t handle);
std::shared_ptr<Quote> FindQuote(uint32_t handle);
std::shared_ptr<Book> FindBook(uint32_t handle);
// Bounded copy like strncpy: not terminated when the text fills the buffer.
void CopyText(const std::string& text, char* buffer, int32_t length);

}  // namespace zebfake::detail
