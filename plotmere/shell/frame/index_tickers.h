#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/profile_store.h"
#include "platform/ui/window_handle.h"
#include "plotmere/feed/quote.h"
#include "plotmere/shell/frame/status_layout.h"

// The profile keys of the five tickers, in section "DEFAULTS".
inline constexpr std::array<const char*, kTickerCount> kTickerKeys = {
    "TICKER1", "TICKER2", "TICKER3", "TICKER4", "TICKER5"};
// The symbols a first run shows: the stand-in market's composite,
// technology, small-cap and volatility indexes and its best-known stock.
inline constexpr std::array<const char*, kTickerCount> kDefaultTickers = {"$PMX", "$PMT", "$PMS",
                                                                          "$PMV", "PLMT"};

// A ticker's value text: "$%0.02f (%+.02f)" with the last price and the net
// change; the last price alone when the change is unknown.
std::string FormatTickerValue(double last, std::optional<double> change);
// The icon of a change: the up arrow above 0, the down arrow below 0, none
// (0) at 0 or unknown.
int32_t TickerIconId(std::optional<double> change);

// The five tickers' symbols and their data-feed quotes. A quote's callback
// runs on the feed's thread and only posts 0x8010 (lParam the quote handle)
// to the window given to Start when the last price changed.
class CIndexTickers {
public:
    CIndexTickers() = default;
    ~CIndexTickers();
    CIndexTickers(const CIndexTickers&) = delete;
    CIndexTickers& operator=(const CIndexTickers&) = delete;

    // Reads the symbols from the profile (the defaults for keys not there).
    void ReadSymbols(const platform::ProfileStore& profile);
    // A quote for each ticker, initialised; the updates go to `window`. A
    // symbol the feed gives no quote for shows no value.
    void Start(platform::ui::WindowHandle window);
    // The ticker gets a new symbol: written to the profile, its old quote
    // released and a new one started (when the tickers run).
    void Replace(int32_t ticker, const std::string& symbol, platform::ProfileStore& profile);
    // Every quote goes; the symbols stay.
    void ReleaseAll();

    const std::array<std::string, kTickerCount>& Symbols() const { return m_symbols; }
    uint32_t Handle(int32_t ticker) const { return m_quotes[static_cast<size_t>(ticker)].Id(); }
    // The ticker whose quote has the handle; -1 for none.
    int32_t TickerOf(uint32_t handle) const;

    struct Value {
        std::string text;
        int32_t iconId = 0;
    };
    // The ticker's value now, read under the quote's lock; nothing while the
    // quote has no last price.
    std::optional<Value> ReadValue(int32_t ticker) const;

private:
    void StartQuote(int32_t ticker);

    std::array<std::string, kTickerCount> m_symbols;
    std::array<feed::Quote, kTickerCount> m_quotes;
    platform::ui::WindowHandle m_window = platform::ui::kNoWindow;
};
