#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/ui/gdi/log_font.h"
#include "platform/ui/window/drag_drop.h"
#include "plotmere/charts/view/child_view.h"
#include "plotmere/windows/quotes/quote_rows.h"
#include "plotmere/windows/sheet/quote_sheet_colors.h"
#include "plotmere/windows/sheet/quote_sheet_feed.h"
#include "plotmere/windows/sheet/quote_sheet_layout.h"
#include "plotmere/windows/sheet/quote_sheet_model.h"

class CColumnSlot;
class CQuoteColumn;
class CQuoteItem;
class CTaggedFile;
class StatusLine;
struct CCellEditDone;

namespace platform::ui {
class Menu;
struct PrintJob;
}  // namespace platform::ui

// The quote sheet: a spreadsheet-like view with one live quote a row (a
// CQuoteItem holding the symbol's quote handle and a daily series) and one
// value a column (a CColumnSlot holding a CQuoteColumn). Quote updates arrive
// on the feed's thread, flash the cells they change for 3 seconds and repaint
// only those cells; series notices come as 0x81F5 on the window's thread.
// The user types symbols and texts into cells with the in-place editor,
// moves with the keys, the mouse, the wheel and the scroll bars, and drags
// the header's edges. Clicks on the header sort the rows; symbols move
// through the clipboard, by drag and drop and through files; the sheet goes
// to CSV files, the "My Lists" folder and paper.
//
// The rows, columns and sort keys are a CQuoteSheetModel the window holds;
// its lock is the sheet lock. Rows and columns change on the window's
// thread only; the feed's thread reads them under the lock.
class CQuoteSheetWnd : public CChildView,
                       public IQuoteRows,
                       private IQuoteSheetFeed,
                       private platform::ui::DropTarget {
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
    // kMouseRowPress is a press on a row that has not yet gone the drag
    // distance: a click until it does, then kMouseRowDrag.
    static constexpr int32_t kMouseIdle = 0;
    static constexpr int32_t kMouseColumnWidth = 1;
    static constexpr int32_t kMouseHeaderPress = 2;
    static constexpr int32_t kMouseRowDrag = 4;
    static constexpr int32_t kMouseHeaderHeight = 8;
    static constexpr int32_t kMouseRowPress = 16;
    static constexpr int32_t kMouseMoved = 0x100;

    CQuoteSheetWnd();
    ~CQuoteSheetWnd() override;

    // The sheet lock, for the operations on rows and columns as a whole
    // (sorting, layouts) that other parts of the sheet add.
    platform::RankedRecursiveMutex& GetLock() const { return m_model.GetLock(); }
    // The rows, columns and sort keys as the window shows them.
    const CQuoteSheetModel& Model() const { return m_model; }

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
    bool HasScriptColumns() const { return m_model.HasScriptColumns(); }
    // The factory's column of the type, titled (and reading the field, for
    // the quote-field kinds), into the column's slot in place of its column,
    // or into a new slot of the width appended when the column doesn't
    // exist; every row is added to it. Null, and nothing changed, when the
    // factory makes none.
    CQuoteColumn* ReplaceOrAppendColumn(int32_t column, int32_t typeId, const std::string& title,
                                        int32_t fieldId, int32_t width);
    // The column into the slot in place of its column, or into a new slot of
    // the width appended when the slot doesn't exist; every row is added to
    // it. Null, and nothing changed, for a null column.
    CQuoteColumn* PlaceColumn(int32_t column, std::unique_ptr<CQuoteColumn> made, int32_t width);
    // The column into a new slot of the width inserted at the index, or
    // appended when the index is outside the slots; every row is added to
    // it. Null, and nothing changed, for a null column.
    CQuoteColumn* InsertColumn(int32_t column, std::unique_ptr<CQuoteColumn> made, int32_t width);
    // Every slot goes and the default columns come (quote_sheet_defaults.cpp):
    // Symbol, High, Low, Trade, Change, Net%, the catalogue's "PowerRank",
    // "TechRank", "SharesShort", the ready-made "Shrs Shrt %Flt", the
    // catalogue's "ShortRank", "ShortRatio", "Type", "QlnTradingRank",
    // "CycleR", QTD and "FutureJuice40" (a record the catalogue lacks, or a
    // script column without the scripting layer, gives no column); 25 empty
    // rows are appended, also to a sheet that has rows, and every row is
    // added to the columns, each column at least as wide as its title and
    // two blanks; the first row and column show.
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

    // --- Layouts (quote_sheet_layout_file.cpp) ------------------------------
    // Writes the layout record: the settings, the columns and, with `rows`,
    // the rows; with `placement` also the frame's placement and the view's
    // title.
    void WriteLayoutRecord(CTaggedFile& file, bool placement, bool rows) const;
    // Reads a whole layout record into a copy of its own and applies it only
    // when the record ended cleanly: the settings, the columns (quote-field
    // columns of an unknown field dropped) with every row added, with `rows`
    // the rows in place of the sheet's, with `placement` the frame's place.
    // A font or placement of the wrong size is passed over; the slots and
    // rows are those the file holds, the counts it gives not trusted. False,
    // and the sheet as it was, for a damaged record, and with `wholeFile` for
    // a file that goes on after the record.
    bool ReadLayoutRecord(CTaggedFile& file, bool placement, bool rows, bool wholeFile = false);
    // Item 100 = 1000, then the record (no placement; rows with `rows`),
    // written to a temporary file renamed over the path. False, with the
    // reason in *error when given, when it can't be written.
    bool SaveLayoutFile(const std::string& path, bool rows, std::string* error = nullptr) const;
    enum class LayoutLoad { kLoaded, kNotOpened, kNotALayout, kDamaged };
    // Reads a file SaveLayoutFile wrote (no placement). A file that can't be
    // opened, or whose first item isn't 100, changes nothing.
    LayoutLoad LoadLayoutFile(const std::string& path, bool rows);
    // The user's default layout: "DEFAULT.qlo" in the user data folder.
    static std::string DefaultLayoutPath();
    // The workspace's record: placement and rows unless told otherwise.
    void LoadLayout(CTaggedFile& file, bool keepSymbol, bool ignorePlacement) override;
    void SaveLayout(CTaggedFile& file, bool withoutPlacement) override;
    // A new sheet takes the default layout when there is one.
    void LoadDefaultLayout() override;

    // --- Menus and commands -------------------------------------------------
    // The context menu of a right click at the client point, as it would
    // show: "QSH" at or above the header's bottom (the clicked column the one
    // under the point), else "QS" (the clicked row the one under it; none in
    // the row-number column or left of the columns), with its items grayed
    // and checked. Sets the clicked index. (quote_sheet_context_menu.cpp)
    std::unique_ptr<platform::ui::Menu> ContextMenuAt(platform::ui::Point client);
    // The nine value-line columns in the order 0, 2, 1, 3..8: the first in
    // place of the column, each next one in a new slot right of the one
    // before; all appended when the column doesn't exist.
    // (quote_sheet_column_commands.cpp)
    void AddAllValueLines(int32_t column);
    // The "Position" dialog on the row's position (nothing for a row without
    // a quote): on OK the size, negative for a short position, the entry
    // price and the profit. (quote_sheet_settings.cpp)
    void EditPosition(int32_t row);
    // The "Quote Sheet Colors", font and "Title" dialogs; OK keeps the new
    // values.
    void EditColors();
    void EditFont();
    void EditTitleTemplate();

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
    // While locked, header clicks leave the sort as it is and its marks
    // show red.
    void SetSortLock(bool lock);
    // The title template: a "%d" in it shows as today's date (MM/DD/YY).
    const std::string& GetTitleTemplate() const { return m_titleTemplate; }
    void SetTitleTemplate(std::string titleTemplate);
    // The template with the date put in; becomes the window's text, and the
    // frame's caption follows (0x800B to the parent).
    std::string ShownTitle() const;
    void ShowTitle();

    // --- Sorting (quote_sheet_sort.cpp) ---------------------------------------
    // The keys, primary first. A key's column index follows its column when
    // columns move; a key whose column goes goes with it.
    const std::vector<CSortKey>& GetSortKeys() const { return m_model.GetSortKeys(); }
    // A click on the header of the column (see ChangeSortKeys), then the rows
    // sorted; nothing for an empty slot, a column that doesn't exist, or
    // while the sort lock is on.
    void ClickSortColumn(int32_t column, bool control);
    // Sorts the rows by the keys under the lock and marks the workspace
    // modified (without keys the rows stay); repaints either way. Rows are
    // sorted only when the keys change, not as quotes change later.
    void SortRows();
    // No keys (a layout that replaces the columns starts without them).
    void ClearSortKeys();

    // --- Clipboard and drag and drop (quote_sheet_clipboard.cpp) ------------
    // The current row's symbol to the clipboard as text (the clipboard is
    // emptied for a row without one); nothing without a current row.
    void CopySymbol();
    // Copy, then the current row is deleted and none is current.
    void CutSymbol();
    // The clipboard's text split at CR, LF and ',' (empty pieces skipped,
    // pieces kept as they are) into consecutive rows from the current row,
    // or after the last row without one; then none is current. Nothing for
    // a clipboard without text.
    void PasteSymbols();
    // The pieces of the text (split as PasteSymbols) into consecutive rows
    // from the row (-1: after the last); the number of pieces put.
    int32_t PutSymbols(const std::string& text, int32_t row);

    // --- Files, lists and the control panel (quote_sheet_files.cpp) ---------
    // Each line of the text file, cut at the first of ",\t-:;", trimmed and
    // upper-cased, into the next row: from row 0 after deleting every row
    // when replacing, else after the last row that has a symbol (an empty
    // line gives an empty row). False when the file can't be read.
    bool ImportSymbolsFile(const std::string& path, bool replace);
    // A CSV file whose first line names text columns (kind 9; found by
    // title or appended) and whose other lines give a symbol (found or
    // appended as a row) and its texts for those columns ("NULL" is an empty
    // text; fields beyond the named columns are ignored; a line without a
    // symbol is passed over). A sheet whose rows are all empty loses them
    // first. Each symbol is shown on the status line. False when the file
    // can't be read.
    bool ImportCustomDataFile(const std::string& path, StatusLine& status);
    // Writes every row's symbol that is not empty, one a line; the file is
    // replaced whole or not at all. False when it can't be written.
    bool ExportSymbolsFile(const std::string& path) const;
    // The sheet as comma-separated values: the title of every slot (hidden
    // ones too, empty slots empty), then the cell texts of every row that
    // has a quote handle. A field holding ',', '"' or a line end is quoted.
    std::string DataAsCsv() const;
    // Writes DataAsCsv, replacing the file whole or not at all; false when
    // it can't be written.
    bool ExportDataFile(const std::string& path) const;
    // The title template, then the symbols, into the next free list file of
    // the user's "Lists" folder, and the server's "My Lists" folder is
    // rebuilt. The path written, or nothing (and no change) when there was
    // no free name or the file couldn't be written.
    std::optional<std::string> SaveToMyLists() const;

    // --- Printing (quote_sheet_print.cpp) -----------------------------------
    // Prints the sheet on the job's printer: the shown title, the header and
    // the rows in bands of the columns that fit the page's width (at least
    // one column a band, cut where it leaves the page), each band cut into
    // pages of the rows that fit its height (at least one row a page), pages
    // numbered across the bands, the footer line beside the page number.
    // The job's copies are printed page by page when not collated, else as
    // whole runs. False when the printer refused the document (the user is
    // told why) or a page.
    bool Print(platform::ui::PrintJob& job);

    // Where everything is now.
    CQuoteSheetLayout CurrentLayout() const;
    // Recomputes the measures from the font and the client size.
    void MeasureFont();
    void UpdateScrollBars();

    void Draw(platform::ui::DeviceContext& dc) override;
    // Draw clipped to the client area, over the grid's colour.
    void DrawToDC(platform::ui::DeviceContext& dc) override;
    // A sheet shows the symbols of its rows: the application's current symbol
    // leaves it as it is.
    void ApplyCurrentSymbol(bool /*force*/) override {}

    // The callback its rows' quotes are made with: `user` is the sheet's id.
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

    // --- The rows' quotes and series (quote_sheet_rows.cpp) ---
    uint32_t SubscribeRow(CQuoteItem& item) override;
    void RequestQuote(uint32_t quote) override;
    void ReleaseRow(feed::Quote quote, CDataSeries* series) override;
    // The first visible column a valid, shown one again (-1 when none is).
    void FixFirstColumn();
    // After the rows or columns changed: the sort keys follow, the scroll
    // bars and the painting, and the workspace is marked modified.
    void Changed();

    // --- Updates (quote_sheet_updates.cpp) ---
    void OnQuoteUpdated(uint32_t handle);
    void OnQuoteComplete(uint32_t handle);
    platform::ui::LRESULT OnSeriesNotice(platform::ui::WPARAM code, platform::ui::LPARAM value);
    // Under the lock: the cell flashes until the deadline, and the flash
    // timer visits its row.
    void Flash(CQuoteItem& item, int32_t column, uint64_t deadline);
    void ExpireFlashes();

    // --- Painting (quote_sheet_paint.cpp) ---
    void DrawLabels(platform::ui::DeviceContext& dc, const CQuoteSheetLayout& layout);
    void DrawRows(platform::ui::DeviceContext& dc, const CQuoteSheetLayout& layout);
    // Text goes `space` pixels in from the cell's side it is aligned to.
    void DrawCell(platform::ui::DeviceContext& dc, const platform::ui::Rect& cell, int32_t slot,
                  const CQuoteItem& item, platform::ui::COLORREF rowBack, int32_t space);
    platform::ui::COLORREF RowBack(int32_t row) const;
    void DrawCurrentCell(platform::ui::DeviceContext& dc, const CQuoteSheetLayout& layout);
    void DrawHeader(platform::ui::DeviceContext& dc, const CQuoteSheetLayout& layout);
    // A column's title button with its sort marks.
    void DrawHeaderCell(platform::ui::DeviceContext& dc, const platform::ui::Rect& cell,
                        int32_t slot);

    // --- Mouse (quote_sheet_mouse.cpp) ---
    void OnLeftDown(uint32_t flags, platform::ui::Point point);
    void OnLeftUp(uint32_t flags, platform::ui::Point point);
    void OnLeftDoubleClick(platform::ui::Point point);
    void OnMove(uint32_t flags, platform::ui::Point point);
    void PressRow(int32_t row, platform::ui::Point point);
    // The pressed row's cell becomes current, with the symbol notice.
    void ClickPressedRow();
    // Drags the pressed row's symbol; a drag that ends in no copy makes its
    // cell current as a click does.
    void DragPressedRow();
    // The column under the point, else the current column.
    int32_t ColumnAtOrCurrent(platform::ui::Point point) const;
    void ShowCursorAt(platform::ui::Point point);
    // The shown column whose right edge is near x with a hidden slot after it.
    int32_t HiddenEdgeAt(const CQuoteSheetLayout& layout, int32_t x) const;

    // --- Sorting (quote_sheet_sort.cpp) ---
    void DrawSortMark(platform::ui::DeviceContext& dc, const platform::ui::Rect& cell,
                      int32_t key) const;

    // --- Clipboard, drag and drop (quote_sheet_clipboard.cpp) ---
    uint32_t OnDragOver(const platform::ui::DragData& data, uint32_t keyState,
                        platform::ui::Point client, uint32_t allowed) override;
    bool OnDrop(const platform::ui::DragData& data, uint32_t effect,
                platform::ui::Point client) override;
    // The row dragged out of this sheet goes to the row `target`.
    void MoveRow(int32_t row, int32_t target);

    // --- Printing (quote_sheet_print.cpp) ---
    struct PaperPage;
    void PrintPage(platform::ui::DeviceContext& dc, const PaperPage& page, const std::string& title,
                   const std::string& footer);

    // --- The commands on the sheet as a whole (quote_sheet_files.cpp) ---
    bool OnSheetCommand(uint32_t id);
    void ImportSymbols();
    void ImportCustomData();
    void ExportSymbols();
    void ExportData();
    void ToMyLists();
    void PrintSheet();
    // The slot of the first text column (kind 9) of the title, else of a new
    // one appended; -1 when none can be made.
    int32_t TextColumnTitled(const std::string& title);

    // --- Keys, editing and scrolling (quote_sheet_keys.cpp) ---
    void MoveCurrentColumn(int32_t step);
    void OnEditDone(const CCellEditDone& done);
    void ScrollColumnIntoView(int32_t column);

    // --- Menus and commands ---
    bool OnContextMenu(platform::ui::WindowHandle clicked, platform::ui::Point screen) override;
    bool OnLayoutCommand(uint32_t id);
    bool OnColumnCommand(uint32_t id);
    bool OnSettingsCommand(uint32_t id);
    // A new column whose Properties dialog runs first, inserted at the
    // clicked column on OK.
    void InsertEditedColumn(std::unique_ptr<CQuoteColumn> made);
    void LoadLayoutCommand(bool rows);
    void SaveLayoutCommand(bool rows);
    void LoadDefaultLayoutCommand();
    void SaveDefaultLayoutCommand();
    void FactoryDefaults();

    CQuoteSheetModel m_model;
    const uint32_t m_sheetId;
    // The window the feed thread invalidates and posts to, under the lock.
    platform::ui::WindowHandle m_notifyWindow = platform::ui::kNoWindow;
    // The layout last painted, which the feed thread invalidates cells in.
    CQuoteSheetLayout m_paintedLayout;
    // The rows (by row id) with a cell flashing, under the lock.
    std::unordered_set<uint64_t> m_flashingRows;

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
    // The row a press in the rows was on, and where the press was.
    int32_t m_pressedRow = -1;
    platform::ui::Point m_pressPoint;

    platform::ui::WindowHandle m_editor = platform::ui::kNoWindow;
    // Counts the editor's notices, so BeginEdit knows whether its editor
    // already ended while it opened.
    uint64_t m_editsFinished = 0;
    bool m_closing = false;
};
