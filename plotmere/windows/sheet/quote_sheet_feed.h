#pragma once

#include <cstdint>

#include "plotmere/feed/quote.h"

class CDataSeries;
class CQuoteItem;

// How the sheet's rows reach the data feed and the series router: the sheet
// model calls it as a row takes or gives up a symbol, so the model itself
// needs neither (its tests hand it a stand-in).
class IQuoteSheetFeed {
public:
    virtual ~IQuoteSheetFeed() = default;

    // Under the sheet lock: the quote handle and daily series of the row's
    // symbol (none for an empty symbol) into the row. The handle, 0 when none.
    virtual uint32_t SubscribeRow(CQuoteItem& item) = 0;
    // After the sheet lock is left: asks for the quote of a handle that
    // SubscribeRow gave (its callback may come at once).
    virtual void RequestQuote(uint32_t quote) = 0;
    // After the sheet lock is left: gives back a row's former quote and
    // series (either may be none).
    virtual void ReleaseRow(feed::Quote quote, CDataSeries* series) = 0;
};
