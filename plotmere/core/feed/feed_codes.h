#pragma once

#include <cfloat>
#include <cstdint>

// The data feed's numbers as the model and the windows name them: callback
// reasons, quote fields, bar-series columns and the services mask. They are
// the adapter's own values (files and the adapter carry them), which the feed
// layer checks against its C interface when it compiles.
namespace feed {

// Every double the feed has no value for reads as this, the smallest normal
// double.
inline constexpr double kNoValue = DBL_MIN;

// Data callback reasons. Quotes: complete, fields updated; level-2 books:
// updated. Bar series: title known, history loaded, last bar updated, bars
// appended, no history (the series stays without bars).
enum Reason : int32_t {
    kReasonComplete = 2,
    kReasonUpdated = 3,
    kReasonTitle = 2,
    kReasonHistory = 3,
    kReasonLastBar = 4,
    kReasonBarsAppended = 5,
    kReasonNoHistory = 6,
};

// Connection status the status callback hears.
enum Status : int32_t {
    kStatusConnected = 1,
    kStatusClosed = 2,
    kStatusIdentifyFailed = 3,
    kStatusNoConnection = 4,
};

// Bits of the services mask.
enum Service : uint32_t {
    kServiceQuotes = 0x1,
    kServiceBars = 0x2,
    kServiceHistoryBars = 0x4,
    kServiceTradeWindow = 0x8000,
};

// Quote field ids.
enum QuoteField : int32_t {
    kFieldSymbol = 0,
    kFieldName = 1,
    kFieldOpen = 7,
    kFieldHigh = 8,
    kFieldLow = 9,
    kFieldLast = 10,
    kFieldLastTrade = 11,
    kFieldTradeSize = 12,
    kFieldVolume = 13,
    kFieldTradeTime = 14,
    kFieldNetChange = 15,
    kFieldPercentChange = 16,
    kFieldBid = 17,
    kFieldBidSize = 18,
    kFieldAsk = 19,
    kFieldAskSize = 20,
    kFieldPrevClose = 21,
    kFieldText1 = 22,
    kFieldText2 = 23,
    kFieldText3 = 24,
    kFieldText4 = 25,
    kFieldCount = 29,
};

// Columns of a bar series.
enum BarColumn : int32_t {
    kBarOpen = 0,
    kBarHigh = 1,
    kBarLow = 2,
    kBarClose = 3,
    kBarVolume = 4,
};

// The data callback of quotes, level-2 books and bar series: (handle, reason,
// user value given at creation).
using DataCallback = void (*)(uint32_t handle, int32_t reason, uint32_t user);

}  // namespace feed
