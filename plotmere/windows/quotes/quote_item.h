#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/window_handle.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/feed/quote.h"
#include "plotmere/windows/quotes/flash_list.h"

class CDataSeries;
class CTaggedFile;
class IQuoteRows;

// One row of a quote grid: the symbol with its live quote handle of the data
// feed, the user's position in it with profit and loss, an optional daily
// data subscription, and the columns whose cells flash.
//
// The owner (the grid) creates the quote handle and the subscription and
// hands them over; the row releases them. Symbol, handles and position are
// read and written under the grid's lock; the flash list guards itself.
class CQuoteItem {
public:
    // Saved item tags.
    static constexpr int32_t kTagSymbol = 102;
    static constexpr int32_t kTagPositionType = 198;
    static constexpr int32_t kTagPositionSize = 289;
    static constexpr int32_t kTagEntryPrice = 275;
    static constexpr int32_t kTagPositionWord = 276;

    // The grid that shows the row, when there is one, lets columns number
    // their entries by row.
    explicit CQuoteItem(platform::ui::WindowHandle owner, const IQuoteRows* grid = nullptr);
    // Releases what Release would.
    ~CQuoteItem();
    CQuoteItem(const CQuoteItem&) = delete;
    CQuoteItem& operator=(const CQuoteItem&) = delete;

    // Unique in the process and kept for the row's life, also across symbol
    // changes: columns keep their per-row state by it, never by address.
    uint64_t GetRowId() const { return m_rowId; }
    platform::ui::WindowHandle GetOwner() const { return m_owner; }
    const IQuoteRows* GetGrid() const { return m_grid; }

    const std::string& GetSymbol() const { return m_symbol; }
    void SetSymbol(std::string symbol) { m_symbol = std::move(symbol); }
    // 0 = none.
    uint32_t GetQuoteHandle() const { return m_quote.Id(); }
    // The row holds the quote from now on; one it held before is released.
    void SetQuote(feed::Quote quote) { m_quote = std::move(quote); }
    // Hands the quote on (to be released outside the grid's lock, say).
    feed::Quote TakeQuote() { return std::move(m_quote); }
    // A series of the router with the owner as its client, or null. The row
    // takes over that reference and releases it.
    CDataSeries* GetSeries() const { return m_series; }
    void SetSeries(CDataSeries* series) { m_series = series; }

    // Releases the quote handle to the adapter and the subscription to the
    // router, and forgets both.
    void Release();

    // The position: type -1 = none, size negative when short, the entry price
    // and a further word that the grid keeps.
    int32_t GetPositionType() const { return m_positionType; }
    void SetPositionType(int32_t type) { m_positionType = type; }
    double GetPositionSize() const { return m_positionSize; }
    void SetPositionSize(double size) { m_positionSize = size; }
    double GetEntryPrice() const { return m_entryPrice; }
    void SetEntryPrice(double price) { m_entryPrice = price; }
    int32_t GetPositionWord() const { return m_positionWord; }
    void SetPositionWord(int32_t word) { m_positionWord = word; }
    // (last - entry) x size, and (last - entry) / entry x 100 negated for a
    // short position; the no-value marker until computed or when they have
    // no value.
    double GetProfit() const { return m_profit; }
    double GetPercentProfit() const { return m_percentProfit; }

    // Recomputes profit and percent profit from the last trade (field 11).
    // Nothing changes when the quote has no last trade. Without an entry
    // price both become no value, and the percent profit has none for an
    // entry price of 0; never an infinity or NaN.
    void UpdateProfit();
    // UpdateProfit when there is an entry price, the size is not 0 and the
    // quote's update changed the last trade.
    void UpdateProfitIfChanged();

    // Deadlines and now are monotonic milliseconds (platform::MonotonicMilliseconds).
    void SetFlash(int32_t column, uint64_t deadline) { m_flashes.Set(column, deadline); }
    bool IsFlashing(int32_t column) const { return m_flashes.Contains(column); }
    bool HasFlashes() const { return m_flashes.GetCount() > 0; }
    // True when any flash ended; the columns whose flash ended are appended
    // to `ended` when one is given.
    bool ExpireFlashes(uint64_t now, std::vector<int32_t>* ended = nullptr) {
        return m_flashes.Expire(now, ended);
    }

    // One group: the symbol, then a group of the position.
    void Save(CTaggedFile& file) const;
    // Reads the group written by Save; fields the file lacks keep their
    // values and unknown items are skipped. False when the file was damaged
    // or holds no further group here (the end of a list of rows).
    bool Load(CTaggedFile& file);

private:
    void LoadPosition(CTaggedFile& file);

    const uint64_t m_rowId;
    const platform::ui::WindowHandle m_owner;
    const IQuoteRows* const m_grid;
    std::string m_symbol;
    feed::Quote m_quote;
    CDataSeries* m_series = nullptr;
    int32_t m_positionType = -1;
    double m_positionSize = 0.0;
    double m_entryPrice = kNoValue;
    int32_t m_positionWord = 0;
    double m_profit = kNoValue;
    double m_percentProfit = kNoValue;
    CFlashList m_flashes;
};
