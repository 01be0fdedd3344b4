/*
 * Shows single fields of a row's live quote as text, price, count or percent. Each read takes the
 * row's quote handle and the column's field id to feed::QuoteFields, and a handle of 0 ends it
 * with 0 before the feed is asked. Price and percent share the formatting helper, while the text
 * kind can turn to the row's series. The field id is saved in a group around the base record, so
 * Load and Save both handle the base first.
 */
#include "plotmere/windows/quotes/quote_field_columns.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "plotmere/core/format/value_format.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/feed/quote.h"
#include "plotmere/windows/quotes/quote_field_table.h"
#include "plotmere/windows/quotes/quote_item.h"

namespace {

constexpr int32_t kFirstOldFieldId = 100;
constexpr int32_t kTextBufferLength = 256;

int ReadDouble(const CQuoteItem& item, int32_t field, double& value) {
    const uint32_t quote = item.GetQuoteHandle();
    return quote != 0 && feed::QuoteFields(quote).Read(field, value) ? 1 : 0;
}

int ReadDword(const CQuoteItem& item, int32_t field, uint32_t& value) {
    const uint32_t quote = item.GetQuoteHandle();
    return quote != 0 && feed::QuoteFields(quote).Read(field, value) ? 1 : 0;
}

// The text is emptied only after the read has succeeded, so on a failed read the caller's string
// stays as it was.
int FormattedDouble(const CQuoteItem& item, int32_t field, int32_t code, std::string& text) {
    double value;
    if (!ReadDouble(item, field, value)) return 0;
    text.clear();
    FormatValue(text, value, code);
    return 1;
}

}  // namespace

void CQuoteFieldColumn::Load(CTaggedFile& file) {
    file.BeginGroup();
    CQuoteColumn::Load(file);
    while (const CTaggedItem* item = file.ReadItem()) {
        if (item->GetTag() == kTagFieldId && item->GetType() == CTaggedItem::kInt)
            SetFieldId(item->GetInt());
    }
    file.EndGroup();
    // This has to come after the base Load, because the lookup goes by the title read there. A
    // saved id of 113 with the title "Volume" becomes 13, while an id of 13 is below the limit and
    // stays.
    if (GetFieldId() >= kFirstOldFieldId) SetFieldId(LookupQuoteFieldId(GetTitle()));
}

void CQuoteFieldColumn::Save(CTaggedFile& file) const {
    file.BeginGroup();
    CQuoteColumn::Save(file);
    file.WriteInt(kTagFieldId, GetFieldId());
    file.EndGroup();
}

// Asks only about this column's own field, so an update that touched other fields of the quote
// gives 0 here.
int CQuoteFieldColumn::FieldChanged(const CQuoteItem& item) const {
    const uint32_t quote = item.GetQuoteHandle();
    return quote != 0 && feed::QuoteFields(quote).Changed(GetFieldId()) ? 1 : 0;
}

// Flag A is set and sorting goes by the cell text, since this kind overrides GetText but not
// GetValue and so has no number to sort by.
CQuoteColumnText::CQuoteColumnText()
    : CQuoteFieldColumn(
          {.typeId = 1, .formatCode = -1, .alignment = kAlignLeft, .flagA = 1, .sortAsText = 1}) {}

int CQuoteColumnText::GetText(const CQuoteItem& item, std::string& text) const {
    const uint32_t quote = item.GetQuoteHandle();
    if (quote == 0) return 0;
    char buffer[kTextBufferLength] = {};
    // One byte is kept back so the text ends even when the field fills the buffer.
    if (feed::QuoteFields(quote).Read(GetFieldId(), buffer, kTextBufferLength - 1) &&
        buffer[0] != '\0') {
        text = buffer;
        return 1;
    }
    // Reached when the quote read fails or gives an empty string. A row with a quote handle of 0
    // has already returned, so its series is not asked.
    const CDataSeries* series = item.GetSeries();
    return series != nullptr && series->GetTextField(GetFieldId(), text) ? 1 : 0;
}

CQuoteColumnPrice::CQuoteColumnPrice()
    : CQuoteFieldColumn({.typeId = 2, .formatCode = 2, .alignment = kAlignRight}) {}

int CQuoteColumnPrice::GetText(const CQuoteItem& item, std::string& text) const {
    return FormattedDouble(item, GetFieldId(), GetFormatCode(), text);
}

int CQuoteColumnPrice::GetValue(const CQuoteItem& item, double& value) const {
    return ReadDouble(item, GetFieldId(), value);
}

CQuoteColumnInteger::CQuoteColumnInteger()
    : CQuoteFieldColumn({.typeId = 3, .formatCode = -1, .alignment = kAlignRight}) {}

int CQuoteColumnInteger::GetText(const CQuoteItem& item, std::string& text) const {
    uint32_t value;
    if (!ReadDword(item, GetFieldId(), value)) return 0;
    // Unsigned: a volume past 2^31 is still a volume, not a negative number.
    char buffer[16];
    // The largest value, 4294967295, takes ten digits and the closing zero, which fits the 16
    // bytes.
    std::snprintf(buffer, sizeof buffer, "%u", value);
    text = buffer;
    return 1;
}

int CQuoteColumnInteger::GetValue(const CQuoteItem& item, double& value) const {
    uint32_t number;
    if (!ReadDword(item, GetFieldId(), number)) return 0;
    // A double holds every 32-bit unsigned number exactly, so nothing is rounded.
    value = number;
    return 1;
}

int CQuoteColumnInteger::GetIntValue(const CQuoteItem& item, uint32_t& value) const {
    return ReadDword(item, GetFieldId(), value);
}

CQuoteColumnPercent::CQuoteColumnPercent()
    : CQuoteFieldColumn({.typeId = 4, .formatCode = 102, .alignment = kAlignRight}) {}

int CQuoteColumnPercent::GetText(const CQuoteItem& item, std::string& text) const {
    return FormattedDouble(item, GetFieldId(), GetFormatCode(), text);
}

int CQuoteColumnPercent::GetValue(const CQuoteItem& item, double& value) const {
    return ReadDouble(item, GetFieldId(), value);
}

// Gives hundredths of a percent cut toward zero: 1.239 becomes 123, and -1.5 becomes -150, stored
// as 0xFFFFFF6A. A caller has to read the result as signed to get the minus back.
int CQuoteColumnPercent::GetIntValue(const CQuoteItem& item, uint32_t& value) const {
    double percent;
    if (!ReadDouble(item, GetFieldId(), percent)) return 0;
    const double hundredths = std::trunc(percent * 100);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too. A
    // percent of 30000000 gives 3000000000, above INT32_MAX, and returns 0.
    if (!(hundredths >= INT32_MIN && hundredths <= INT32_MAX)) return 0;
    // The step through int32_t is needed: converting a negative double straight to an unsigned
    // type is undefined.
    value = static_cast<uint32_t>(static_cast<int32_t>(hundredths));
    return 1;
}
