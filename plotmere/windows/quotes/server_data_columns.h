#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "plotmere/windows/quotes/data_column.h"

// The kinds whose value is a named array the maker's server fills in a
// series: the array is added to the series and asked for once the series has
// loaded, and the value follows the reload that brings it. They save the
// array's key (169) and colour their cells by the condition list.
struct DataTypeEntry;

class CServerArrayColumn : public CDataColumn {
public:
    static constexpr int32_t kTagKey = 169;

    const std::string& GetKey() const { return m_key; }
    void SetKey(std::string key) { m_key = std::move(key); }

    int RecalcOnBar(CQuoteItem& item) override;
    int OnBarChanged(CQuoteItem& item, CDataSeries* series) override;

protected:
    CServerArrayColumn(const QuoteColumnTraits& traits, platform::ui::WindowHandle owner,
                       int32_t interval, std::string key);

    // Under the series' lock: the named array's index in a loaded series,
    // added when the series lacks it (`added` then set); -1 for a series not
    // loaded or an empty name.
    static int32_t FindOrAddArray(CDataSeries& series, const std::string& name, bool* added);
    // With the series' lock let go, since the router takes the cache's lock
    // (plotmere/core/threads/lock_order.h): asks the server to fill the
    // array FindOrAddArray added.
    static void RequestArray(CDataSeries& series, int32_t index, const std::string& name);
    void SaveItems(CTaggedFile& file) const override;
    void LoadItem(const CTaggedItem& item) override;

    std::string m_key;
};

// 10: a named server data field of the row's symbol, read from the row's own
// daily subscription (two bars), which the column asks for when the row has
// none. Its title comes from the caller; loading looks the key up in the
// server's catalogue: a "%s" in the title becomes "Sector" (else a "%g"
// "Group"), and a format code of -1 the catalogue's decimals. A key the
// catalogue doesn't know empties the title and the key.
class CQuoteColumnServerField final : public CServerArrayColumn {
public:
    explicit CQuoteColumnServerField(platform::ui::WindowHandle owner);
    // The column of a catalogue record: titled by the record's title ("%s"
    // made "Sector", else "%g" "Group"), or by its name (else its key) when
    // it has no title; keyed by its key; formatted by its format code.
    static std::unique_ptr<CQuoteColumnServerField> FromCatalogue(const DataTypeEntry& entry,
                                                                  platform::ui::WindowHandle owner);
    // FromCatalogue of the record keyed so (any mask); null when the
    // catalogue holds none.
    static std::unique_ptr<CQuoteColumnServerField> FromCatalogue(std::string_view key,
                                                                  platform::ui::WindowHandle owner);

    int Recalc(CQuoteItem& item) override;
    int OnSeriesLoaded(CQuoteItem& item, CDataSeries* series) override;
    // The value from the array's last bar when the series is the row's own;
    // 1 when it has one.
    int OnSeriesReloaded(CQuoteItem& item, CDataSeries* series) override;
    void Load(CTaggedFile& file) override;

protected:
    std::unique_ptr<DataColumnRow> MakeRow() const override;
    // The row's subscription is the item's, not the column's.
    CDataSeries* Subscribe(const CQuoteItem& item) override;
    const CDataSeries* HeardSeries(const CQuoteItem& item, const DataColumnRow& row) const override;
    int Compute(CQuoteItem& item, DataColumnRow& row) override;

private:
    int Run(CQuoteItem& item);
};

// 20 "KQO Sector" and 21 "KQO Group": whether the symbol's sector (group)
// six-month high/low field ("SectorSixMonthHiLo", "GroupSixMonthHiLo") is
// above its 30-bar exponential average: 1 "Positive", -1 "Negative", 0 the
// empty text. The cell is green or red by the sign (condition set 3).
class CQuoteColumnSectorGroup final : public CServerArrayColumn {
public:
    CQuoteColumnSectorGroup(platform::ui::WindowHandle owner, bool sector);

    int GetText(const CQuoteItem& item, std::string& text) const override;
    // Asks for the array once the row's series has loaded; 0.
    int OnSeriesLoaded(CQuoteItem& item, CDataSeries* series) override;
    int OnSeriesReloaded(CQuoteItem& item, CDataSeries* series) override;

protected:
    std::unique_ptr<DataColumnRow> MakeRow() const override;
    int Compute(CQuoteItem& item, DataColumnRow& row) override;

private:
    const char* m_arrayName;
};
