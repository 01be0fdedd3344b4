#pragma once

#include <cstdint>
#include <string>

// What the model asks of the data feed for the handles it holds: a series
// keeps its feed bar series and quote, reads bars and quote fields through
// them, locks and releases them. The model links without the feed, so the
// feed layer (plotmere/feed) implements this and installs itself before it
// hands the model a handle; until then the model sees no feed: nothing reads,
// locks do nothing and nothing is released.
class IFeedPort {
public:
    virtual ~IFeedPort() = default;

    virtual int32_t BarCount(uint32_t bars) = 0;
    // False for a bar the series doesn't hold.
    virtual bool BarTime(uint32_t bars, int32_t bar, int32_t& time) = 0;
    virtual bool BarValue(uint32_t bars, int32_t bar, int32_t column, double& value) = 0;
    // Empty until the feed knows the title.
    virtual std::string BarTitle(uint32_t bars) = 0;
    virtual void LockBars(uint32_t bars) = 0;
    virtual void UnlockBars(uint32_t bars) = 0;
    virtual void ReleaseBars(uint32_t bars) = 0;

    virtual bool QuoteDouble(uint32_t quote, int32_t field, double& value) = 0;
    virtual bool QuoteDword(uint32_t quote, int32_t field, uint32_t& value) = 0;
    virtual bool QuoteFieldChanged(uint32_t quote, int32_t field) = 0;
    virtual void LockQuote(uint32_t quote) = 0;
    virtual void UnlockQuote(uint32_t quote) = 0;
    virtual void ReleaseQuote(uint32_t quote) = 0;
};

// The installed port, or one that sees no feed. Never null.
IFeedPort& GetFeedPort();
// Installs a port that lives for the rest of the run; null restores the one
// that sees no feed.
void SetFeedPort(IFeedPort* port);

// Holds a feed bar series' or quote's lock for a scope; a zero handle takes
// none.
class CFeedBarsLock {
public:
    explicit CFeedBarsLock(uint32_t bars) : bars_(bars) {
        if (bars_) GetFeedPort().LockBars(bars_);
    }
    ~CFeedBarsLock() {
        if (bars_) GetFeedPort().UnlockBars(bars_);
    }
    CFeedBarsLock(const CFeedBarsLock&) = delete;
    CFeedBarsLock& operator=(const CFeedBarsLock&) = delete;

private:
    uint32_t bars_;
};

class CFeedQuoteLock {
public:
    explicit CFeedQuoteLock(uint32_t quote) : quote_(quote) {
        if (quote_) GetFeedPort().LockQuote(quote_);
    }
    ~CFeedQuoteLock() {
        if (quote_) GetFeedPort().UnlockQuote(quote_);
    }
    CFeedQuoteLock(const CFeedQuoteLock&) = delete;
    CFeedQuoteLock& operator=(const CFeedQuoteLock&) = delete;

private:
    uint32_t quote_;
};
