/*
 * Turns replies into the state of one quote. A header replaces the values and completes the quote;
 * tick items then change single fields, and a trade also moves the last price, net change, high
 * and low. Values are stored and marked through Set, so the changed set tells what the latest
 * header or run of ticks touched, even where a value stayed the same. The GetField methods read
 * that state back and, except for the symbol, give 0 until the quote is complete.
 */
#include "zeb/quotes/quote.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "zeb/connection/vendor_values.h"
#include "zeb/text/bounded_copy.h"
#include "zeb/time/time_value.h"

namespace zeb {
namespace {

// The extended header item of a kind-38 reply, at record offset 16 (record offsets below).
constexpr int kHeaderItem = 16;
// The one Fits test in ApplyHeader covers record bytes 16 to 351. The last field below, the date,
// ends at 320, so a field added beyond 352 would need a larger size here.
constexpr int kHeaderItemSize = 336;
constexpr int kHeaderStatus = 16;
constexpr int kHeaderOpen = 24;
constexpr int kHeaderHigh = 40;
constexpr int kHeaderLow = 56;
constexpr int kHeaderLast = 72;
constexpr int kHeaderBid = 96;
constexpr int kHeaderAsk = 112;
constexpr int kHeaderPreviousClose = 184;
constexpr int kHeaderTimeOfDay = 200;
constexpr int kHeaderBidSize = 212;
constexpr int kHeaderAskSize = 220;
constexpr int kHeaderVolume = 248;
constexpr int kHeaderTradeSize = 256;
constexpr int kHeaderName = 280;
constexpr int kHeaderNameSize = 32;
constexpr int kHeaderDate = 316;

// A 40-byte tick item, offsets within it.
constexpr int kTickType = 4;
constexpr int kTickTimeOfDay = 16;
// A double for prices, but a volume tick holds a whole number here, read with Word.
constexpr int kTickValue = 24;
constexpr int kTickSize = 32;

// The types ApplyTick acts on; any other value changes nothing.
enum TickType : std::int32_t {
    kTrade = 1,
    kBid = 2,
    kAsk = 3,
    kVolume = 7,
    kHigh = 9,
    kLow = 10,
    kOpen = 45,
};

constexpr std::int32_t kSecondsPerDay = 86400;

// A time of day the record really holds: the vendor marker (or anything outside a day, which
// would also overflow the sum with the date) means none.
bool IsTimeOfDay(std::int32_t seconds) {
    return seconds >= 0 && seconds < kSecondsPerDay;
}

// Sizes and volumes as an unsigned 32-bit count; a value outside that range is held at its
// edge instead of converted undefinedly, and no value reads as 0.
std::uint32_t ToDword(double value) {
    // Negated so that NaN gives 0 as well. Fractions are cut: 99.9 gives 99.
    if (!(value > 0) || value == ZEB_NO_VALUE) return 0;
    if (value >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

CZebQuote::CZebQuote(std::string symbol) : CZebClientOwner(std::move(symbol)) {
    // The array has no initialiser of its own; without this, a field not yet received would read
    // as garbage.
    m_values.fill(ZEB_NO_VALUE);
}

// Marks the field even when the value is the same as before. The field isn't checked: it must lie
// between 0 and ZEB_QF_PREV_CLOSE, the last slot.
void CZebQuote::Set(std::int32_t field, double value) {
    m_values[static_cast<std::size_t>(field)] = value;
    m_changed.set(static_cast<std::size_t>(field));
}

void CZebQuote::SetLast(double last) {
    Set(ZEB_QF_LAST_TRADE, last);
    Set(ZEB_QF_LAST, last);
    // Only marked, not stored: GetFieldDouble works the percentage out when it is read.
    m_changed.set(ZEB_QF_PERCENT_CHANGE);
    // The previous close must be stored before this runs. A last of 102 on a close of 100 gives a
    // net change of 2; if either is missing there is none.
    const double previousClose = Value(ZEB_QF_PREV_CLOSE);
    Set(ZEB_QF_NET_CHANGE,
        HasValue(last) && HasValue(previousClose) ? last - previousClose : ZEB_NO_VALUE);
}

// Completeness and the wanted mark are left alone, so the last values stay readable.
void CZebQuote::ForgetRequests() {
    m_headerRequestId.store(kNotRequested);
    m_tickRequestId.store(kNotRequested);
    m_monitorId.store(kNoMonitor);
}

CZebQuote::HeaderOutcome CZebQuote::ApplyHeader(const ReplyView& reply) {
    // Both rejections come before anything is touched, so values, marks and the pending request id
    // stay as they were.
    if (reply.Count() < 1 || !reply.Fits(kHeaderItem, kHeaderItemSize))
        return HeaderOutcome::kUnreadable;
    if (reply.Word(kHeaderStatus) != 0) return HeaderOutcome::kUnknownSecurity;
    const auto price = [&](int offset) { return FromVendorDouble(reply.Double(offset)); };
    const auto count = [&](int offset) { return FromVendorInt(reply.Word(offset)); };

    ClearChanged();
    m_name = std::string(reply.Text(kHeaderName, kHeaderNameSize));
    // Stored ahead of the last price, because SetLast derives the net change from it.
    Set(ZEB_QF_PREV_CLOSE, price(kHeaderPreviousClose));
    Set(ZEB_QF_OPEN, price(kHeaderOpen));
    Set(ZEB_QF_HIGH, price(kHeaderHigh));
    Set(ZEB_QF_LOW, price(kHeaderLow));
    SetLast(price(kHeaderLast));
    Set(ZEB_QF_TRADE_SIZE, count(kHeaderTradeSize));
    Set(ZEB_QF_VOLUME, count(kHeaderVolume));
    const std::int32_t dateBase = TimeValueOfDate(reply.Word(kHeaderDate));
    // Later trade ticks bring only a time of day and add it to this base, so a bad date keeps the
    // former one.
    if (dateBase != kBadTime) m_dateBase = dateBase;
    const std::int32_t timeOfDay = reply.Word(kHeaderTimeOfDay);
    // A time of day of 34200 adds 9 hours 30 minutes to the date; one outside the day leaves the
    // former trade time.
    if (IsTimeOfDay(timeOfDay)) m_tradeTime = m_dateBase + timeOfDay;
    Set(ZEB_QF_BID, price(kHeaderBid));
    Set(ZEB_QF_BID_SIZE, count(kHeaderBidSize));
    Set(ZEB_QF_ASK, price(kHeaderAsk));
    Set(ZEB_QF_ASK_SIZE, count(kHeaderAskSize));
    m_headerRequestId.store(kNotRequested);
    // Set after the values, since completeness is read without the lock: on the first header no
    // thread may see it true too early.
    m_complete.store(true);
    return HeaderOutcome::kApplied;
}

// Marks and trades add up over several calls; the caller starts a new run with ClearChanged.
void CZebQuote::ApplyTick(const ReplyView& reply, int offset) {
    const double price = FromVendorDouble(reply.Double(offset + kTickValue));
    const std::int32_t size = reply.Word(offset + kTickSize);
    // Without a size the stored one stands, unmarked, while the trade kept for the run gets
    // ZEB_NO_VALUE.
    const bool sized = size != kVendorNoInt;
    switch (reply.Word(offset + kTickType)) {
        case kTrade: {
            SetLast(price);
            const std::int32_t timeOfDay = reply.Word(offset + kTickTimeOfDay);
            if (IsTimeOfDay(timeOfDay)) m_tradeTime = m_dateBase + timeOfDay;
            if (sized) Set(ZEB_QF_TRADE_SIZE, size);
            if (HasValue(price)) {
                // A high or low with no value yet takes the first trade.
                const double high = Value(ZEB_QF_HIGH);
                // High and low are tested apart, since a first trade can set both. With a high of
                // 50 and a low of 48, a trade at 51 moves just the high.
                if (!HasValue(high) || price > high) Set(ZEB_QF_HIGH, price);
                const double low = Value(ZEB_QF_LOW);
                if (!HasValue(low) || price < low) Set(ZEB_QF_LOW, price);
            }
            // Kept after the high and low were updated, so they already count this trade. The
            // volume is still the one before it, until a volume tick follows.
            m_runTrades.push_back({price, sized ? static_cast<double>(size) : ZEB_NO_VALUE,
                                   m_tradeTime, Value(ZEB_QF_OPEN), Value(ZEB_QF_HIGH),
                                   Value(ZEB_QF_LOW), Value(ZEB_QF_VOLUME)});
            break;
        }
        case kBid:
            Set(ZEB_QF_BID, price);
            if (sized) Set(ZEB_QF_BID_SIZE, size);
            break;
        case kAsk:
            Set(ZEB_QF_ASK, price);
            if (sized) Set(ZEB_QF_ASK_SIZE, size);
            break;
        case kVolume:
            Set(ZEB_QF_VOLUME, FromVendorInt(reply.Word(offset + kTickValue)));
            // The service reports a trade's volume right behind it: that trade's day counts it.
            if (!m_runTrades.empty()) m_runTrades.back().volume = Value(ZEB_QF_VOLUME);
            break;
        case kHigh:
            // Taken as given, even when it is below the high that trades have reached; the low and
            // the open likewise replace what is stored.
            Set(ZEB_QF_HIGH, price);
            break;
        case kLow:
            Set(ZEB_QF_LOW, price);
            break;
        case kOpen:
            Set(ZEB_QF_OPEN, price);
            break;
        default:
            break;
    }
}

bool CZebQuote::FieldChanged(std::int32_t field) const {
    // The range is tested first because bitset::test throws for a position outside the set.
    return field >= 0 && field < ZEB_QF_COUNT && m_changed.test(static_cast<std::size_t>(field));
}

double CZebQuote::Value(std::int32_t field) const {
    // The slots of trade time and percent change are never written, so both read as no value here;
    // GetFieldDouble answers for them.
    if (field < 0 || field > ZEB_QF_PREV_CLOSE) return ZEB_NO_VALUE;
    return m_values[static_cast<std::size_t>(field)];
}

int CZebQuote::GetFieldDouble(std::int32_t field, double& out) const {
    // These refusals leave out untouched, whereas a field that merely lacks a value writes
    // ZEB_NO_VALUE to it before giving 0.
    if (!IsComplete() || field < 2 || field > ZEB_QF_PREV_CLOSE) return 0;
    if (field == ZEB_QF_TRADE_TIME) {
        out = m_tradeTime;
    } else if (field == ZEB_QF_PERCENT_CHANGE) {
        // A net change of 3 on a previous close of 150 gives 3 / 150 * 100 = 2 percent.
        const double change = Value(ZEB_QF_NET_CHANGE);
        const double previousClose = Value(ZEB_QF_PREV_CLOSE);
        // A previous close of 0 has no percent either, rather than an infinite one.
        out = HasValue(change) && HasValue(previousClose) && previousClose != 0
                  ? change / previousClose * 100
                  : ZEB_NO_VALUE;
    } else {
        out = Value(field);
    }
    return HasValue(out) ? 1 : 0;
}

int CZebQuote::GetFieldDword(std::int32_t field, std::uint32_t& out) const {
    if (!IsComplete()) return 0;
    switch (field) {
        case ZEB_QF_TRADE_SIZE:
        case ZEB_QF_VOLUME:
        case ZEB_QF_BID_SIZE:
        case ZEB_QF_ASK_SIZE:
            // Succeeds even when the field has no value: out is then 0, where GetFieldDouble would
            // give 0 as its result.
            out = ToDword(Value(field));
            return 1;
        case ZEB_QF_TRADE_TIME:
            out = static_cast<std::uint32_t>(m_tradeTime);
            return 1;
        default:
            return 0;
    }
}

int CZebQuote::GetFieldString(std::int32_t field, char* buffer, std::int32_t length) const {
    // The symbol is known from construction, so it is answered before the completeness test.
    if (field == ZEB_QF_SYMBOL) {
        CopyBounded(Symbol(), buffer, length);
        return 1;
    }
    if (!IsComplete()) return 0;
    if (field == ZEB_QF_NAME) {
        CopyBounded(m_name, buffer, length);
        return 1;
    }
    if (field == ZEB_QF_TRADE_TIME) {
        // A time value that can't be split falls back to a default TimeParts, so the call still
        // succeeds.
        const TimeParts parts = SplitTimeValue(m_tradeTime).value_or(TimeParts{});
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.hour, parts.minute, parts.second);
        CopyBounded(text, buffer, length);
        return 1;
    }
    if (field < ZEB_QF_TEXT1 || field > ZEB_QF_TEXT4) return 0;
    const auto& text = m_texts[static_cast<std::size_t>(field - ZEB_QF_TEXT1)];
    // A text may fill all six bytes without a terminating zero, so the view is bounded by
    // kTextSize. If find meets no zero it gives npos, and substr keeps all six.
    const std::string_view stored(text.data(), kTextSize);
    CopyBounded(stored.substr(0, stored.find('\0')), buffer, length);
    return 1;
}

}  // namespace zeb
