/*
 * Keeps one quote per symbol and serves its fields to the handles opened on it. CompleteQuote and
 * UpdateQuote play the feed: they store values and change flags under the quote's lock, then let
 * it go and call the clients. The ZEBQ functions look the quote up by handle, lock it and read a
 * field as a double, an integer or text. Values are stored as doubles by field number; the percent
 * change is computed when it is read.
 */
#include <cmath>
#include <cstdio>
#include <utility>

#include "zeb/fake/fake_state.h"

using zebfake::detail::FindQuote;
using zebfake::detail::GetState;
using zebfake::detail::Quote;

namespace {

struct QuoteClient {
    uint32_t handle;
    ZEBDataCallback callback;
    uint32_t user;
};

// Finds or creates the quote, so the symbol may first be named by a client, the feed or a query.
// It locks the state mutex itself and must be called without it.
std::shared_ptr<Quote> QuoteOf(const std::string& symbol) {
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    auto& quote = state.quotes[symbol];
    if (!quote) {
        quote = std::make_shared<Quote>();
        quote->symbol = symbol;
    }
    return quote;
}

std::vector<QuoteClient> ClientsOf(const Quote& quote) {
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    std::vector<QuoteClient> clients;
    for (const auto& [handle, client] : state.quoteHandles) {
        // Compares addresses, so just the handles that share this very quote are taken, in
        // ascending handle order.
        if (client.quote.get() == &quote) clients.push_back({handle, client.callback, client.user});
    }
    return clients;
}

// Quote clients are called outside the quote's lock.
void NotifyAll(const Quote& quote, int32_t reason) {
    // ClientsOf has released the state mutex by now, so a callback can use the handle functions
    // freely.
    for (const QuoteClient& client : ClientsOf(quote)) {
        if (client.callback) client.callback(client.handle, reason, client.user);
    }
}

// ZEB_NO_VALUE stands for a field that was not given. Callers hold the quote's lock.
double Stored(const Quote& quote, int32_t field) {
    const auto it = quote.data.values.find(field);
    return it == quote.data.values.end() ? ZEB_NO_VALUE : it->second;
}

// A missing time reads as 0, not as ZEB_NO_VALUE, so it formats as 00:00:00.
int32_t TradeTime(const Quote& quote) {
    const auto it = quote.data.values.find(ZEB_QF_TRADE_TIME);
    return it == quote.data.values.end() ? 0 : static_cast<int32_t>(it->second);
}

double PercentChange(const Quote& quote) {
    const double change = Stored(quote, ZEB_QF_NET_CHANGE);
    const double close = Stored(quote, ZEB_QF_PREV_CLOSE);
    // The marker is an ordinary double, so it has to be caught before the division or it would
    // turn into a plausible percentage. With a change of 1 and a close of 50 the result is 2.
    if (change == ZEB_NO_VALUE || close == ZEB_NO_VALUE) return ZEB_NO_VALUE;
    return change / close * 100;
}

// Last and last trade always hold the same value, and a change of either
// input of the percent change marks it too.
void SetValues(Quote& quote, const std::map<int32_t, double>& values) {
    for (const auto& [field, value] : values) {
        // The bitset has ZEB_QF_COUNT bits and set throws for a position beyond them, so other
        // field numbers are skipped.
        if (field < 0 || field >= ZEB_QF_COUNT) continue;
        quote.data.values[field] = value;
        quote.changed.set(field);
        if (field == ZEB_QF_LAST || field == ZEB_QF_LAST_TRADE) {
            // The map runs in ascending field order. If both fields are given with different
            // values, the higher-numbered one comes later and its value ends up in both.
            quote.data.values[ZEB_QF_LAST] = value;
            quote.data.values[ZEB_QF_LAST_TRADE] = value;
            quote.changed.set(ZEB_QF_LAST).set(ZEB_QF_LAST_TRADE);
        }
        if (field == ZEB_QF_NET_CHANGE || field == ZEB_QF_PREV_CLOSE) {
            quote.changed.set(ZEB_QF_PERCENT_CHANGE);
        }
    }
}

// Sizes and volumes may hold anything a test gives; out-of-range doubles are
// clamped instead of converted undefinedly.
uint32_t ToDword(double v) {
    // Written as a negated comparison so that NaN, for which every ordering test is false, also
    // gives 0.
    if (!(v > 0)) return 0;
    // The largest 32-bit value. Below it the cast drops the fraction: 123456.7 becomes 123456.
    if (v >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(v);
}

}  // namespace

namespace zebfake {

void CompleteQuote(const std::string& symbol, const QuoteData& data) {
    const auto quote = QuoteOf(symbol);
    {
        std::lock_guard guard(quote->lock);
        quote->data.name = data.name;
        // Texts are replaced as a whole, whereas SetValues writes over single fields and leaves
        // the other stored values in place.
        quote->data.texts = data.texts;
        // The flags describe the latest change alone, so they are cleared before the name and the
        // given values are marked.
        quote->changed.reset();
        quote->changed.set(ZEB_QF_NAME);
        SetValues(*quote, data.values);
        quote->complete = true;
    }
    // Runs after the block above has released the quote's lock, with complete already set, so a
    // callback can read the fields at once.
    NotifyAll(*quote, ZEB_REASON_COMPLETE);
}

// Leaves complete as it is: values that arrive before completion are stored and clients are
// called, but ZEBQGetFieldDouble still returns 0.
void UpdateQuote(const std::string& symbol, const std::map<int32_t, double>& values) {
    const auto quote = QuoteOf(symbol);
    {
        std::lock_guard guard(quote->lock);
        quote->changed.reset();
        SetValues(*quote, values);
    }
    NotifyAll(*quote, ZEB_REASON_UPDATED);
}

bool QuoteRequested(const std::string& symbol) {
    const auto quote = QuoteOf(symbol);
    std::lock_guard guard(quote->lock);
    return quote->requested;
}

int32_t QuoteHandleCount(const std::string& symbol) {
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    int32_t n = 0;
    for (const auto& [handle, client] : state.quoteHandles) {
        if (client.quote->symbol == symbol) ++n;
    }
    return n;
}

}  // namespace zebfake

extern "C" {

uint32_t ZEBQCreate(const char* symbol, ZEBDataCallback callback, uint32_t user) {
    if (!symbol) return 0;
    // Has to precede the guard, since QuoteOf takes the same mutex.
    auto quote = QuoteOf(symbol);
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    const uint32_t handle = zebfake::detail::NewHandle(state);
    state.quoteHandles.emplace(handle,
                               zebfake::detail::QuoteHandle{std::move(quote), callback, user});
    return handle;
}

// Returns 0 and notes the request while the quote is incomplete; otherwise calls this handle's
// callback alone and returns 1.
int32_t ZEBQInit(uint32_t handle) {
    ZEBDataCallback callback = nullptr;
    uint32_t user = 0;
    std::shared_ptr<Quote> quote;
    {
        auto& state = GetState();
        std::lock_guard guard(state.mutex);
        const auto it = state.quoteHandles.find(handle);
        if (it == state.quoteHandles.end()) return 0;
        // The shared reference keeps the quote alive if the handle is released once the mutex is
        // free.
        quote = it->second.quote;
        callback = it->second.callback;
        user = it->second.user;
    }
    {
        std::lock_guard guard(quote->lock);
        if (!quote->complete) {
            quote->requested = true;
            return 0;
        }
        // A client that starts on a complete quote has seen nothing yet, so all fields count as
        // changed. The flags belong to the quote, so its other handles see them too.
        quote->changed.set();
    }
    if (callback) callback(handle, ZEB_REASON_COMPLETE, user);
    return 1;
}

void ZEBQRelease(uint32_t handle) {
    auto& state = GetState();
    std::lock_guard guard(state.mutex);
    state.quoteHandles.erase(handle);
}

int32_t ZEBQIsComplete(uint32_t handle) {
    const auto quote = FindQuote(handle);
    if (!quote) return 0;
    std::lock_guard guard(quote->lock);
    return quote->complete;
}

// Refusals for a bad handle, an incomplete quote or a field out of range leave *value alone. A
// valid field without data writes ZEB_NO_VALUE and returns 0.
int32_t ZEBQGetFieldDouble(uint32_t handle, int32_t field, double* value) {
    const auto quote = FindQuote(handle);
    if (!quote || !value) return 0;
    std::lock_guard guard(quote->lock);
    if (!quote->complete || field < 2 || field > ZEB_QF_PREV_CLOSE) return 0;
    if (field == ZEB_QF_TRADE_TIME) {
        *value = TradeTime(*quote);
    } else if (field == ZEB_QF_PERCENT_CHANGE) {
        *value = PercentChange(*quote);
    } else {
        *value = Stored(*quote, field);
    }
    return *value != ZEB_NO_VALUE;
}

int32_t ZEBQGetFieldDWORD(uint32_t handle, int32_t field, uint32_t* value) {
    const auto quote = FindQuote(handle);
    if (!quote || !value) return 0;
    std::lock_guard guard(quote->lock);
    if (!quote->complete) return 0;
    // Just these fields can be read as integers; others return 0 and leave *value untouched.
    switch (field) {
        case ZEB_QF_TRADE_SIZE:
        case ZEB_QF_VOLUME:
        case ZEB_QF_BID_SIZE:
        case ZEB_QF_ASK_SIZE:
            *value = ToDword(Stored(*quote, field));
            return 1;
        case ZEB_QF_TRADE_TIME:
            *value = static_cast<uint32_t>(TradeTime(*quote));
            return 1;
        default:
            return 0;
    }
}

int32_t ZEBQGetFieldString(uint32_t handle, int32_t field, char* buffer, int32_t length) {
    const auto quote = FindQuote(handle);
    if (!quote) return 0;
    std::lock_guard guard(quote->lock);
    using zebfake::detail::CopyText;
    // The symbol is known from creation, so it is answered before the completeness test.
    if (field == ZEB_QF_SYMBOL) {
        CopyText(quote->symbol, buffer, length);
        return 1;
    }
    if (!quote->complete) return 0;
    if (field == ZEB_QF_NAME) {
        CopyText(quote->data.name, buffer, length);
        return 1;
    }
    if (field == ZEB_QF_TRADE_TIME) {
        // Keeps the time of day. 90123 % 86400 is 3723, which is 1 hour, 62 % 60 = 2 minutes and 3
        // seconds, giving 01:02:03.
        const int32_t seconds = TradeTime(*quote) % 86400;
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
        CopyText(text, buffer, length);
        return 1;
    }
    if (field < ZEB_QF_TEXT1 || field > ZEB_QF_TEXT4) return 0;
    const auto it = quote->data.texts.find(field);
    // A text that was not given is copied as an empty string, which fills the buffer with NULs,
    // and still returns 1.
    CopyText(it == quote->data.texts.end() ? std::string() : it->second, buffer, length);
    return 1;
}

int32_t ZEBQFieldChanged(uint32_t handle, int32_t field) {
    const auto quote = FindQuote(handle);
    // The range test comes first because test throws for a bit outside the set.
    if (!quote || field < 0 || field >= ZEB_QF_COUNT) return 0;
    std::lock_guard guard(quote->lock);
    return quote->changed.test(field);
}

void ZEBQLock(uint32_t handle) {
    zebfake::detail::HeldLocks<Quote>::Lock(handle, FindQuote(handle));
}

void ZEBQUnlock(uint32_t handle) {
    // Works from this thread's own list of held locks, so it still unlocks after ZEBQRelease has
    // removed the handle.
    zebfake::detail::HeldLocks<Quote>::Unlock(handle);
}

}  // extern "C"
