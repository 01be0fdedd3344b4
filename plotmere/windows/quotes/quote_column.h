#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/window_handle.h"
#include "plotmere/core/conditions/level_set.h"
#include "plotmere/windows/quotes/column_format_choice.h"

class CDataSeries;
class CQuoteItem;
class CTaggedFile;
class IQuoteRows;

namespace platform::ui {
class DeviceContext;
struct Rect;
}  // namespace platform::ui

// What a column kind sets up in its constructor (the factory table).
struct QuoteColumnTraits {
    int32_t typeId = 0;
    // How a value becomes text (FormatValue codes); -1: the kind formats by itself.
    int32_t formatCode = -1;
    int32_t alignment = kAlignLeft;
    int32_t flagA = 0;
    // The grid sorts the column by its cell text instead of its value.
    int32_t sortAsText = 0;
};

// The base of every quote-grid column kind: title, value format, alignment
// and colour conditions, and the operations through which the grid asks a
// column for a cell's text, value and colours and tells it about rows and
// data. The virtual operations are declared in their fixed order (slots 0 to
// 20); a returned 1 means success or a change, 0 nothing. The base answers
// with no text, no value and no change.
//
// A column is used on the interface thread, and from the adapter's thread
// under the grid's lock (FieldChanged, RecalcOnBar); it holds per-row state
// by row id (CQuoteItem::GetRowId), never by the item's address.
class CQuoteColumn {
public:
    // Saved item tags of the base group.
    static constexpr int32_t kTagTitle = 212;
    static constexpr int32_t kTagFormatCode = 167;
    static constexpr int32_t kTagAlignment = 342;

    explicit CQuoteColumn(const QuoteColumnTraits& traits = {});
    CQuoteColumn(const CQuoteColumn&) = delete;
    CQuoteColumn& operator=(const CQuoteColumn&) = delete;

    // 0
    virtual ~CQuoteColumn();
    // 1. Reads the base group: format code, title (an empty saved title keeps
    // the one the kind's constructor gave), alignment and the condition list.
    virtual void Load(CTaggedFile& file);
    // 2. Writes the base group: title, format code, alignment, conditions.
    virtual void Save(CTaggedFile& file) const;
    // 3
    virtual int GetText(const CQuoteItem& item, std::string& text) const;
    // 4
    virtual int GetValue(const CQuoteItem& item, double& value) const;
    // 5
    virtual int GetIntValue(const CQuoteItem& item, uint32_t& value) const;
    // 6. Whether the cell's field changed in the quote update being processed.
    virtual int FieldChanged(const CQuoteItem& item) const;
    // 7. The row joined the grid, or took a new symbol.
    virtual void AddRow(CQuoteItem& item);
    // 8. The row is leaving, or changing its symbol (AddRow follows then).
    virtual void RemoveRow(CQuoteItem& item);
    // 9
    virtual void RemoveAllRows();
    // 10. The column Properties dialog (through GetColumnDialogs()) on copies
    // of the format, alignment and conditions; 1 and the values taken back on
    // OK, else 0 and nothing changes.
    virtual int EditProperties(platform::ui::WindowHandle owner);
    // 11. Recomputes the row; 1 when the shown value changed.
    virtual int Recalc(CQuoteItem& item);
    // 12. The same after a bar or quote change.
    virtual int RecalcOnBar(CQuoteItem& item);
    // 13-17. Series and quote notices (0x81F5 wParam 1, 6/7, 2, 9, 10); 1
    // when the grid should recalculate the row.
    virtual int OnSeriesLoaded(CQuoteItem& item, CDataSeries* series);
    virtual int OnBarChanged(CQuoteItem& item, CDataSeries* series);
    virtual int OnSeriesReloaded(CQuoteItem& item, CDataSeries* series);
    virtual int OnSeriesNotice9(CQuoteItem& item, platform::ui::LPARAM value);
    virtual int OnSeriesNotice10(CQuoteItem& item, platform::ui::LPARAM value);
    // 18. Text and cell colour (COLORREF, -1 = default): the first condition
    // the cell's value meets gives its colour as the cell colour and its
    // second colour as the text colour; both -1 without a value or a match.
    virtual void GetCellColors(const CQuoteItem& item, int32_t& textColor,
                               int32_t& cellColor) const;
    // 19. After a layout load, with the grid's rows in place.
    virtual void AfterLoad(const IQuoteRows& grid);
    // 20. Draws the cell itself, for kinds with flag B set.
    virtual void DrawCell(platform::ui::DeviceContext& dc, const platform::ui::Rect& cell,
                          const CQuoteItem& item);

    // Not one of the slots: the grid deletes the row for good (RemoveRow came
    // first). Kinds drop what they kept for it across symbol changes.
    virtual void OnRowDeleted(const CQuoteItem& item);
    // Not slots either: the rows (by row id) that want the notices of a
    // series or of a quote handle from this column, besides the rows whose
    // own series or quote it is, which the grid knows itself. The grid passes
    // a notice to those rows only, so a kind that subscribes its rows to data
    // of its own names them here. The base names none.
    virtual void AddRowsHearingSeries(const CDataSeries* series,
                                      std::vector<uint64_t>& rowIds) const;
    virtual void AddRowsHearingQuote(uint32_t quote, std::vector<uint64_t>& rowIds) const;

    int32_t GetTypeId() const { return m_typeId; }
    int32_t GetFlagA() const { return m_flagA; }
    int32_t GetFlagB() const { return m_flagB; }
    bool SortsAsText() const { return m_sortAsText != 0; }
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }
    int32_t GetFormatCode() const { return m_formatCode; }
    void SetFormatCode(int32_t code) { m_formatCode = code; }
    int32_t GetAlignment() const { return m_alignment; }
    void SetAlignment(int32_t alignment) { m_alignment = alignment; }
    // The ZEB quote field of the quote-field kinds (1-4).
    int32_t GetFieldId() const { return m_fieldId; }
    void SetFieldId(int32_t id) { m_fieldId = id; }
    CLevelSet& GetConditions() { return m_conditions; }
    const CLevelSet& GetConditions() const { return m_conditions; }

protected:
    // True on the thread that made the column, the interface thread: the
    // feed's thread asks the same operations under the grid's lock, where
    // nothing may wait for a series or run a script.
    bool OnInterfaceThread() const { return std::this_thread::get_id() == m_interfaceThread; }

private:
    const std::thread::id m_interfaceThread = std::this_thread::get_id();
    int32_t m_typeId;
    int32_t m_flagA;
    int32_t m_sortAsText;
    std::string m_title;
    int32_t m_formatCode;
    int32_t m_alignment;
    int32_t m_flagB = 0;
    CLevelSet m_conditions;
    int32_t m_fieldId = 0;
};
