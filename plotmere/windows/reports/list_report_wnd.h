#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gdi/log_font.h"
#include "plotmere/chart_window/embedded/report_wnd.h"
#include "plotmere/windows/lists/list_model.h"
#include "plotmere/windows/reports/report_filter.h"
#include "plotmere/windows/reports/report_table_drawing.h"

class CListEntry;
namespace platform::ui {
class Menu;
class PrintTarget;
}  // namespace platform::ui

// A report window: one server list painted as a table (caption and
// headings, column titles with the sort keys, zebra rows, break rows and the
// columns' condition colours), sorted by header clicks, exported as CSV and
// printed. It never owns the server's models: it points at the current one
// and at the one it waits for (pending), and paints a display copy of its
// own, filtered when it has a filter. Interface thread only.
//
// Made directly it is the control panel's main report (ShowEntry); the
// chart's report panes derive from it (report_panes.h).
class CListReportWnd : public CReportWnd {
public:
    // Commands of its menus.
    static constexpr uint32_t kCmdPrint = 32771;
    static constexpr uint32_t kCmdCreatePair = 32783;
    static constexpr uint32_t kCmdEditPair = 34822;
    static constexpr uint32_t kCmdDeletePair = 34823;
    static constexpr uint32_t kCmdCloseReport = 34825;
    static constexpr uint32_t kCmdAutoChart = 34845;
    static constexpr uint32_t kCmdAutoPrint = 34846;
    static constexpr uint32_t kCmdExport = 34859;
    static constexpr uint32_t kCmdCopyToMainReport = 34868;
    static constexpr uint32_t kCmdImportPairs = 34880;
    static constexpr uint32_t kCmdAutoQuoteSheet = 34999;
    // What the owner message's wParam asks of the owner (lParam the window's
    // handle): the owner runs the command on GetColumnValues or CopyFrom.
    static constexpr uint32_t kOwnerAutoChart = 4;
    static constexpr uint32_t kOwnerAutoPrint = 5;
    static constexpr uint32_t kOwnerCopyToMainReport = 6;
    static constexpr uint32_t kOwnerAutoQuoteSheet = 7;
    // The corner box that opens the general menu.
    static constexpr int32_t kMenuButtonSize = 16;
    // The list type of the pairs folder's lists.
    static constexpr int32_t kPairsListType = 4;
    // Colours.
    static constexpr platform::ui::COLORREF kSelectedBack = 0x80FFFF;
    static constexpr platform::ui::COLORREF kOddBack = 0xCCCCCC;
    static constexpr platform::ui::COLORREF kEvenBack = 0xFFFFFF;
    static constexpr platform::ui::COLORREF kBreakBack = 0x404040;
    static constexpr platform::ui::COLORREF kHoverBar = 0x00FFFF;
    static constexpr platform::ui::COLORREF kGrid = 0x7F7F7F;

    // A command id of 0: the main report.
    explicit CListReportWnd(uint32_t commandId = 0);
    ~CListReportWnd() override;

    // A visible child with both scroll bars, named "Report".
    bool Create(platform::ui::Window* parent, const platform::ui::Rect& rect, uint32_t id) override;

    // What a click on a data row tells the owner: 0 nothing, 1 the row's key
    // cell (wParam its role), above 1 the clicked cell when its column has a
    // role (wParam that role); lParam the cell's text (a `const char*`, valid
    // during the send).
    void SetClickMode(int32_t mode) { m_clickMode = mode; }
    int32_t GetClickMode() const { return m_clickMode; }
    // The filter the display copy is made with: an expression "title op
    // value" (report_filter.h), numeric or text, and a text that replaces
    // the title's addition. An empty expression: no filter.
    void SetFilter(std::string expression, bool numeric, std::string titleSuffix = {});

    // The main report's list: null forgets everything; otherwise the window
    // becomes a client of the list, and one never requested is asked for
    // and waited for, one requested is waited for, a loaded one that isn't
    // current is shown at once.
    void ShowEntry(CListEntry* entry);
    // 0x81F6 kListReady: the pending model becomes current and is shown;
    // ignored for any other model.
    virtual void OnListLoaded(CListModel* model);
    // 0x81F6 kListConditionsApplied: the current model is shown again.
    virtual void OnListChanged(CListModel* model);
    // 0x81F6 kListDetached: the copy on screen is marked "*OLD*" and the
    // models forgotten. Nothing without a display copy.
    void MarkStale();
    // A new display copy of the current model (none without one), laid out.
    void Rebuild();
    // The other window's current model, copied with this window's filter;
    // nothing when it has none.
    void CopyFrom(const CListReportWnd& other);
    // Appends the symbol-column cell of every data row (short rows left
    // out); nothing without a symbol column.
    void GetColumnValues(std::vector<std::string>& values) const;

    // "No data to export." without a copy, a column or a row; else asks for
    // a file (the caption proposed) and writes the copy as CSV (report_csv.h).
    // False when nothing was written.
    bool ExportCsv();
    // The print dialog, then the copy in pages on its printer with page
    // numbers. False when cancelled or nothing printed (a printer that can't
    // start says why).
    bool Print();
    // The copy on pages of a printer whose document is started: columns in
    // bands as wide as the page, rows in pages as tall as it, `copies`
    // (collated: the whole run again; else each page again in place),
    // "Page %d" on each when asked, numbered on from `pageCounter`. Returns
    // the counter after the last page (copies not counted); the same counter
    // when there is nothing to print or a page fails.
    int32_t PrintPages(platform::ui::PrintTarget& printer, int32_t copies, bool collate,
                       int32_t pageCounter, bool pageNumbers);

    // State, for the owner and tests.
    CListModel* GetCurrentModel() const { return m_current; }
    CListModel* GetPendingModel() const { return m_pending; }
    // Null until a model was shown.
    const CListModel* GetDisplayCopy() const { return m_copy.get(); }
    const std::string& GetTitle() const { return m_title; }
    int32_t GetSelectedRow() const { return m_selectedRow; }
    int32_t GetFirstVisibleRow() const { return m_firstRow; }
    int32_t GetFirstVisibleColumn() const { return m_firstColumn; }
    int32_t GetHoveredColumn() const { return m_hoveredColumn; }
    int32_t GetRowHeight() const { return m_rowHeight; }
    int32_t GetHeaderHeight() const { return m_headerHeight; }
    int32_t GetHeaderTextHeight() const { return m_headerTextHeight; }
    int32_t GetTextIndent() const { return m_textIndent; }
    // The first column of the role (1-3); -1 when none.
    int32_t GetKeyColumn(int32_t role) const;
    // The row at a client point below the header; -1 elsewhere or past the
    // last row.
    int32_t RowAt(platform::ui::Point point) const;
    // The column whose span holds x; -1 when none.
    int32_t ColumnAt(int32_t x) const;

    void Draw(platform::ui::DeviceContext& dc) override;

protected:
    // The general menu at a client point (the corner button, a right click).
    virtual void ShowContextMenu(platform::ui::Point client);
    // A right click below the header on the row (-1 past the last).
    virtual void OnRowContextMenu(platform::ui::Point client, int32_t row);
    // The general menu's items.
    virtual std::unique_ptr<platform::ui::Menu> MakeGeneralMenu() const;
    // Whether the model is shown (the "Group" pane keeps its copy).
    virtual bool RebuildsOnChange() const { return true; }

    // The model becomes current: its title is taken and the copy rebuilt.
    void TakeCurrent(CListModel* model);
    void SetPending(CListModel* model) { m_pending = model; }
    void SetCurrent(CListModel* model) { m_current = model; }
    void ShowMenu(const platform::ui::Menu& menu, platform::ui::Point client);
    void SendToOwner(uint32_t wParam, platform::ui::LPARAM lParam) const;

    platform::ui::LRESULT WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                     platform::ui::LPARAM lParam) override;
    void OnCreate() override;
    void OnMouse(uint32_t message, uint32_t flags, platform::ui::Point point) override;
    void OnMouseLeave() override;
    bool OnMouseWheel(uint32_t flags, int32_t delta, platform::ui::Point screen) override;
    void OnVScroll(uint32_t code, int32_t position) override;
    void OnHScroll(uint32_t code, int32_t position) override;
    bool OnContextMenu(platform::ui::WindowHandle clicked, platform::ui::Point screen) override;
    void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;
    bool OnCommand(uint32_t id) override;

private:
    void MeasureFont();
    void Layout();
    void ShiftColumns();
    void UpdateScrollBars();
    void OnLeftButton(uint32_t flags, platform::ui::Point point);
    void OnRowClicked(int32_t row, int32_t x);
    void OnHeaderClicked(int32_t column, bool add);
    void OnHover(platform::ui::Point point);
    void ScrollRows(int32_t firstRow);
    void ScrollColumns(int32_t firstColumn);
    // The pair the context row's first cell names, in the user's pairs; -1
    // when none (or no pairs).
    int32_t ContextPair() const;

    // Painting (list_report_paint.cpp).
    void DrawHeader(platform::ui::DeviceContext& dc, const platform::ui::Rect& client);
    void DrawRow(platform::ui::DeviceContext& dc, const std::vector<ReportColumnSpan>& spans,
                 int32_t row, int32_t top, int32_t right);
    void DrawMenuButton(platform::ui::DeviceContext& dc);

    int32_t m_clickMode = 0;
    CListModel* m_current = nullptr;
    CListModel* m_pending = nullptr;
    std::unique_ptr<CListModel> m_copy;
    int32_t m_listType = 0;
    std::string m_title;

    platform::ui::LogFont m_font;
    int32_t m_rowHeight = 10;
    int32_t m_textOffset = 2;
    int32_t m_textIndent = 4;
    int32_t m_averageCharWidth = 8;
    int32_t m_headerHeight = 32;
    int32_t m_headerTextHeight = 0;

    int32_t m_firstColumn = 0;
    int32_t m_firstRow = 0;
    int32_t m_selectedRow = -1;
    int32_t m_hoveredColumn = -1;
    bool m_trackingMouse = false;
    int32_t m_keyColumns[3] = {-1, -1, -1};
    int32_t m_contextRow = -1;

    ReportFilter m_filter;
};

// The window's report window, or null for any other window (by handle, as
// the owner message names it).
CListReportWnd* ListReportFromHandle(platform::ui::WindowHandle handle);
