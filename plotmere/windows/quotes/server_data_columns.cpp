/*
 * Shows values that the server delivers as named arrays inside a price series. A column first
 * needs a loaded series, then looks its array up under the series' lock and, if it had to add it,
 * asks the router for the data after unlocking. The value is taken when the reload notice arrives,
 * through the array index kept in the row. The field column works on the series held by the quote
 * item and reads the last bar directly, while the sector and group column works on the series in
 * its own row and derives a sign from the array.
 */
#include "plotmere/windows/quotes/server_data_columns.h"

#include "plotmere/core/math/window_functions.h"
#include "plotmere/core/routing/series_router.h"
#include "plotmere/core/routing/server_services.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/windows/quotes/quote_item.h"

namespace {

// Keeps the array's index from the load step to the reload step; -1 means that no array has been
// found or added yet.
struct ArrayRow : DataColumnRow {
    int32_t arrayIndex = -1;
};

// Every `from` in the text becomes `to`, taken literally: titles come from
// files and the catalogue and are never used as formats.
bool ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    bool replaced = false;
    // The search resumes behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, or the loop would keep matching as the text grows.
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        replaced = true;
    }
    return replaced;
}

// A catalogue title names the row's sector or group where it says "%s" or
// "%g".
std::string SectorOrGroupTitle(std::string title) {
    // "%g" is tried only if no "%s" was found, so "%s / %g" becomes "Sector / %g".
    if (!ReplaceAll(title, "%s", "Sector")) ReplaceAll(title, "%g", "Group");
    return title;
}

}  // namespace

CServerArrayColumn::CServerArrayColumn(const QuoteColumnTraits& traits,
                                       platform::ui::WindowHandle owner, int32_t interval,
                                       std::string key)
    : CDataColumn(traits, owner, interval, CellColors::kConditions), m_key(std::move(key)) {}

// Bar updates do no work in these columns, because their value follows the server's array and is
// taken in the other handlers.
int CServerArrayColumn::RecalcOnBar(CQuoteItem&) {
    return 0;
}

int CServerArrayColumn::OnBarChanged(CQuoteItem&, CDataSeries*) {
    return 0;
}

int32_t CServerArrayColumn::FindOrAddArray(CDataSeries& series, const std::string& name,
                                           bool* added) {
    *added = false;
    if (!series.IsLoaded() || name.empty()) return -1;
    // Looking first lets later calls for the same series share the array: `added` stays false, so
    // the caller sends no second request.
    const int32_t found = series.FindArray(name);
    if (found >= 0) return found;
    *added = true;
    return series.AddArrayByDates(name);
}

void CServerArrayColumn::RequestArray(CDataSeries& series, int32_t index, const std::string& name) {
    if (ISeriesRouter* router = GetSeriesRouter())
        router->RequestFieldValues(&series, index, {name});
}

void CServerArrayColumn::SaveItems(CTaggedFile& file) const {
    // The key is the only item handled here; neither this method nor LoadItem passes anything on
    // to the base class.
    file.WriteString(kTagKey, m_key);
}

void CServerArrayColumn::LoadItem(const CTaggedItem& item) {
    // An item without text leaves the present key as it was.
    if (item.GetTag() == kTagKey && item.GetText() != nullptr) m_key = item.GetText();
}

// Server data field ------------------------------------------------------------

CQuoteColumnServerField::CQuoteColumnServerField(platform::ui::WindowHandle owner)
    : CServerArrayColumn({.typeId = 10, .formatCode = -1, .alignment = kAlignRight}, owner,
                         kIntervalDaily2, {}) {}

std::unique_ptr<DataColumnRow> CQuoteColumnServerField::MakeRow() const {
    return std::make_unique<ArrayRow>();
}

CDataSeries* CQuoteColumnServerField::Subscribe(const CQuoteItem&) {
    return nullptr;
}

const CDataSeries* CQuoteColumnServerField::HeardSeries(const CQuoteItem& item,
                                                        const DataColumnRow&) const {
    return item.GetSeries();
}

// Nothing is calculated here, since Run and OnSeriesReloaded store the value themselves.
int CQuoteColumnServerField::Compute(CQuoteItem&, DataColumnRow&) {
    return 0;
}

// Advances the row by one stage per call. Without a series it subscribes and returns; with a
// loaded series that lacks the array it adds and requests it; with the array present it takes the
// last bar's value. The later stages depend on being called again by the load and reload notices
// or by Recalc.
int CQuoteColumnServerField::Run(CQuoteItem& item) {
    auto* row = FindRowAs<ArrayRow>(item);
    if (row == nullptr) return 0;
    CDataSeries* series = item.GetSeries();
    if (series == nullptr) {
        ISeriesRouter* router = GetSeriesRouter();
        if (item.GetSymbol().empty() || router == nullptr) return 0;
        item.SetSeries(router->GetSeries(item.GetSymbol(), kIntervalDaily2, 0, 0,
                                         GetDefaultBarCount(kIntervalDaily2), GetOwner(), false));
        // HeardSeries answers with the item's series, which has just changed, so the row has to be
        // listed again under the new one.
        Relist(item);
        return 0;
    }
    if (m_key.empty()) return 0;
    bool added = false;
    int result = 0;
    series->Lock();
    if (series->IsLoaded()) {
        row->arrayIndex = FindOrAddArray(*series, m_key, &added);
        // An array added a moment ago has no server data yet, so the row keeps its former value
        // until the reload.
        if (!added)
            result =
                TakeResult(*row, series->GetValue(row->arrayIndex, series->GetBarCount() - 1), -1);
    }
    series->Unlock();
    if (added) RequestArray(*series, row->arrayIndex, m_key);
    return result;
}

// An item whose quote handle is 0 is left alone, so no subscription starts from here for it.
int CQuoteColumnServerField::Recalc(CQuoteItem& item) {
    return item.GetQuoteHandle() != 0 ? Run(item) : 0;
}

int CQuoteColumnServerField::OnSeriesLoaded(CQuoteItem& item, CDataSeries* series) {
    return series != nullptr && series == item.GetSeries() ? Run(item) : 0;
}

int CQuoteColumnServerField::OnSeriesReloaded(CQuoteItem& item, CDataSeries* series) {
    auto* row = FindRowAs<ArrayRow>(item);
    if (row == nullptr || series == nullptr || series != item.GetSeries()) return 0;
    series->Lock();
    // The index dates from an earlier Run, so it is checked against the present number of arrays
    // before use.
    if (row->arrayIndex >= 0 && row->arrayIndex < series->GetArrayCount())
        TakeResult(*row, series->GetValue(row->arrayIndex, series->GetBarCount() - 1), -1);
    series->Unlock();
    // Reports whether the row holds a value, not whether it changed: an unchanged value still
    // gives 1, and so does an older one kept because the index was out of range.
    return IsNoValue(row->value) ? 0 : 1;
}

void CQuoteColumnServerField::Load(CTaggedFile& file) {
    // The base load comes first because it brings in the key, title and format code that the steps
    // below look up or adjust.
    CServerArrayColumn::Load(file);
    const DataTypeEntry* entry = GetServerServices().FindDataType(m_key, kAnyDataType);
    if (entry == nullptr) {
        SetTitle({});
        // With the key empty, Run stops before it touches any array.
        m_key.clear();
        return;
    }
    SetTitle(SectorOrGroupTitle(GetTitle()));
    // Only the unset code -1 is replaced; a format code chosen earlier is kept.
    if (GetFormatCode() == -1) SetFormatCode(entry->valueFormat);
}

std::unique_ptr<CQuoteColumnServerField> CQuoteColumnServerField::FromCatalogue(
    const DataTypeEntry& entry, platform::ui::WindowHandle owner) {
    auto column = std::make_unique<CQuoteColumnServerField>(owner);
    const char* name = entry.name != nullptr ? entry.name : entry.key;
    const char* title = entry.titleFormat != nullptr ? entry.titleFormat : name;
    // A std::string must not be built from a null pointer, so a missing title or key turns into
    // empty text.
    column->SetTitle(SectorOrGroupTitle(title != nullptr ? title : ""));
    column->SetKey(entry.key != nullptr ? entry.key : "");
    column->SetFormatCode(entry.valueFormat);
    return column;
}

std::unique_ptr<CQuoteColumnServerField> CQuoteColumnServerField::FromCatalogue(
    std::string_view key, platform::ui::WindowHandle owner) {
    const DataTypeEntry* entry = GetServerServices().FindDataType(key, kAnyDataType);
    return entry != nullptr ? FromCatalogue(*entry, owner) : nullptr;
}

// Sector and group -------------------------------------------------------------

CQuoteColumnSectorGroup::CQuoteColumnSectorGroup(platform::ui::WindowHandle owner, bool sector)
    : CServerArrayColumn({.typeId = sector ? 20 : 21, .formatCode = -1, .alignment = kAlignCenter},
                         owner, kIntervalDaily,
                         sector ? "SectorSixMonthHiLo" : "GroupSixMonthHiLo"),
      m_arrayName(sector ? "SectorSixMonthHiLo" : "GroupSixMonthHiLo") {
    // m_arrayName points at a string literal and needs no freeing. The handlers below use it
    // rather than m_key, so a key loaded from a file does not change which array is read.
    SetTitle(sector ? "KQO Sector" : "KQO Group");
    GetConditions().AddDefaultSet(3);
}

std::unique_ptr<DataColumnRow> CQuoteColumnSectorGroup::MakeRow() const {
    return std::make_unique<ArrayRow>();
}

int CQuoteColumnSectorGroup::GetText(const CQuoteItem& item, std::string& text) const {
    double value;
    if (!GetValue(item, value)) return 0;
    // A value of 0 gives empty text but still returns 1, unlike a row without a value, which
    // returns 0 and leaves `text` untouched.
    text = value > 0 ? "Positive" : value < 0 ? "Negative" : "";
    return 1;
}

int CQuoteColumnSectorGroup::OnSeriesLoaded(CQuoteItem& item, CDataSeries* series) {
    auto* row = FindRowAs<ArrayRow>(item);
    // Compares with the series in the column's row, not the item's series as the field column
    // does.
    if (row == nullptr || series == nullptr || row->series != series) return 0;
    bool added = false;
    series->Lock();
    row->arrayIndex = FindOrAddArray(*series, m_arrayName, &added);
    series->Unlock();
    if (added) RequestArray(*series, row->arrayIndex, m_arrayName);
    return 0;
}

int CQuoteColumnSectorGroup::OnSeriesReloaded(CQuoteItem& item, CDataSeries* series) {
    const DataColumnRow* row = FindRow(item);
    if (row == nullptr || series == nullptr || row->series != series) return 0;
    return Recompute(item, false);
}

int CQuoteColumnSectorGroup::Compute(CQuoteItem&, DataColumnRow& base) {
    auto& row = static_cast<ArrayRow&>(base);
    CDataSeries& series = *row.series;
    // Until OnSeriesLoaded has set the index and the array is valid, the row keeps whatever value
    // it had. The caller must have given the row a series, as it is used unchecked.
    if (row.arrayIndex < 0 || !series.IsArrayValid(row.arrayIndex)) return 0;
    const CSeries* array = series.GetArray(row.arrayIndex);
    if (array == nullptr) return 0;
    const double last = array->GetLastValid(array->GetCount() - 1);
    const double average = CalcEMALast(*array, 30);
    if (IsNoValue(last) || IsNoValue(average)) return TakeResult(row, kNoValue, -1);
    // A last value of 12 against an average of 10 gives 1, shown as "Positive"; 8 against 10 gives
    // -1, and equal values give 0. The final -1 stands where the trend columns pass a cell colour.
    return TakeResult(row, last > average ? 1.0 : last < average ? -1.0 : 0.0, -1);
}
