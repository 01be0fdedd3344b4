#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "plotmere/core/series/no_value.h"
#include "plotmere/windows/quotes/quote_column.h"
#include "plotmere/windows/quotes/rows_by_subject.h"

class CTaggedItem;

// What a data column keeps for one grid row: the row's own series (a
// reference of the router with the column's owner as client; null for a
// row without a symbol), the value and colour shown, and the bar the next
// computation starts from. Kinds add their outputs and carried state.
struct DataColumnRow {
    virtual ~DataColumnRow() = default;

    CDataSeries* series = nullptr;
    double value = kNoValue;
    int32_t color = -1;
    // The last bar the previous computation wrote; the next one resumes
    // there, so a tick costs the same however long the history is.
    int32_t lastBar = 0;
};

// The title of a data column: the stem, ':' and the interval's part, the
// interval's letter for a negative code ("D", "W", ...) and its minutes
// otherwise ("QTD:D", "DMA Channel:15").
std::string DataColumnTitle(std::string_view stem, int32_t interval);

// The base of the data kinds (10, 11, 13, 15-24): each row subscribes to a
// series of the row's symbol at the column's interval, and the kind computes
// the row's value (and, for the coloured kinds, its colour) from it.
//
// Shared rules: AddRow creates the row's record and, for a row with a
// symbol, asks the series router for the series (the symbol's session
// window, the interval's default bar count, the owner as client); RemoveRow,
// RemoveAllRows and the destructor release the series and drop the record.
// OnSeriesLoaded recomputes the row from its first bar when the series is the
// row's own; OnBarChanged tells whether it is, and the two Recalcs recompute
// from the last computed bar, RecalcOnBar on the feed's thread (under the
// sheet's lock) only when the series is free at once, never waiting for it.
// A computation returns 1 only when the value or the colour
// changed; a row without a loaded series, or without the inputs the kind
// needs, keeps no value and returns 0. Records are found by row id, and a
// notice names the rows that hear its series, so a notice costs the same
// however many rows the sheet has.
class CDataColumn : public CQuoteColumn {
public:
    static constexpr int32_t kTagInterval = 103;

    ~CDataColumn() override;

    int32_t GetInterval() const { return m_interval; }
    // Sets the interval and rebuilds the title; rows subscribed before keep
    // their series until they are added again.
    void SetInterval(int32_t interval);
    platform::ui::WindowHandle GetOwner() const { return m_owner; }
    // The row's record, or null for a row the column wasn't told about.
    const DataColumnRow* FindRow(const CQuoteItem& item) const;

    // The row's value formatted by the format code; no text without a value.
    int GetText(const CQuoteItem& item, std::string& text) const override;
    int GetValue(const CQuoteItem& item, double& value) const override;
    void AddRow(CQuoteItem& item) override;
    void RemoveRow(CQuoteItem& item) override;
    void RemoveAllRows() override;
    int Recalc(CQuoteItem& item) override;
    int RecalcOnBar(CQuoteItem& item) override;
    int OnSeriesLoaded(CQuoteItem& item, CDataSeries* series) override;
    int OnBarChanged(CQuoteItem& item, CDataSeries* series) override;
    // The rows whose HeardSeries it is.
    void AddRowsHearingSeries(const CDataSeries* series,
                              std::vector<uint64_t>& rowIds) const override;
    // By the kind's colour rule (CellColors): the condition list, the row's
    // colour as the cell colour, or that with a text colour that contrasts.
    void GetCellColors(const CQuoteItem& item, int32_t& textColor,
                       int32_t& cellColor) const override;

    // A group: the base group, then the kind's items.
    void Save(CTaggedFile& file) const override;
    // Reads the group written by Save; unknown items are skipped.
    void Load(CTaggedFile& file) override;

protected:
    enum class CellColors { kConditions, kCellOnly, kCellAndContrast };

    CDataColumn(const QuoteColumnTraits& traits, platform::ui::WindowHandle owner, int32_t interval,
                CellColors cellColors);

    // The kind's record of a new row.
    virtual std::unique_ptr<DataColumnRow> MakeRow() const;
    // Recomputes the row from row.lastBar with the row's series loaded and
    // locked; 1 when the value or colour changed.
    virtual int Compute(CQuoteItem& item, DataColumnRow& row) = 0;
    // The series a row subscribes to at the column's interval; null (no
    // subscription) for a row without a symbol.
    virtual CDataSeries* Subscribe(const CQuoteItem& item);
    // The series whose notices the row's cell wants: the row's own
    // subscription by default.
    virtual const CDataSeries* HeardSeries(const CQuoteItem& item, const DataColumnRow& row) const;
    // After the row's HeardSeries changed: its notices follow.
    void Relist(const CQuoteItem& item);
    // The title stem DataColumnTitle puts before the interval; empty keeps
    // the title as it is.
    virtual std::string TitleStem() const { return {}; }
    virtual void SaveItems(CTaggedFile& file) const;
    // Takes one item of the kind; the interval by default.
    virtual void LoadItem(const CTaggedItem& item);

    DataColumnRow* FindRow(const CQuoteItem& item);
    void RebuildTitle();
    // Runs Compute under the series lock when the row has a loaded series;
    // fromStart recomputes from the first bar.
    int Recompute(CQuoteItem& item, bool fromStart);
    // Recompute with the row's series locked by the caller.
    int ComputeLocked(CQuoteItem& item, DataColumnRow& row, bool fromStart);
    // 1 when the value or the colour differs from the record's, which takes
    // them.
    static int TakeResult(DataColumnRow& row, double value, int32_t color);

    template <class Row>
    Row* FindRowAs(const CQuoteItem& item) {
        return static_cast<Row*>(FindRow(item));
    }
    template <class Row>
    const Row* FindRowAs(const CQuoteItem& item) const {
        return static_cast<const Row*>(FindRow(item));
    }

private:
    void Unsubscribe(DataColumnRow& row);

    platform::ui::WindowHandle m_owner;
    int32_t m_interval;
    CellColors m_cellColors;
    std::unordered_map<uint64_t, std::unique_ptr<DataColumnRow>> m_rows;
    RowsBySubject<const CDataSeries*> m_hearing;
};

// Reads a colour, int or double item into its field; other types leave it.
void LoadIntItem(const CTaggedItem& item, int32_t& field);
void LoadDoubleItem(const CTaggedItem& item, double& field);
