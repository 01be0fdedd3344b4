#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/gdi/log_font.h"
#include "platform/ui/window/drag_drop.h"
#include "platform/ui/window/window.h"

struct CCellEditDone;

// A small spreadsheet for entering symbol lists in dialogs (the pair
// dialogs' long and short sides, the custom auto-print list): a header row
// of column titles, rows of text cells, a current cell with a focus
// rectangle, editing in place with the cell editor, keyboard navigation, a
// context menu (Paste, Insert, Delete), and pasting or dropping text, which
// is split into rows and cells and upper-cased. The grid always ends with
// one empty row into which the user types; a value stored in it appends the
// next one.
//
// Dialogs declare it as a custom control of the class kClassName and reach
// it as this object; it takes its parent's font (kWmGetFont) on the first
// AddColumn. In a dialog it keeps the arrows and characters, and leaves Tab,
// Enter and Esc to the dialog.
class CEditGridCtrl : public platform::ui::Window {
public:
    static constexpr const char* kClassName = "EditGridControl";
    // The cell editor's control id.
    static constexpr uint32_t kEditorId = 100;
    // The context menu's commands (menu 265).
    static constexpr uint32_t kCmdPaste = 57637;
    static constexpr uint32_t kCmdInsert = 109;
    static constexpr uint32_t kCmdDelete = 1011;

    // A column and a row; -1 for none.
    struct Cell {
        int32_t column = -1;
        int32_t row = -1;
        bool operator==(const Cell&) const = default;
    };

    CEditGridCtrl();
    ~CEditGridCtrl() override;

    // Accepts text dropped from other windows and programs (the owning
    // dialog calls it when it opens). False when the grid has no window.
    bool RegisterDropTarget();

    // A column right of the last one (the first at 0), the client width
    // times fraction wide (truncated), titled. Takes the font first.
    void AddColumn(const std::string& title, double fraction);
    // count rows of empty cells (at least one: the input row), the first
    // one shown and current; the scroll range follows.
    void SetRowCount(int32_t count);
    // Stores the text; rows are added (empty) until the row exists, and a
    // value put in the last row appends a new empty one. Nothing for a
    // column past the last; false (and nothing changed) for a negative
    // column or row.
    bool SetCell(int32_t column, int32_t row, const std::string& text);
    // False, and text untouched, for a cell outside the grid.
    bool GetCell(int32_t column, int32_t row, std::string& text) const;
    // An empty row before index (past the end: at the end); nothing for a
    // negative index. Marks the grid modified.
    void InsertRow(int32_t index);
    // Removes the row; the last row (the input row) only has its cells
    // emptied. Nothing outside the rows. Marks the grid modified.
    void DeleteRow(int32_t index);
    // Once: the parent's font becomes the grid's, which gives the row height
    // (the font's height + 3), the text indent (a blank's width) and how
    // many rows the client area shows below the header.
    void InitFont();

    // The lines of text (ending at CR or LF) as new rows inserted before
    // `row` (outside the rows: before the input row), in order: leading
    // white space of a line and empty lines skipped, each line cut into
    // cells at Tab or ',' and each cell upper-cased, stored from `column`
    // (none: the first) rightwards, the cells past the last column dropped.
    void PasteText(std::string_view text, int32_t column, int32_t row);
    // Opens the cell editor over the current cell (scrolled into view) with
    // the opening key (CCellEdit's rules), upper-casing. Nothing without a
    // current cell.
    void BeginEdit(uint32_t key);

    // The cell under a client point: none above the rows' area (the
    // header); no row past the last; the last column right of the columns.
    Cell HitTest(platform::ui::Point client) const;
    // Makes the row visible, scrolling as little as needed.
    void ScrollIntoView(int32_t row);

    int32_t GetRowCount() const { return static_cast<int32_t>(m_rows.size()); }
    int32_t GetColumnCount() const { return static_cast<int32_t>(m_columns.size()); }
    Cell GetCurrentCell() const { return m_current; }
    int32_t GetFirstVisibleRow() const { return m_firstVisible; }
    int32_t GetVisibleRows() const { return m_visibleRows; }
    int32_t GetRowHeight() const { return m_rowHeight; }
    // The client rectangle of a cell's row band in a column.
    platform::ui::Rect CellRect(int32_t column, int32_t row) const;
    // Set by every edit, insertion and deletion.
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    // The open cell editor; kNoWindow when none.
    platform::ui::WindowHandle GetEditor() const;

protected:
    platform::ui::LRESULT WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                     platform::ui::LPARAM lParam) override;
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;
    bool OnEraseBkgnd(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnSetFocus(platform::ui::WindowHandle losing) override;
    void OnKillFocus(platform::ui::WindowHandle taking) override;
    void OnMouse(uint32_t message, uint32_t flags, platform::ui::Point point) override;
    void OnChar(uint32_t character, uint32_t repeat) override;
    void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;
    void OnVScroll(uint32_t code, int32_t position) override;
    bool OnMouseWheel(uint32_t flags, int32_t delta, platform::ui::Point screen) override;
    bool OnContextMenu(platform::ui::WindowHandle clicked, platform::ui::Point screen) override;
    bool OnCommand(uint32_t id) override;

private:
    struct Column {
        std::string title;
        int32_t left = 0;
        int32_t width = 0;
    };

    // Takes dragged text in the copy effect.
    class DropTarget final : public platform::ui::DropTarget {
    public:
        explicit DropTarget(CEditGridCtrl& grid) : m_grid(grid) {}
        uint32_t OnDragOver(const platform::ui::DragData& data, uint32_t keyState,
                            platform::ui::Point client, uint32_t allowed) override;
        bool OnDrop(const platform::ui::DragData& data, uint32_t effect,
                    platform::ui::Point client) override;

    private:
        CEditGridCtrl& m_grid;
    };

    std::vector<std::string> EmptyRow() const;
    bool HasCurrentCell() const;
    int32_t LastRow() const { return GetRowCount() - 1; }
    void MeasureRows();
    void UpdateScrollRange();
    void SetFirstVisible(int32_t row);
    void OnEditFinished(const CCellEditDone& done);
    // The navigation, Insert and Delete keys; false for others.
    bool MoveByKey(uint32_t key);
    void ShowContextMenu(Cell cell, platform::ui::Point screen);
    void PasteClipboard(Cell at);

    std::vector<Column> m_columns;
    std::vector<std::vector<std::string>> m_rows;
    int32_t m_firstVisible = 0;
    int32_t m_maxScroll = 0;
    Cell m_current;
    int32_t m_rowHeight = 0;
    int32_t m_visibleRows = 0;
    bool m_fontReady = false;
    std::optional<platform::ui::LogFont> m_font;
    int32_t m_indent = 0;
    bool m_modified = false;
    bool m_focused = false;
    DropTarget m_dropTarget{*this};
    Cell m_menuCell;
    platform::ui::WindowHandle m_editor = platform::ui::kNoWindow;
    // Counts the editors' notices, so that BeginEdit knows whether its
    // editor already ended while it opened (an opening Esc).
    uint64_t m_editsFinished = 0;
};
