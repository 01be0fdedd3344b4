/*
 * Implements a quote row's lifetime, its profit figures and its saved record. The row gives back
 * its quote and series through Release, which the destructor also calls. Profit is worked out from
 * the quote's last trade and the stored position, and is not saved. Save and Load keep the symbol
 * in an outer group and the position in a group inside it.
 */
#include "plotmere/windows/quotes/quote_item.h"

#include <atomic>
#include <cmath>

#include "plotmere/core/routing/series_router.h"
#include "plotmere/core/stream/tagged_file.h"

namespace {

// Relaxed order is enough, since only the uniqueness of the number matters and no other data is
// published with it. Counting starts at 1.
uint64_t NextRowId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

double ValueOrNone(double v) {
    return std::isfinite(v) ? v : kNoValue;
}

}  // namespace

CQuoteItem::CQuoteItem(platform::ui::WindowHandle owner, const IQuoteRows* grid)
    : m_rowId(NextRowId()), m_owner(owner), m_grid(grid) {}

CQuoteItem::~CQuoteItem() {
    Release();
}

void CQuoteItem::Release() {
    m_quote.Reset();
    // Clearing the pointer after the release lets the destructor run Release again after an
    // explicit call without giving the reference back twice.
    if (m_series != nullptr) {
        if (ISeriesRouter* router = GetSeriesRouter()) router->ReleaseSeries(m_series, m_owner);
        m_series = nullptr;
    }
}

void CQuoteItem::UpdateProfit() {
    double last;
    // Without a last trade the function leaves here, so the figures computed earlier stay.
    if (!m_quote || !feed::QuoteFields(m_quote.Id()).Read(feed::kFieldLastTrade, last)) return;
    if (IsNoValue(m_entryPrice)) {
        // The marker is not a price: subtracting it would show the whole
        // trade price as profit.
        m_profit = kNoValue;
        m_percentProfit = kNoValue;
        return;
    }
    const double diff = last - m_entryPrice;
    m_profit = ValueOrNone(diff * m_positionSize);
    if (m_entryPrice == 0) {
        m_percentProfit = kNoValue;
        return;
    }
    const double percent = diff / m_entryPrice * 100;
    // The sign is turned for a short position so that a gain reads as positive. With entry 50,
    // last 45 and size -100, the difference is -5, the profit 500 and the percent -10, shown as
    // 10.
    m_percentProfit = ValueOrNone(m_positionSize < 0 ? -percent : percent);
}

void CQuoteItem::UpdateProfitIfChanged() {
    if (IsNoValue(m_entryPrice) || m_positionSize == 0 || !m_quote) return;
    if (feed::QuoteFields(m_quote.Id()).Changed(feed::kFieldLastTrade)) UpdateProfit();
}

void CQuoteItem::Save(CTaggedFile& file) const {
    file.BeginGroup();
    file.WriteString(kTagSymbol, m_symbol);
    file.BeginGroup();
    file.WriteInt(kTagPositionType, m_positionType);
    file.WriteDouble(kTagPositionSize, m_positionSize);
    file.WriteDouble(kTagEntryPrice, m_entryPrice);
    file.WriteInt(kTagPositionWord, m_positionWord);
    file.EndGroup();
    file.EndGroup();
}

bool CQuoteItem::Load(CTaggedFile& file) {
    file.BeginGroup();
    // Asked before LoadPosition opens another group, so the answer is about the row's own group.
    const bool missing = file.IsGroupMissing();
    while (const CTaggedItem* item = file.ReadItem()) {
        if (item->GetTag() == kTagSymbol && item->GetText() != nullptr) m_symbol = item->GetText();
    }
    LoadPosition(file);
    file.EndGroup();
    return !missing && !file.HasError();
}

void CQuoteItem::LoadPosition(CTaggedFile& file) {
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        const bool isInt = item->GetType() == CTaggedItem::kInt;
        const bool isDouble = item->GetType() == CTaggedItem::kDouble;
        switch (item->GetTag()) {
            case kTagPositionType:
                if (isInt) m_positionType = item->GetInt();
                break;
            case kTagPositionSize:
                // A size stored as an integer item is not converted; the member keeps its value.
                if (isDouble) m_positionSize = item->GetDouble();
                break;
            case kTagEntryPrice:
                if (isDouble) m_entryPrice = item->GetDouble();
                break;
            case kTagPositionWord:
                if (isInt) m_positionWord = item->GetInt();
                break;
            default:
                break;
        }
    }
    file.EndGroup();
}
