/*
 * Shows a row's position as text and as a number, read from the CQuoteItem on each call, with
 * nothing kept in the column. The value columns supply only ValueOf; the shared GetText and
 * GetValue handle formatting and the case without a value. The two profit columns also report a
 * change when the last trade does.
 */
#include "plotmere/windows/quotes/position_columns.h"

#include <cmath>
#include <cstdio>

#include "plotmere/core/format/value_format.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/feed/quote.h"
#include "plotmere/windows/quotes/quote_item.h"

namespace {

// A handle of 0 means no quote and gives 0 without looking up any fields. The conditional applies
// to the whole && expression.
int LastTradeChanged(const CQuoteItem& item) {
    const uint32_t quote = item.GetQuoteHandle();
    return quote != 0 && feed::QuoteFields(quote).Changed(feed::kFieldLastTrade) ? 1 : 0;
}

}  // namespace

// Must open and close the group exactly as Save does, since the base record is nested inside it.
void CPositionColumn::Load(CTaggedFile& file) {
    file.BeginGroup();
    CQuoteColumn::Load(file);
    file.EndGroup();
}

void CPositionColumn::Save(CTaggedFile& file) const {
    file.BeginGroup();
    CQuoteColumn::Save(file);
    file.EndGroup();
}

CQuoteColumnPositionSize::CQuoteColumnPositionSize()
    : CPositionColumn({.typeId = 5, .formatCode = -1, .alignment = kAlignRight}) {}

int CQuoteColumnPositionSize::GetText(const CQuoteItem& item, std::string& text) const {
    const double size = item.GetPositionSize();
    char buffer[64];
    // The brackets replace the minus sign, hence the fabs: -150 gives "(150)", 150 gives "150".
    std::snprintf(buffer, sizeof buffer, size < 0 ? "(%g)" : "%g", std::fabs(size));
    text = buffer;
    return 1;
}

// Keeps the sign that GetText turns into brackets.
int CQuoteColumnPositionSize::GetValue(const CQuoteItem& item, double& value) const {
    value = item.GetPositionSize();
    return 1;
}

// Without a value it returns 0 and leaves text as the caller passed it.
int CPositionValueColumn::GetText(const CQuoteItem& item, std::string& text) const {
    const double value = ValueOf(item);
    if (IsNoValue(value)) return 0;
    text.clear();
    FormatValue(text, value, GetFormatCode());
    return 1;
}

// The local v keeps the no-value marker from reaching the caller's variable.
int CPositionValueColumn::GetValue(const CQuoteItem& item, double& value) const {
    const double v = ValueOf(item);
    if (IsNoValue(v)) return 0;
    value = v;
    return 1;
}

CQuoteColumnEntryPrice::CQuoteColumnEntryPrice()
    : CPositionValueColumn({.typeId = 6, .formatCode = 2, .alignment = kAlignRight}) {}

double CQuoteColumnEntryPrice::ValueOf(const CQuoteItem& item) const {
    return item.GetEntryPrice();
}

CQuoteColumnProfit::CQuoteColumnProfit()
    : CPositionValueColumn({.typeId = 7, .formatCode = 2, .alignment = kAlignRight}) {}

// Profit moves with the price as well as with the position, so the last trade marks it changed;
// the entry price column has no such override.
int CQuoteColumnProfit::FieldChanged(const CQuoteItem& item) const {
    return LastTradeChanged(item);
}

double CQuoteColumnProfit::ValueOf(const CQuoteItem& item) const {
    return item.GetProfit();
}

CQuoteColumnPercentProfit::CQuoteColumnPercentProfit()
    : CPositionValueColumn({.typeId = 12, .formatCode = 102, .alignment = kAlignRight}) {}

int CQuoteColumnPercentProfit::FieldChanged(const CQuoteItem& item) const {
    return LastTradeChanged(item);
}

double CQuoteColumnPercentProfit::ValueOf(const CQuoteItem& item) const {
    return item.GetPercentProfit();
}
