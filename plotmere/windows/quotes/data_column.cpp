/*
 * Common machinery for columns whose cells are computed from a price series. Adding a row
 * subscribes to a series and lists the row as hearing it; later ticks and notices find the row's
 * record by row id, lock its series and let the kind's Compute store a value and colour there.
 * GetValue and GetText just read that record. The records, the series references they hold and
 * m_hearing have to change together, and a reference is released before its record goes.
 */
#include "plotmere/windows/quotes/data_column.h"

#include <algorithm>

#include "plotmere/core/format/value_format.h"
#include "plotmere/core/routing/series_router.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/sessions/session_list.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/dialogs/controls/named_colors.h"
#include "plotmere/windows/quotes/quote_item.h"

std::string DataColumnTitle(std::string_view stem, int32_t interval) {
    std::string title(stem);
    title += ':';
    if (interval < 0) {
        title += GetIntervalLetter(interval);
    } else {
        title += std::to_string(interval);
    }
    return title;
}

void LoadIntItem(const CTaggedItem& item, int32_t& field) {
    if (item.GetType() == CTaggedItem::kInt) field = item.GetInt();
}

void LoadDoubleItem(const CTaggedItem& item, double& field) {
    if (item.GetType() == CTaggedItem::kDouble) field = item.GetDouble();
}

CDataColumn::CDataColumn(const QuoteColumnTraits& traits, platform::ui::WindowHandle owner,
                         int32_t interval, CellColors cellColors)
    : CQuoteColumn(traits), m_owner(owner), m_interval(interval), m_cellColors(cellColors) {}

CDataColumn::~CDataColumn() {
    // The records don't release their series themselves, so it is done here while m_owner and
    // m_rows still exist. A virtual call in a destructor runs this class's version, not an
    // override in a derived kind.
    RemoveAllRows();
}

void CDataColumn::SetInterval(int32_t interval) {
    m_interval = interval;
    RebuildTitle();
}

void CDataColumn::RebuildTitle() {
    const std::string stem = TitleStem();
    // An empty stem leaves whatever title was set before.
    if (!stem.empty()) SetTitle(DataColumnTitle(stem, m_interval));
}

const DataColumnRow* CDataColumn::FindRow(const CQuoteItem& item) const {
    const auto it = m_rows.find(item.GetRowId());
    return it == m_rows.end() ? nullptr : it->second.get();
}

DataColumnRow* CDataColumn::FindRow(const CQuoteItem& item) {
    const auto it = m_rows.find(item.GetRowId());
    return it == m_rows.end() ? nullptr : it->second.get();
}

int CDataColumn::GetValue(const CQuoteItem& item, double& value) const {
    const DataColumnRow* row = FindRow(item);
    // A record without a value counts the same as no record, and the caller's variable is left
    // untouched.
    if (row == nullptr || IsNoValue(row->value)) return 0;
    value = row->value;
    return 1;
}

int CDataColumn::GetText(const CQuoteItem& item, std::string& text) const {
    double value;
    if (!GetValue(item, value)) return 0;
    FormatValue(text, value, GetFormatCode());
    return 1;
}

void CDataColumn::GetCellColors(const CQuoteItem& item, int32_t& textColor,
                                int32_t& cellColor) const {
    if (m_cellColors == CellColors::kConditions) {
        CQuoteColumn::GetCellColors(item, textColor, cellColor);
        return;
    }
    textColor = -1;
    cellColor = -1;
    const DataColumnRow* row = FindRow(item);
    // Colour -1 means none, so it must not go on to ContrastTextColor as if it were a real colour.
    if (row == nullptr || row->color == -1) return;
    cellColor = row->color;
    if (m_cellColors == CellColors::kCellAndContrast) {
        textColor = static_cast<int32_t>(
            dialogs::ContrastTextColor(static_cast<platform::ui::COLORREF>(row->color)));
    }
}

std::unique_ptr<DataColumnRow> CDataColumn::MakeRow() const {
    return std::make_unique<DataColumnRow>();
}

CDataSeries* CDataColumn::Subscribe(const CQuoteItem& item) {
    ISeriesRouter* router = GetSeriesRouter();
    if (item.GetSymbol().empty() || router == nullptr) return nullptr;
    int32_t start = 0;
    int32_t end = 0;
    FindSessionTimes(item.GetSymbol(), &start, &end);
    // The client named here is m_owner, and Unsubscribe names the same one when it gives the
    // reference back.
    return router->GetSeries(item.GetSymbol(), m_interval, start, end,
                             GetDefaultBarCount(m_interval), m_owner, false);
}

void CDataColumn::Unsubscribe(DataColumnRow& row) {
    if (row.series == nullptr) return;
    if (ISeriesRouter* router = GetSeriesRouter()) router->ReleaseSeries(row.series, m_owner);
    // Cleared even when there is no router, so a second call finds nothing to release.
    row.series = nullptr;
}

const CDataSeries* CDataColumn::HeardSeries(const CQuoteItem&, const DataColumnRow& row) const {
    return row.series;
}

// Works from the record as it stands, so it has to run after the series is assigned; AddRow calls
// it last for that reason.
void CDataColumn::Relist(const CQuoteItem& item) {
    const DataColumnRow* row = FindRow(item);
    if (row != nullptr) m_hearing.Set(item.GetRowId(), {HeardSeries(item, *row)});
}

void CDataColumn::AddRowsHearingSeries(const CDataSeries* series,
                                       std::vector<uint64_t>& rowIds) const {
    m_hearing.Find(series, rowIds);
}

void CDataColumn::AddRow(CQuoteItem& item) {
    // Indexing creates an empty entry for a new id, so a null slot tells a first add from a
    // repeated one.
    std::unique_ptr<DataColumnRow>& slot = m_rows[item.GetRowId()];
    // A row added twice (a grid re-adding every row) keeps one subscription.
    if (slot) Unsubscribe(*slot);
    // A fresh record also drops the old value, any carried state and lastBar, so the next
    // computation starts at bar 0.
    slot = MakeRow();
    slot->series = Subscribe(item);
    Relist(item);
}

void CDataColumn::RemoveRow(CQuoteItem& item) {
    const auto it = m_rows.find(item.GetRowId());
    if (it == m_rows.end()) return;
    // Comes before the erase, which destroys the record holding the series pointer.
    Unsubscribe(*it->second);
    m_rows.erase(it);
    m_hearing.Drop(item.GetRowId());
}

void CDataColumn::RemoveAllRows() {
    for (auto& [id, row] : m_rows) Unsubscribe(*row);
    m_rows.clear();
    m_hearing.Clear();
}

int CDataColumn::TakeResult(DataColumnRow& row, double value, int32_t color) {
    // The same value and colour taken twice give 1, then 0, so the second pass doesn't count as a
    // change.
    if (value == row.value && color == row.color) return 0;
    row.value = value;
    row.color = color;
    return 1;
}

int CDataColumn::Recompute(CQuoteItem& item, bool fromStart) {
    DataColumnRow* row = FindRow(item);
    if (row == nullptr || row->series == nullptr) return 0;
    CDataSeries& series = *row->series;
    // Bars are read and the record is written under this lock, because the feed's thread may
    // compute the same row. It may wait, so RecalcOnBar takes this path only on the interface
    // thread.
    series.Lock();
    const int result = ComputeLocked(item, *row, fromStart);
    series.Unlock();
    return result;
}

int CDataColumn::ComputeLocked(CQuoteItem& item, DataColumnRow& row, bool fromStart) {
    const CDataSeries& series = *row.series;
    if (!series.IsLoaded()) return 0;
    const int32_t count = series.GetBarCount();
    // A reloaded history may be shorter than the bars computed before.
    if (fromStart || row.lastBar >= count) row.lastBar = 0;
    const int result = Compute(item, row);
    // Set after Compute, which reads the old position. It stays on the final bar, not past it,
    // because that bar can still change: after 100 bars the next run starts at 99. An empty
    // history gives 0, not -1.
    row.lastBar = std::max(0, count - 1);
    return result;
}

int CDataColumn::Recalc(CQuoteItem& item) {
    return Recompute(item, false);
}

// The feed's thread asks this under the sheet's lock at every tick, so it
// never waits for a series another thread holds: that row is passed over,
// and the series' own bar notice recomputes it on the interface thread,
// which may wait.
int CDataColumn::RecalcOnBar(CQuoteItem& item) {
    if (OnInterfaceThread()) return Recompute(item, false);
    DataColumnRow* row = FindRow(item);
    // TryLock is tested last, so the lock is held exactly when the code goes on, and the single
    // Unlock below matches it.
    if (row == nullptr || row->series == nullptr || !row->series->TryLock()) return 0;
    const int result = ComputeLocked(item, *row, false);
    row->series->Unlock();
    return result;
}

int CDataColumn::OnSeriesLoaded(CQuoteItem& item, CDataSeries* series) {
    const DataColumnRow* row = FindRow(item);
    if (row == nullptr || series == nullptr || row->series != series) return 0;
    return Recompute(item, true);
}

// Only says whether the row hears the series: the grid then asks
// RecalcOnBar, whose answer tells whether the cell changed. Computing here
// too would leave nothing changed for that answer, and the cell unflashed.
int CDataColumn::OnBarChanged(CQuoteItem& item, CDataSeries* series) {
    const DataColumnRow* row = FindRow(item);
    return row != nullptr && series != nullptr && row->series == series ? 1 : 0;
}

void CDataColumn::SaveItems(CTaggedFile& file) const {
    file.WriteInt(kTagInterval, m_interval);
}

void CDataColumn::LoadItem(const CTaggedItem& item) {
    if (item.GetTag() == kTagInterval) LoadIntItem(item, m_interval);
}

void CDataColumn::Save(CTaggedFile& file) const {
    file.BeginGroup();
    // The base record comes first inside the group, and Load has to read in the same order before
    // it loops over the kind's items.
    CQuoteColumn::Save(file);
    SaveItems(file);
    file.EndGroup();
}

void CDataColumn::Load(CTaggedFile& file) {
    file.BeginGroup();
    CQuoteColumn::Load(file);
    while (const CTaggedItem* item = file.ReadItem()) LoadItem(*item);
    file.EndGroup();
}
