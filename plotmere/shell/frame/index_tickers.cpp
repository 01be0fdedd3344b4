/*
 * Runs a fixed set of index quotes for the status bar. ReadSymbols must come before Start, which
 * opens one quote per symbol. From then on the feed's thread only posts a quote handle to the
 * window; the window's side maps it back with TickerOf and fetches the text and icon with
 * ReadValue.
 */
#include "plotmere/shell/frame/index_tickers.h"

#include <cstdio>

#include "platform/ui/message_queue.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/feed/quote.h"
#include "plotmere/shell/resources/shell_icons.h"

namespace {

constexpr const char* kTickerSection = "DEFAULTS";

// On the feed's thread: only a changed last price is worth a repaint.
void TickerCallback(uint32_t handle, int32_t, uint32_t window) {
    if (feed::QuoteFields(handle).Changed(feed::kFieldLastTrade)) {
        platform::ui::PostMessage(window, kWmIndexTicker, 0,
                                  static_cast<platform::ui::LPARAM>(handle));
    }
}

std::optional<double> Field(uint32_t handle, int32_t field) {
    double value = 0;
    if (!feed::QuoteFields(handle).Read(field, value)) return std::nullopt;
    return value;
}

}  // namespace

std::string FormatTickerValue(double last, std::optional<double> change) {
    char text[64];
    if (change) {
        // The plus flag always writes the sign: 101.5 with a change of -0.25 gives "$101.50
        // (-0.25)", and with 0.25 "(+0.25)".
        std::snprintf(text, sizeof text, "$%0.02f (%+.02f)", last, *change);
    } else {
        std::snprintf(text, sizeof text, "$%0.02f", last);
    }
    return text;
}

int32_t TickerIconId(std::optional<double> change) {
    if (!change || *change == 0) return 0;
    return *change > 0 ? kIconPriceUp : kIconPriceDown;
}

CIndexTickers::~CIndexTickers() {
    ReleaseAll();
}

void CIndexTickers::ReadSymbols(const platform::ProfileStore& profile) {
    for (int32_t i = 0; i < kTickerCount; ++i) {
        m_symbols[i] =
            profile.GetString(kTickerSection, kTickerKeys[i]).value_or(kDefaultTickers[i]);
    }
}

void CIndexTickers::Start(platform::ui::WindowHandle window) {
    m_window = window;
    for (int32_t i = 0; i < kTickerCount; ++i) StartQuote(i);
}

void CIndexTickers::StartQuote(int32_t ticker) {
    feed::Quote& quote = m_quotes[static_cast<size_t>(ticker)];
    quote = feed::Quote::Create(m_symbols[ticker], TickerCallback, m_window);
    quote.Init();
}

void CIndexTickers::Replace(int32_t ticker, const std::string& symbol,
                            platform::ProfileStore& profile) {
    m_symbols[ticker] = symbol;
    profile.SetString(kTickerSection, kTickerKeys[ticker], symbol);
    profile.Save();
    // The old quote goes before its successor is made, and messages it already posted no longer
    // match a ticker in TickerOf.
    m_quotes[static_cast<size_t>(ticker)].Reset();
    // Without a window there is nowhere to post, so only the symbol changes and a later Start
    // opens the quote.
    if (m_window != platform::ui::kNoWindow) StartQuote(ticker);
}

void CIndexTickers::ReleaseAll() {
    for (feed::Quote& quote : m_quotes) quote.Reset();
    m_window = platform::ui::kNoWindow;
}

int32_t CIndexTickers::TickerOf(uint32_t handle) const {
    // Zero stands for no quote, as in ReadValue; unchecked, it could match a ticker that has none.
    if (handle == 0) return -1;
    for (int32_t i = 0; i < kTickerCount; ++i) {
        if (m_quotes[static_cast<size_t>(i)].Id() == handle) return i;
    }
    return -1;
}

std::optional<CIndexTickers::Value> CIndexTickers::ReadValue(int32_t ticker) const {
    const uint32_t handle = Handle(ticker);
    if (handle == 0) return std::nullopt;
    std::optional<double> last;
    std::optional<double> change;
    {
        // One lock spans both reads so that the price and the change belong to the same update;
        // the formatting waits until it is released.
        const feed::QuoteLock lock(handle);
        last = Field(handle, feed::kFieldLastTrade);
        change = Field(handle, feed::kFieldNetChange);
    }
    if (!last) return std::nullopt;
    return Value{FormatTickerValue(*last, change), TickerIconId(change)};
}
