/*
 * Runs a column's script for one row and keeps the cell it fills. Run opens the instance and runs
 * Initialize when none is open, holds back while quotes or sources load, then puts the sources on
 * their last bar and runs Calculate. Series notices go on to the sources and tell the caller
 * whether one of them took the series. Cell changes gather in one flag, which the run methods take
 * and clear for their result. An error stays with the row, and later runs return before calling
 * the script.
 */
#include "plotmere/scripting/column/script_context.h"

#include <limits>
#include <utility>

#include "plotmere/core/format/value_format.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/sessions/session_list.h"
#include "plotmere/scripting/column/script_column.h"
#include "plotmere/scripting/objects/script_quote.h"
#include "plotmere/studies/sources/script_price_source.h"
#include "plotmere/studies/sources/script_source.h"
#include "plotmere/windows/quotes/quote_item.h"

namespace {

// The time value every price source finds its last bar at or before.
constexpr int32_t kLastBar = std::numeric_limits<int32_t>::max();

}  // namespace

CScriptContext::CScriptContext(CScriptColumn& column, const CQuoteItem& row)
    : ScriptIndicatorFunctions(static_cast<ScriptSourceHost&>(*this)),
      m_column(column),
      m_row(&row),
      m_rowId(row.GetRowId()),
      m_symbol(row.GetSymbol()),
      m_instance(ScriptInstance::Kind::Column, *this, column.GetEngine()),
      m_value(kNoValue) {
    m_subscriber.SetOwner(column.GetOwner());
    // Entry 0 has to be the row's own quote: Quote returns the front entry for "*" and starts its
    // search at 1. The handle is borrowed, hence false; quotes made by the script pass true.
    m_quotes.push_back({m_symbol, enable::MakeObject<CScriptQuote>(row.GetQuoteHandle(), false)});
}

// Nothing may run once the data starts going; a script still holding a
// quote reads INVALID from it afterwards.
CScriptContext::~CScriptContext() {
    m_instance.Close();
    // Cleared before Truncate deletes the source it points to.
    m_ownPrices = nullptr;
    m_sources.Truncate(0);
    for (QuoteEntry& quote : m_quotes) {
        if (auto* object = enable::AutomationCast<CScriptQuote>(quote.object)) object->Release();
    }
}

// Running.

bool CScriptContext::Start() {
    // Only the value and the error start afresh; text, decimals and colours keep what they had.
    m_value = kNoValue;
    m_error = false;
    if (!m_instance.Open() || !m_instance.Load(m_column.GetScriptText())) {
        m_error = true;
        MarkChanged();
        return false;
    }
    // RunSub reports through m_error, so a failing Initialize makes this return false although the
    // instance is open.
    RunSub("Initialize");
    return !m_error;
}

void CScriptContext::RunSub(std::string_view sub) {
    m_instance.Run(sub);
    if (m_instance.HasError()) {
        m_error = true;
        MarkChanged();
        // Told to the column, not just kept here, because the other rows run the same text; they
        // learn of it in StoppedByColumn.
        if (m_instance.EndedAtLimit()) m_column.OnLimitReached();
    }
    // Catalogue sources add the arrays they read to the series; nothing else
    // would ask the server to fill them.
    m_subscriber.RequestAddedArrays();
}

bool CScriptContext::IsWaiting() const {
    for (const QuoteEntry& quote : m_quotes) {
        const auto* object = enable::AutomationCast<CScriptQuote>(quote.object);
        if (object && object->IsStillLoading()) return true;
    }
    return m_sources.IsAnyStillLoading();
}

// A failed run reports a change too when the cell turned to "Err": a sheet
// repaints only the cells it hears of.
int32_t CScriptContext::Calculate() {
    // Has to come before the sub, so that the script reads the sources at their newest bars, those
    // added since the last run among them.
    m_sources.SetCurrentBar(kLastBar);
    RunSub("Calculate");
    // The flag may hold an older change too. When Initialize sets a text while a quote is loading,
    // Run returns 0 and leaves the flag set; the first Calculate then returns 1 even if it changes
    // nothing itself.
    return TakeChanged() ? 1 : 0;
}

bool CScriptContext::StoppedByColumn() {
    // A row already in error is left out, so the stop marks the cell just once and later calls
    // fall through to the callers' own error tests.
    if (!m_column.IsLimitReached() || m_error) return false;
    m_error = true;
    MarkChanged();
    return true;
}

int32_t CScriptContext::Run(const CQuoteItem& row) {
    // Renewed on every run because GetCol and Quote go through it to the sheet; symbol and row id
    // stay as they were at construction.
    m_row = &row;
    if (StoppedByColumn()) return TakeChanged() ? 1 : 0;
    if (!m_instance.IsOpen()) {
        // An error without an open instance means an earlier start failed; it isn't tried again.
        if (m_error) return 0;
        if (!Start()) return TakeChanged() ? 1 : 0;
    }
    if (m_error || IsWaiting()) return 0;
    return Calculate();
}

int32_t CScriptContext::RunCalculate(const CQuoteItem& row) {
    m_row = &row;
    if (StoppedByColumn()) return TakeChanged() ? 1 : 0;
    if (!m_instance.IsOpen() || m_error || m_sources.IsAnyStillLoading()) return 0;
    return Calculate();
}

// Notices.

template <class Notice>
int32_t CScriptContext::ToSources(Notice notice) {
    int32_t taken = 0;
    // A copy: a source's recalculation may subscribe anew.
    const std::vector<int32_t> ids = m_subscriber.GetIds();
    // No early exit: each subscription gets the notice even after one has taken it.
    for (const int32_t id : ids) taken |= notice(id);
    m_subscriber.RequestAddedArrays();
    return taken != 0 ? 1 : 0;
}

int32_t CScriptContext::OnSeriesLoaded(CDataSeries* series) {
    // The subscriber goes first, as it leaves the ids that ToSources reads.
    if (m_subscriber.OnSeriesLoaded(series) == 0) return 0;
    return ToSources([this](int32_t id) { return m_sources.OnSeriesLoaded(id); });
}

int32_t CScriptContext::OnSeriesUpdated(CDataSeries* series) {
    if (m_subscriber.FindIds(series) == 0) return 0;
    return ToSources([this](int32_t id) { return m_sources.OnSeriesUpdated(id); });
}

int32_t CScriptContext::OnSeriesReloaded(CDataSeries* series) {
    if (m_subscriber.FindIds(series) == 0) return 0;
    return ToSources([this](int32_t id) { return m_sources.OnSeriesReloaded(id); });
}

bool CScriptContext::HoldsQuote(std::uint32_t handle) const {
    // Zero is no quote, and without this test it would match an object whose own handle is zero.
    if (handle == 0) return false;
    for (const QuoteEntry& quote : m_quotes) {
        const auto* object = enable::AutomationCast<CScriptQuote>(quote.object);
        if (object && object->GetHandle() == handle) return true;
    }
    return false;
}

void CScriptContext::ListHeard(std::vector<const CDataSeries*>& series,
                               std::vector<std::uint32_t>& quotes) const {
    for (const CSeriesSubscriber::Subscription& subscription : m_subscriber.GetSubscriptions()) {
        // Both go in as they are; null pointers, zero handles and duplicates aren't filtered out,
        // so the reader of the lists has to allow for them.
        series.push_back(subscription.active);
        series.push_back(subscription.pending);
    }
    for (const QuoteEntry& quote : m_quotes) {
        if (const auto* object = enable::AutomationCast<CScriptQuote>(quote.object))
            quotes.push_back(object->GetHandle());
    }
}

// The cell.

bool CScriptContext::GetCellText(std::string& text) const {
    if (m_error) {
        text = "Err";
        return true;
    }
    if (!m_text.empty()) {
        text = m_text;
        return true;
    }
    // The caller's string is left untouched when there is nothing to show.
    if (IsNoValue(m_value)) return false;
    FormatValue(text, m_value, m_decimals);
    return true;
}

bool CScriptContext::GetCellValue(double& value) const {
    // The text plays no part: after SetText("Buy") and SetValue(3) the cell shows Buy but still
    // gives 3 here.
    if (m_error || IsNoValue(m_value)) return false;
    value = m_value;
    return true;
}

void CScriptContext::SetErrorColors(platform::ui::COLORREF text, platform::ui::COLORREF cell) {
    // Sets the colours only; RunSub records the error itself once the run has returned. There is
    // no comparison with the old colours, so each call marks the cell.
    m_textColor = static_cast<std::int32_t>(text);
    m_cellColor = static_cast<std::int32_t>(cell);
    MarkChanged();
}

// Sources.

CScriptSource* CScriptContext::OwnPrices() {
    if (m_ownPrices || m_symbol.empty()) return m_ownPrices;
    auto prices = std::make_unique<CScriptPriceSource>(m_subscriber, m_subscriber.Register(), true);
    // Read before the move below, which leaves prices empty.
    const int32_t subscriptionId = prices->GetSubscriptionId();
    m_ownPrices = &m_sources.Append(std::move(prices));
    // Requested last, when the source is in the list and m_ownPrices is set, so a notice that
    // follows finds its source.
    RequestSeries(m_symbol, OwnInterval(), subscriptionId);
    return m_ownPrices;
}

int32_t CScriptContext::OwnInterval() const {
    return kIntervalDaily;
}

void CScriptContext::RequestSeries(const std::string& symbol, int32_t interval,
                                   int32_t subscriptionId) {
    int32_t start = 0;
    int32_t end = 0;
    FindSessionTimes(symbol, &start, &end);
    m_subscriber.Request(symbol, interval, start, end, GetDefaultBarCount(interval), subscriptionId,
                         false);
}
