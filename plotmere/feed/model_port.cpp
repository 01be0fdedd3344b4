/*
 * Connects the model to the feed: a port object behind IFeedPort forwards each call to the zeb
 * adapter's C functions, turning their int results into bool and their title buffer into a string.
 * The static_asserts compare the model's constants with the adapter's at build time, which is what
 * lets the port pass field and column numbers on without translating them. InstallModelPort
 * registers the port through SetFeedPort.
 */
#include "plotmere/feed/model_port.h"

#include <cstring>
#include <string>

#include "plotmere/core/feed/feed_codes.h"
#include "plotmere/core/feed/feed_port.h"
#include "zeb/zeb.h"

// The model names the feed's numbers without seeing its interface; they must
// stay the adapter's.
namespace {

// Both sides are widened to int64_t, so constants of different integer types compare by value: a
// signed -1 and an unsigned 0xFFFFFFFF differ here, where a plain 32-bit comparison would call
// them equal.
constexpr bool Same(int64_t ours, int64_t adapters) {
    return ours == adapters;
}

}  // namespace

// Compared directly, not through Same, whose int64_t parameters would convert both values first.
static_assert(feed::kNoValue == ZEB_NO_VALUE);
static_assert(Same(feed::kReasonComplete, ZEB_REASON_COMPLETE) &&
              Same(feed::kReasonUpdated, ZEB_REASON_UPDATED) &&
              Same(feed::kReasonTitle, ZEB_REASON_TITLE) &&
              Same(feed::kReasonHistory, ZEB_REASON_HISTORY) &&
              Same(feed::kReasonLastBar, ZEB_REASON_LAST_BAR) &&
              Same(feed::kReasonBarsAppended, ZEB_REASON_BARS_APPENDED) &&
              Same(feed::kReasonNoHistory, ZEB_REASON_NO_HISTORY));
static_assert(Same(feed::kStatusConnected, ZEB_STATUS_CONNECTED) &&
              Same(feed::kStatusClosed, ZEB_STATUS_CLOSED) &&
              Same(feed::kStatusIdentifyFailed, ZEB_STATUS_IDENTIFY_FAILED) &&
              Same(feed::kStatusNoConnection, ZEB_STATUS_NO_CONNECTION));
static_assert(Same(feed::kServiceQuotes, ZEB_SERVICE_QUOTES) &&
              Same(feed::kServiceBars, ZEB_SERVICE_BARS) &&
              Same(feed::kServiceHistoryBars, ZEB_SERVICE_HISTORY_BARS) &&
              Same(feed::kServiceTradeWindow, ZEB_SERVICE_TRADE_WINDOW));
// The port hands field numbers straight to the adapter's quote calls, so a number that drifted
// would quietly read another field at run time. The count is compared as well as the single
// fields.
static_assert(Same(feed::kFieldSymbol, ZEB_QF_SYMBOL) && Same(feed::kFieldName, ZEB_QF_NAME) &&
              Same(feed::kFieldOpen, ZEB_QF_OPEN) && Same(feed::kFieldHigh, ZEB_QF_HIGH) &&
              Same(feed::kFieldLow, ZEB_QF_LOW) && Same(feed::kFieldLast, ZEB_QF_LAST) &&
              Same(feed::kFieldLastTrade, ZEB_QF_LAST_TRADE) &&
              Same(feed::kFieldTradeSize, ZEB_QF_TRADE_SIZE) &&
              Same(feed::kFieldVolume, ZEB_QF_VOLUME) &&
              Same(feed::kFieldTradeTime, ZEB_QF_TRADE_TIME) &&
              Same(feed::kFieldNetChange, ZEB_QF_NET_CHANGE) &&
              Same(feed::kFieldPercentChange, ZEB_QF_PERCENT_CHANGE) &&
              Same(feed::kFieldBid, ZEB_QF_BID) && Same(feed::kFieldBidSize, ZEB_QF_BID_SIZE) &&
              Same(feed::kFieldAsk, ZEB_QF_ASK) && Same(feed::kFieldAskSize, ZEB_QF_ASK_SIZE) &&
              Same(feed::kFieldPrevClose, ZEB_QF_PREV_CLOSE) &&
              Same(feed::kFieldText1, ZEB_QF_TEXT1) && Same(feed::kFieldText2, ZEB_QF_TEXT2) &&
              Same(feed::kFieldText3, ZEB_QF_TEXT3) && Same(feed::kFieldText4, ZEB_QF_TEXT4) &&
              Same(feed::kFieldCount, ZEB_QF_COUNT));
// BarValue passes its column on unchanged, so these must match for a close not to be read as
// another column.
static_assert(Same(feed::kBarOpen, ZEB_BS_OPEN) && Same(feed::kBarHigh, ZEB_BS_HIGH) &&
              Same(feed::kBarLow, ZEB_BS_LOW) && Same(feed::kBarClose, ZEB_BS_CLOSE) &&
              Same(feed::kBarVolume, ZEB_BS_VOLUME));

namespace feed {

namespace {

constexpr int32_t kTitleLength = 256;

class CZebModelPort final : public IFeedPort {
public:
    int32_t BarCount(uint32_t bars) override { return ZEBBSGetBarCount(bars); }
    bool BarTime(uint32_t bars, int32_t bar, int32_t& time) override {
        return ZEBBSGetTime(bars, bar, &time) != 0;
    }
    bool BarValue(uint32_t bars, int32_t bar, int32_t column, double& value) override {
        return ZEBBSGetRecord(bars, bar, column, &value) != 0;
    }
    std::string BarTitle(uint32_t bars) override {
        // The adapter fills the whole buffer without a terminator when the
        // title is that long.
        char title[kTitleLength] = {};
        // The buffer starts zeroed, so a call that writes nothing yields an empty title.
        ZEBBSGetTitle(bars, title, kTitleLength);
        // The bound keeps the scan inside the array: a title that fills the buffer comes back as
        // its 256 bytes, where building the string from the bare pointer would read on past the
        // end.
        return std::string(title, strnlen(title, kTitleLength));
    }
    // The port keeps no lock count of its own; whoever locks must unlock the same handle.
    void LockBars(uint32_t bars) override { ZEBBSLock(bars); }
    void UnlockBars(uint32_t bars) override { ZEBBSUnlock(bars); }
    void ReleaseBars(uint32_t bars) override { ZEBBSRelease(bars); }

    bool QuoteDouble(uint32_t quote, int32_t field, double& value) override {
        return ZEBQGetFieldDouble(quote, field, &value) != 0;
    }
    bool QuoteDword(uint32_t quote, int32_t field, uint32_t& value) override {
        return ZEBQGetFieldDWORD(quote, field, &value) != 0;
    }
    bool QuoteFieldChanged(uint32_t quote, int32_t field) override {
        return ZEBQFieldChanged(quote, field) != 0;
    }
    void LockQuote(uint32_t quote) override { ZEBQLock(quote); }
    void UnlockQuote(uint32_t quote) override { ZEBQUnlock(quote); }
    void ReleaseQuote(uint32_t quote) override { ZEBQRelease(quote); }
};

}  // namespace

// A local static is built by one thread while others wait, so each call hands SetFeedPort the same
// pointer.
void InstallModelPort() {
    // Never destroyed: the model may release handles while the program exits.
    static CZebModelPort* const port = new CZebModelPort();
    SetFeedPort(port);
}

}  // namespace feed
