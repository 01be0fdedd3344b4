#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/gdi/log_font.h"
#include "plotmere/charts/view/child_view.h"
#include "plotmere/windows/quotes/quote_rows.h"
#include "plotmere/windows/sheet/quote_sheet_colors.h"
#include "plotmere/windows/sheet/quote_sheet_layout.h"

class CColumnSlot;
class CQuoteColumn;
class CQuoteItem;
struct CCellEditDone;

// The quote sheet: a spreadsheet-like view with one live quote a row (a
// CQuoteItem holding the symbol's quote handle and a daily series) and one
// value a column (a CColumnSlot holding a CQuoteColumn). Quote updates arrive
// on the feed's thread, flash the cells they change for 3 seconds and repaint
// only those cells; series notices come as 0x81F5 on the window's thread.
// The user types symbols and texts into cells with the in-place editor,
// moves with the keys, the mouse, the wheel and the scroll bars, and drags
// the header's edges.
//
// Locks: the sheet lock (recursive) guards the row and column arrays, every
// row's symbol, handle and position, and the columns' per-row state; it is
// taken before any lock of the data feed or of a series, and quote handles
// and series are released only after it is left. Rows and columns change on
// the window's thread only; the feed's thread reads them under the lock.
class CQuoteSheetWnd : public CChildView, public IQuoteRows {
public:
    // The in-place editor's control id.
    static constexpr uint32_t kEditorId = 100;
    static constexpr uintptr_t kFlashTimer = 1;
    static constexpr uint32_t kFlashTimerPeriod = 1000;
    // How long a changed cell flashes, in milliseconds.
    static constexpr uint64_t kFlashDuration = 3000;
    static constexpr int32_t kDefaultColumnWidth = 75;
    // Rows a new sheet (and Factory Defaults) appends.
    static constexpr int32_t kFactoryRows = 25;
    static constexpr int32_t kUserColumnType = 9;

    // The mouse's modes; kMouseMoved marks a header press that moved a column.
    static constexpr int32_t kMouseIdle = 0;
    static constexpr int32_t kMouseColumnWidth = 1;
    static constexpr int32_t kMouseHeaderPress = 2;
    static constexpr int32_t kMouseRowDrag = 4;
    static constexpr int32_t kMouseHeaderHeight = 8;
    static constexpr int32_t kMouseMoved = 0x100;

    CQuoteSheetWnd();
    ~CQuoteSheetWnd() override;

    // The sheet lock, for the operations on rows and columns as a whole
    // (sorting, layouts) that other parts of the sheet add.
    std::recursive_mutex& GetLock() const { return m_lock; }

    // --- Rows ---------------------------------------------------------------
    // Puts the symbol (null or empty: none) into the row, appending empty rows
    // until the row exists (a negative row appends one). The row's columns
    // forget it, its quote handle and series go, and with a symbol it gets a
    // new handle and the daily series (none without a router) and the columns
    // take it again; then the quote is asked for (its callback may come at
    // once). Marks the workspace modified. Returns the row. Call it on the
    // window's thread, with the window created.
    int32_t SetRowSymbol(const char* symbol, int32_t row);
    // Symbol i into row i.
    void SetSymbols(const std::vector<std::string>& symbols);
    // Appends every row's symbol that is not empty.
    void GetSymbols(std::vector<std::string>& symbols) const;
    // The column's value of the row; no value for a row or column that
    // doesn't exist, an empty slot, or a cell without a value.
    double GetColumnValueByIndex(int32_t row, int32_t column) const;
    // The same for the first column titled so.
    double GetColumnValueByTitle(int32_t row, const std::string& title) const;

    int32_t GetRowCount() const override;
    CQuoteItem* GetRowItem(int32_t row) const override;
    // After the rows changed their order (sorting, moving one): the lookup of
    // rows by quote handle follows.
    void RowsReordered();

    // --- Columns ------------------------------------------------------------
    int32_t GetColumnCount() const;
    // Null outside 0..count-1.
    CColumnSlot* GetColumnSlot(int32_t column) const;
    bool IsColumnHidden(int32_t column) const;
    // While any column is a script column, quote updates are passed on to the
    // window's thread (0x81F5 wParam 10) for them.
    bool HasScriptColumns() const { return m_hasScriptColumns; }
    // The factory's column of the type, titled (and reading the field, for
    // the quote-field kinds), into the column's slot in place of its column,
    // or into a new slot of the width appended when the column doesn't
    // exist; every row is added to it. Null, and nothing changed, when the
    // factory makes none.
    CQuoteColumn* ReplaceOrAppendColumn(int32_t column, int32_t typeId, const std::string& title,
                                        int32_t fieldId, int32_t width);
    // Every slot goes; the default columns come, 25 empty rows are appended
    // and every row is added to the columns, each column at least as wide as
    // its title and two blanks; the first row and column show.
    void BuildFactoryColumns();

    // --- The row and column commands (indexes that don't exist do nothing) --
    // An empty row at the index, or empty rows appended up to it.
    void InsertEmptyRow(int32_t row);
    void DeleteRow(int32_t row);
    void ClearRow(int32_t row);
    void ClearAllRows();
    // An empty slot at the index, or appended (index outside the slots).
    void InsertEmptyColumn(int32_t column);
    void DeleteColumn(int32_t column);
    // The slot stays, empty.
    void ClearColumn(int32_t column);
    void HideColumn(int32_t column);
    // Shows the hidden slot right of the column.
    void ShowHiddenColumn(int32_t column);
    void ShowAllHiddenColumns();
    // The column's Properties dialog; on OK the column takes every row again.
    void EditColumnProperties(int32_t column);

    // --- Current cell, scrolling and editing --------------------------------
    // Makes the cell current (-1: none), scrolling the row into view when it
    // changed and the columns until the column fits when it changed; with
    // notify, an existing row's symbol becomes the control panel's.
    void MakeCurrent(int32_t row, int32_t column, bool notify);
    int32_t GetCurrentRow() const { return m_currentRow; }
    int32_t GetCurrentColumn() const { return m_currentColumn; }
    int32_t GetFirstVisibleRow() const { return m_firstRow; }
    // -1 while every column is hidden.
    int32_t GetFirstVisibleColumn() const { return m_firstColumn; }
    void SetFirstVisibleRow(int32_t row);
    void SetFirstVisibleColumn(int32_t column);
    // The column of the last header click or menu, or the row of the last
    // click or menu in the rows; -1 none.
    int32_t GetClickedIndex() const { return m_clicked; }
    void SetClickedIndex(int32_t index) { m_clicked = index; }
    int32_t GetMouseMode() const { return m_mouseMode; }
    // Opens the editor over the current cell with the key that opened it (0
    // none): a text column's cell of an existing row edits its text, any
    // other cell the row's symbol (upper-cased) when the key is 0 or a
    // printable character from 33. Without a current cell the first shown
    // cell becomes current.
    void BeginEdit(uint32_t key);
    // The open editor; kNoWindow when none.
    platform::ui::WindowHandle GetEditor() const;
    // Ends an open editor (its edit discarded).
    void DestroyEditor();

    // --- Appearance ---------------------------------------------------------
    const QuoteSheetColors& GetColors() const { return m_colors; }
    void SetColors(const QuoteSheetColors& colors);
    const platform::ui::LogFont& GetFont() const { return m_font; }
    // A new font and the measures that follow from it.
    void SetFont(const platform::ui::LogFont& font);
    int32_t GetRowHeight() const { return m_rowHeight; }
    int32_t GetHeaderHeight() const { return m_headerHeight; }
    // Kept at least the font's height + 4.
    void SetHeaderHeight(int32_t height);
    int32_t GetSpaceWidth() const { return m_spaceWidth; }
    int32_t GetRowNumberWidth() const { return m_rowNumberWidth; }
    int32_t GetLabelHeight() const { return m_labelHeight; }
    int32_t GetVisibleRowCount() const { return m_visibleRows; }
    bool GetDisplayLabels() const { return m_displayLabels; }
    // The label row with the column letters and the row numbers.
    void SetDisplayLabels(bool display);
    bool GetSortLock() const { return m_sortLock; }
    void SetSortLock(bool lock) { m_sortLock = lock; }
    // The title template: a "%d" in it shows as today's date (MM/DD/YY).
    const std::string& GetTitleTemplate() const { return m_titleTemplate; }
    void SetTitleTemplate(std::string titleTemplate);
    // The template with the date put in; becomes the window's text, and the
    // frame's caption follows (0x800B to the parent).
    std::string ShownTitle() const;
    void ShowTitle();

    // Where everything is now.
    CQuoteSheetLayout CurrentLayout() const;
    // Recomputes the measures from the font and the client size.
    void MeasureFont();
    void UpdateScrollBars();

    void Draw(platform::ui::DeviceContext& dc) override;
    // Draw clipped to the client area.
    void DrawToDC(platform::ui::DeviceContext& dc) override;
    // A sheet shows the symbols of its rows: the application's current symbol
    // leaves it as it is.
    void ApplyCurrentSymbol(bool /*force*/) override {}

    // The quote callback given to ZEBQCreate: `user` is the sheet's id.
    static void OnQuote(uint32_t handle, int32_t reason, uint32_t user);
    uint32_t GetSheetId() const { return m_sheetId; }

protected:
    platform::ui::LRESULT WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                     platform::ui::LPARAM lParam) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;
    void OnTimer(uintptr_t id) override;
    void OnHScroll(uint32_t code, int32_t position) override;
    void OnVScroll(uint32_t code, int32_t position) override;
    bool OnMouseWheel(uint32_t flags, int32_t delta, platform::ui::Point screen) override;
    void OnMouse(uint32_t message, uint32_t flags, platform::ui::Point point) override;
    void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;
    void OnChar(uint32_t character, uint32_t repeat) override;
    bool OnCommand(uint32_t id) override;
    void OnCaptureChanged(platform::ui::WindowHandle newHolder) override;

private:
    using RowPtr = std::unique_ptr<CQuoteItem>;

    // --- Rows and columns (quote_sheet_rows.cpp) ---
    RowPtr NewRow();
    // Under the lock: the row's handle leaves the lookup.
    void ForgetHandle(const CQuoteItem& item);
    void AddRowToColumns(CQuoteItem& item);
    // Under the lock: the row as it leaves the sheet for good.
    void RemoveRowFromColumns(CQuoteItem& item, bool forGood);
    void AddAllRowsTo(CQuoteColumn& column);
    void RecomputeHasScriptColumns();
    // The first visible column a valid, shown one again (-1 when none is).
    void FixFirstColumn();
    // The number of shown slots before the slot, and the slot of the n-th.
    int32_t ShownIndexOf(int32_t column) const;
    int32_t ShownColumn(int32_t n) const;
    int32_t NextShownColumn(int32_t column, int32_t step) const;
    void Changed();

    // --- Updates (quote_sheet_updates.cpp) ---
    void OnQuoteUpdated(uint32_t handle);
    void OnQuoteComplete(uint32_t handle);
    platform::ui::LRESULT OnSeriesNotice(platform::ui::WPARAM code, platform::ui::LPARAM value);
    void ExpireFlashes();

    // --- Painting (quote_sheet_paint.cpp) ---
    void DrawLabels(platform::ui::DeviceContext& dc, const CQuoteSheetLayout& layout);
    void DrawRows(platform::ui::DeviceContext& dc, const CQuoteSheetLayout& layout);
    void DrawCell(platform::ui::DeviceContext& dc, const platform::ui::Rect& cell, int32_t slot,
                  const CQuoteItem& item, platform::ui::COLORREF rowBack);
    void DrawCurrentCell(platform::ui::DeviceContext& dc, const CQuoteSheetLayout& layout);
    void DrawHeader(platform::ui::DeviceContext& dc, const CQuoteSheetLayout& layout);

    // --- Mouse (quote_sheet_mouse.cpp) ---
    void OnLeftDown(uint32_t flags, platform::ui::Point point);
    void OnLeftUp(uint32_t flags, platform::ui::Point point);
    void OnLeftDoubleClick(platform::ui::Point point);
    void OnMove(platform::ui::Point point);
    void PressRow(int32_t row, platform::ui::Point point);
    void ShowCursorAt(platform::ui::Point point);
    // The shown column whose right edge is near x with a hidden slot after it.
    int32_t HiddenEdgeAt(const CQuoteSheetLayout& layout, int32_t x) const;

    // --- Keys, editing and scrolling (quote_sheet_keys.cpp) ---
    void MoveCurrentColumn(int32_t step);
    void OnEditDone(const CCellEditDone& done);
    void ScrollColumnIntoView(int32_t column);

    mutable std::recursive_mutex m_lock;
    const uint32_t m_sheetId;
    // The window the feed thread invalidates and posts to, under the lock.
    platform::ui::WindowHandle m_notifyWindow = platform::ui::kNoWindow;
    std::vector<std::unique_ptr<CColumnSlot>> m_columns;
    std::vector<RowPtr> m_rows;
    // The row of each quote handle, under the lock.
    std::unordered_map<uint32_t, int32_t> m_rowOfHandle;
    bool m_hasScriptColumns = false;
    // The layout last painted, which the feed thread invalidates cells in.
    CQuoteSheetLayout m_paintedLayout;

    std::string m_titleTemplate = "Quote Sheet";
    platform::ui::LogFont m_font;
    int32_t m_spaceWidth = 0;
    int32_t m_rowHeight = 1;
    int32_t m_headerHeight = 0;
    int32_t m_labelHeight = 0;
    int32_t m_rowNumberWidth = 0;
    int32_t m_visibleRows = 0;
    QuoteSheetColors m_colors;
    bool m_sortLock = false;
    bool m_displayLabels = false;

    int32_t m_firstColumn = -1;
    int32_t m_firstRow = 0;
    int32_t m_currentRow = -1;
    int32_t m_currentColumn = -1;
    int32_t m_clicked = -1;
    int32_t m_mouseMode = kMouseIdle;
    // Where a drag started, and the height or width it started from.
    int32_t m_dragAnchor = 0;
    int32_t m_dragStart = 0;
    // The row a press in the rows was on.
    int32_t m_pressedRow = -1;

    platform::ui::WindowHandle m_editor = platform::ui::kNoWindow;
    // Counts the editor's notices, so BeginEdit knows whether its editor
    // already ended while it opened.
    uint64_t m_editsFinished = 0;
    bool m_closing = false;
};
