#include "plotmere/shell/frame/index_tickers.h"

#include <cstdio>

#include "platform/ui/message_queue.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/shell/resources/shell_icons.h"
#include "zeb/zeb.h"

namespace {

constexpr const char* kSection = "DEFAULTS";

// On the feed's thread: only a changed last price is worth a repaint.
void TickerCallback(uint32_t handle, int32_t, uint32_t window) {
    if (ZEBQFieldChanged(handle, ZEB_QF_LAST_TRADE) != 0) {
        platform::ui::PostMessage(window, kWmIndexTicker, 0,
                                  static_cast<platform::ui::LPARAM>(handle));
    }
}

std::optional<double> Field(uint32_t handle, int32_t field) {
    double value = 0;
    if (ZEBQGetFieldDouble(handle, field, &value) == 0) return std::nullopt;
    return value;
}

}  // namespace

std::string FormatTickerValue(double last, std::optional<double> change) {
    char text[64];
    if (change) {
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
        m_symbols[i] = profile.GetString(kSection, kTickerKeys[i]).value_or(kDefaultTickers[i]);
    }
}

void CIndexTickers::Start(platform::ui::WindowHandle window) {
    m_window = window;
    for (int32_t i = 0; i < kTickerCount; ++i) StartQuote(i);
}

void CIndexTickers::StartQuote(int32_t ticker) {
    uint32_t& handle = m_handles[static_cast<size_t>(ticker)];
    handle = ZEBQCreate(m_symbols[ticker].c_str(), TickerCallback, m_window);
    if (handle != 0) ZEBQInit(handle);
}

void CIndexTickers::Replace(int32_t ticker, const std::string& symbol,
                            platform::ProfileStore& profile) {
    m_symbols[ticker] = symbol;
    profile.SetString(kSection, kTickerKeys[ticker], symbol);
    profile.Save();
    uint32_t& handle = m_handles[static_cast<size_t>(ticker)];
    if (handle != 0) ZEBQRelease(handle);
    handle = 0;
    if (m_window != platform::ui::kNoWindow) StartQuote(ticker);
}

void CIndexTickers::ReleaseAll() {
    for (uint32_t& handle : m_handles) {
        if (handle != 0) ZEBQRelease(handle);
        handle = 0;
    }
    m_window = platform::ui::kNoWindow;
}

int32_t CIndexTickers::TickerOf(uint32_t handle) const {
    if (handle == 0) return -1;
    for (int32_t i = 0; i < kTickerCount; ++i) {
        if (m_handles[static_cast<size_t>(i)] == handle) return i;
    }
    return -1;
}

std::optional<CIndexTickers::Value> CIndexTickers::ReadValue(int32_t ticker) const {
    const uint32_t handle = m_handles[static_cast<size_t>(ticker)];
    if (handle == 0) return std::nullopt;
    ZEBQLock(handle);
    const std::optional<double> last = Field(handle, ZEB_QF_LAST_TRADE);
    const std::optional<double> change = Field(handle, ZEB_QF_NET_CHANGE);
    ZEBQUnlock(handle);
    if (!last) return std::nullopt;
    return Value{FormatTickerValue(*last, change), TickerIconId(change)};
}
