#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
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

struct State {
    std::mutex mutex;
    uint32_t nextHandle = 1;
    uint32_t services = 7;
    bool connected = true;
    ZEBStatusCallback statusCallback = nullptr;
    uint32_t statusUser = 0;
    std::map<uint32_t, std::shared_ptr<BarSeries>> bars;
    std::map<std::string, History> histories;
    std::map<std::string, std::shared_ptr<Quote>> quotes;
    std::map<uint32_t, QuoteHandle> quoteHandles;
};

State& GetState();
// Under the state mutex.
uint32_t NewHandle(State& state);
std::shared_ptr<BarSeries> FindBarSeries(uint32_t handle);
std::shared_ptr<Quote> FindQuote(uint32_t handle);
// Bounded copy like strncpy: not terminated when the text fills the buffer.
void CopyText(const std::string& text, char* buffer, int32_t length);

}  // namespace zebfake::detail
