// Report windows: filters and display copies, CSV text, the main report's
// models, the mouse, painting, the chart's panes, export and printing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/tests/temp_folder.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/print/print_dialog.h"
#include "platform/ui/print/recording_print_target.h"
#include "platform/ui/window/scroll_bars.h"
#include "platform/ui/window/window_input.h"
#include "platform/ui/window/window_messages.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/windows/conditions/condition_set_list.h"
#include "plotmere/windows/lists/list_folder.h"
#include "plotmere/windows/lists/list_source.h"
#include "plotmere/windows/reports/list_report_wnd.h"
#include "plotmere/windows/reports/report_csv.h"
#include "plotmere/windows/reports/report_filter.h"
#include "plotmere/windows/reports/report_panes.h"

using namespace platform::ui;

namespace {

using Cells = std::vector<std::string>;

// A group's members as the own server sends them, with a break row.
void FillGroup(CListModel& model) {
    // The slash separates the parts of a spec and the cells of a row. The dates contain slashes
    // themselves, and the CSV test expects NA for that column in each full row.
    model.caption = "Group";
    model.title = "Semiconductors";
    model.leftHeading = "12/11/2026";
    model.rightHeading = "Members";
    for (const char* spec : {"Symbol/1/", "Name", "Type/0/N", "Power Rank/0/N", "Close/0/N/$",
                             "Date/0/DX"})
        model.AddColumnFromSpec(spec);
    // Tests address the rows by position: 0 AMD, 1 INTC, 2 NVDA, 3 QCOM, 4 the break, 5 TXN, 6
    // XYZ. A row added here shifts those numbers.
    for (const char* line : {"AMD/Advanced Micro/1/85/$101.5/1/2/2026",
                             "INTC/Intel, Corp/4/22/$31.25/1/3/2026",
                             "NVDA/Nvidia/1/97/$9.5/1/4/2026", "QCOM/Qualcomm/0/45/$140/1/5/2026"})
        model.AddRowFromSpec(line, 0);
    model.AddMarkedRow("Also in the sector");
    // Two rows follow the break so that sorting has a second section to keep apart, and XYZ has
    // only its first cell to exercise short rows.
    model.AddRowFromSpec("TXN/Texas Instruments/4/70/$180/1/6/2026", 0);
    model.AddRowFromSpec("XYZ", 0);
    // Set once the rows are in: a loaded list is shown or announced at once, so it must be
    // complete by then.
    model.SetLoadState(kListLoaded);
}

Cells ReportWndFirstCells(const CListModel& model) {
    Cells cells;
    // A break row gives its text, and a row without cells gives an empty string, so the result has
    // one entry for each row.
    for (const CListRow& row : model.Rows()) cells.push_back(row.cells.empty() ? "" : row.cells[0]);
    return cells;
}

// If "=" were tried first, "Power Rank>=70" would split into "Power Rank>" and "70". Among the
// single characters ">" also comes before "<", which is why "a<b>c" splits into "a<b" and "c". A
// lone "=" is still a split, with both sides empty.
TEST(ReportFilter, OperatorsAreSearchedTwoCharacterFirst) {
    struct Case {
        const char* expression;
        const char* column;
        const char* value;
        int32_t op;
    };
    const Case cases[] = {
        {"Power Rank>=70", "Power Rank", "70", kFilterGreaterEqual},
        {"Power Rank<=30", "Power Rank", "30", kFilterLessEqual},
        {"Type=1", "Type", "1", kFilterEqual},
        {"Type!=1", "Type", "1", kFilterNotEqual},
        {"a>b=c", "a>b", "c", kFilterEqual},  // "=" before ">"
        {"a<b>c", "a<b", "c", kFilterGreater},
        {"a<b", "a", "b", kFilterLess},
        {"=", "", "", kFilterEqual},
    };
    for (const Case& c : cases) {
        const auto split = SplitFilterExpression(c.expression);
        // Fatal, because the lines below dereference the result.
        ASSERT_TRUE(split) << c.expression;
        EXPECT_EQ(split->column, c.column) << c.expression;
        EXPECT_EQ(split->value, c.value) << c.expression;
        EXPECT_EQ(split->op, c.op) << c.expression;
    }
    // Without an operator there is no split; a display copy made with such an expression keeps all
    // its rows.
    EXPECT_FALSE(SplitFilterExpression("Power Rank 70"));
    EXPECT_FALSE(SplitFilterExpression(""));
}

TEST(ReportFilter, DisplayCopiesAndTheirTitles) {
    CListModel group(1);
    FillGroup(group);
    // In the filter, the flag chooses a numeric test over a text one, and the last string is
    // appended to the source's title as it stands, so it brings its own leading space. When it is
    // empty the expression goes in parentheses instead, or stands bare if the source has no title.
    struct Case {
        ReportFilter filter;
        const char* sourceTitle;
        Cells rows;
        const char* title;
    };
    // Limits are inclusive: TXN's 70 passes ">=70". A row that lacks the tested cell is dropped
    // even by "!=", so "Name!=Nvidia" loses the break row and XYZ as well as NVDA.
    const Case cases[] = {
        {{}, "Semiconductors", ReportWndFirstCells(group), "Semiconductors"},
        {{"Power Rank>=70", true, ""},
         "Semiconductors",
         {"AMD", "NVDA", "TXN"},
         "Semiconductors (Power Rank>=70)"},
        {{"Type=1", true, " Type 1 Short Squeezes"},
         "Semiconductors",
         {"AMD", "NVDA"},
         "Semiconductors Type 1 Short Squeezes"},
        // The break row and XYZ have no Power Rank cell: dropped.
        {{"Power Rank<=30", true, ""}, "", {"INTC"}, "Power Rank<=30"},
        {{"Name=Nvidia", false, ""}, "S", {"NVDA"}, "S (Name=Nvidia)"},
        {{"Name!=Nvidia", false, ""}, "S", {"AMD", "INTC", "QCOM", "TXN"}, "S (Name!=Nvidia)"},
        {{"Name>Nvidia", false, ""}, "S", {"NVDA"}, "S (Name>Nvidia)"},  // text tests equality
        {{"Nothing here", true, ""}, "S", ReportWndFirstCells(group), "S"},
        {{"Sector=1", true, "x"}, "S", {}, "S"},  // no such column: no rows, the source's texts
    };
    for (const Case& c : cases) {
        // One model serves all the cases, so its title is set again before each copy is made.
        group.title = c.sourceTitle;
        const auto copy = MakeDisplayCopy(group, c.filter);
        EXPECT_EQ(ReportWndFirstCells(*copy), c.rows) << c.filter.expression;
        EXPECT_EQ(copy->title, c.title) << c.filter.expression;
        // A filter drops rows but not columns: even the copy with no rows keeps all six.
        EXPECT_EQ(copy->GetColumnCount(), 6u);
        EXPECT_EQ(copy->GetListType(), 1);
        EXPECT_EQ(copy->caption, "Group");
    }
}

// Random expressions and cells never take a copy outside its table.
TEST(ReportFilter, RandomExpressionsAndCells) {
    // A fixed seed, so a failing round can be run again.
    std::mt19937 random(141);
    // Has the operators, signs, digits, a point and an exponent letter, so that both the splitting
    // and the number parsing meet odd input. The slash is left out, because the rows below rely on
    // exactly one separator between their two cells.
    const std::string alphabet = "TypeNam =!<>-+.0123456789e(),$ x";
    std::uniform_int_distribution<size_t> letter(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 12);
    const auto text = [&] {
        std::string s;
        // The length may be 0, so empty cells and bare column names turn up too.
        for (int n = length(random); n > 0; --n) s += alphabet[letter(random)];
        return s;
    };
    for (int round = 0; round < 400; ++round) {
        CListModel source(0);
        source.AddColumnFromSpec("Type/0/N");
        source.AddColumnFromSpec("Name");
        // The row count is random as well and can be 0, which gives an empty source.
        for (int r = length(random); r > 0; --r)
            source.AddRowFromSpec(text() + "/" + text(), r % 5 == 0 ? 1 : 0);
        // Starting with a real column name lets expressions such as "Type>=7" reach the row tests.
        // The two remainders run through every pairing of column and flag in six rounds.
        const ReportFilter filter{(round % 2 ? "Type" : "Name") + text(), round % 3 == 0, text()};
        const auto copy = MakeDisplayCopy(source, filter);
        // Filtering can only take rows away.
        ASSERT_LE(copy->GetRowCount(), source.GetRowCount());
        // The text isn't compared with anything; the call makes the writer walk every cell of the
        // copy.
        ReportCsvText(*copy);
    }
}

// Cells are written without quoting, so the comma in "Intel, Corp" is dropped to keep the columns
// aligned. A break row is its text alone, while a short row is padded to the full column count:
// XYZ gets four empty cells and then the date column's NA.
TEST(ReportCsv, TitlesRowsBreaksAndNa) {
    CListModel group(1);
    FillGroup(group);
    const std::string expected =
        "Symbol,Name,Type,Power Rank,Close,Date\n"
        "AMD,Advanced Micro,1,85,$101.5,NA\n"
        "INTC,Intel Corp,4,22,$31.25,NA\n"
        "NVDA,Nvidia,1,97,$9.5,NA\n"
        "QCOM,Qualcomm,0,45,$140,NA\n"
        "Also in the sector\n"
        "TXN,Texas Instruments,4,70,$180,NA\n"
        "XYZ,,,,,NA\n";
    EXPECT_EQ(ReportCsvText(group), expected);
}

// The server's folders as a test holds them: "Hidden" and the group members.
class FakeListSource final : public IListSource {
public:
    // Only notes the request and marks the list requested. Nothing is delivered, so a test fills
    // the model and notifies the clients itself. The entry must already have its model.
    bool RequestList(CListEntry& entry) override {
        requested.push_back(entry.GetName());
        entry.GetModel()->SetLoadState(kListRequested);
        return true;
    }
    CListModel* AttachHiddenList(std::string_view name, WindowHandle window) override {
        // Logged before the lookup, so a request for a list that isn't there is recorded too.
        attached.push_back(std::string(name));
        return Attach(hidden.FindEntryByName(name), window);
    }
    CListModel* AttachSectorList(int32_t id, WindowHandle window) override {
        attached.push_back(std::to_string(id));
        return Attach(members.FindEntryById(id), window);
    }
    void RemoveHiddenListClient(const CListModel* model, WindowHandle window) override {
        // A model that belongs to no entry of the folder is ignored.
        if (CListEntry* entry = hidden.FindEntryByModel(model)) entry->RemoveClient(window);
    }
    void RemoveSectorListClient(const CListModel* model, WindowHandle window) override {
        if (CListEntry* entry = members.FindEntryByModel(model)) entry->RemoveClient(window);
    }

    CListFolder hidden{"Hidden"};
    CListFolder members{"SECTORS/Groups - Members"};
    Cells requested;
    Cells attached;

private:
    CListModel* Attach(CListEntry* entry, WindowHandle window) {
        // An unknown name or id gives null and registers no client.
        if (entry == nullptr) return nullptr;
        entry->AddClient(window);
        // Posted, not sent: the window hears of a loaded list at the next pump, after this call
        // has returned the model to it. A list that isn't loaded is attached without a notice.
        if (entry->GetModel()->GetLoadState() == kListLoaded) entry->PostReady(window);
        return entry->GetModel();
    }
};

// The owner: every notice with its cell text (read during the send) or
// "self" for the report's handle.
class Owner final : public Window {
public:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        // The same number the tests pass to SetTarget; all other messages get the default
        // handling.
        if (message != 32774) return Window::WindowProc(message, wParam, lParam);
        // Codes 1 to 3 carry a pointer to the cell's text, which is copied into the log here. The
        // other codes carry a window handle, which is compared with `report`.
        const bool text = wParam >= 1 && wParam <= 3;
        notices.push_back(std::to_string(wParam) + ":" +
                          (text ? std::string(reinterpret_cast<const char*>(lParam))
                                : (lParam == static_cast<LPARAM>(report) ? "self" : "?")));
        return 1;
    }
    Cells notices;
    // Set by the test once the report has a window; until then a handle notice is logged as "?".
    WindowHandle report = kNoWindow;
};

// The chart a pane lives in: the notices it gets.
class ChartHost final : public Window {
public:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        // Logged and then still passed on to the base class.
        if (message == kWmChartNotify) notices.push_back({wParam, lParam});
        return Window::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<WPARAM, LPARAM>> notices;
};

class ScriptedMenus final : public MenuRunner {
public:
    uint32_t Track(const Menu& menu, uint32_t, Point screen, WindowHandle) override {
        // Cleared on each call, so `shown` describes the last menu only.
        shown.clear();
        for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
            const Menu::Item* item = menu.ItemAt(i);
            shown.push_back(item->text + (item->grayed ? " (grayed)" : ""));
        }
        where = screen;
        // Zero means nothing was picked. Tests send the commands themselves with kWmCommand.
        return 0;
    }
    Cells shown;
    Point where;
};

class ReportTest : public ::testing::Test {
protected:
    // The list source and menu runner are installed before any report exists, since a report
    // reaches both through these global hooks.
    void SetUp() override {
        SetListSource(&source);
        SetMenuRunner(&menus);
        ASSERT_TRUE(host.Create(nullptr, {0, 0, 700, 400}, kWsVisible));
    }
    void TearDown() override {
        // The report goes first, while its parent window and the list source it may still call are
        // in place. Messages already posted are then drained before the hooks are cleared.
        report.reset();
        host.DestroyWindow();
        PumpPostedMessages();
        SetMenuRunner(nullptr);
        SetListSource(nullptr);
    }
    // Starts without an owner; a test that wants notices calls SetTarget again. A second call
    // replaces the earlier report.
    CListReportWnd& MakeMain() {
        report = std::make_unique<CListReportWnd>();
        report->SetTarget(nullptr, 32774);
        // EXPECT, because gtest's fatal assertions can't be used in a function that returns a
        // value.
        EXPECT_TRUE(report->Create(&host, {0, 0, 600, 300}, 401));
        return *report;
    }
    // The folder owns the entry. The default id is the group number that the preset scan test
    // gives its series. With `loaded` false the model stays without columns or rows, as it is
    // before the server answers.
    CListEntry& GroupEntry(int32_t id = 17, bool loaded = true) {
        CListEntry* entry = source.members.AddEntry(std::make_unique<CListEntry>("Semis", id, 1));
        CListModel& model = entry->CreateModel(1);
        if (loaded) FillGroup(model);
        return *entry;
    }
    // The middle of a cell on screen.
    Point CellPoint(int32_t row, int32_t column) const {
        // Positions come from the display copy, whose column offsets move with horizontal
        // scrolling, so a list must be on screen. The row is counted from the first visible one:
        // with row 1 at the top, row 3 lies two and a half row heights below the header.
        const CListColumn& c = report->GetDisplayCopy()->GetColumn(static_cast<size_t>(column));
        return {c.left + c.width / 2, report->GetHeaderHeight() +
                                          (row - report->GetFirstVisibleRow()) *
                                              report->GetRowHeight() +
                                          report->GetRowHeight() / 2};
    }
    Point TitlePoint(int32_t column) const {
        const CListColumn& c = report->GetDisplayCopy()->GetColumn(static_cast<size_t>(column));
        // Three pixels above the header's lower edge, which is inside the strip of column titles
        // and below the headings.
        return {c.left + c.width / 2, report->GetHeaderHeight() - 3};
    }
    void Click(Point point, uint32_t flags = 0) {
        // The left button's flag is set on the press and gone on the release. `flags` adds keys
        // held through both, such as Control.
        DispatchMouse(*report, kWmLButtonDown, kMkLButton | flags, point);
        DispatchMouse(*report, kWmLButtonUp, flags, point);
    }

    FakeListSource source;
    ScriptedMenus menus;
    Window host;
    std::unique_ptr<CListReportWnd> report;
};

// Follows one list through its states: requested, loaded, detached, cleared and shown again.
TEST_F(ReportTest, TheMainReportWaitsForItsListAndMarksItStale) {
    CListReportWnd& main = MakeMain();
    CListEntry& entry = GroupEntry(17, false);
    main.ShowEntry(&entry);
    EXPECT_EQ(source.requested, Cells{"Semis"}) << "never requested: asked for";
    EXPECT_EQ(main.GetPendingModel(), entry.GetModel());
    EXPECT_EQ(main.GetDisplayCopy(), nullptr);

    CListModel other(0);
    // A notice names its list by the model's address, which is compared with the pending one.
    main.SendMessage(kWmListNotify, kListReady, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(main.GetCurrentModel(), nullptr) << "another list's notice is ignored";

    FillGroup(*entry.GetModel());
    entry.NotifyClients(kListReady);
    // Lets the window handle its waiting messages before the checks.
    PumpPostedMessages();
    EXPECT_EQ(main.GetCurrentModel(), entry.GetModel());
    EXPECT_EQ(main.GetPendingModel(), nullptr);
    EXPECT_EQ(main.GetTitle(), "Semiconductors");
    ASSERT_NE(main.GetDisplayCopy(), nullptr);
    // The break row and the one-cell row count too.
    EXPECT_EQ(main.GetDisplayCopy()->GetRowCount(), 7u);
    EXPECT_EQ(main.GetKeyColumn(kRoleSymbol), 0);

    // The report drops its pointer to the model but keeps its own copy, whose caption now marks it
    // as old.
    entry.DetachClients();
    EXPECT_EQ(main.GetDisplayCopy()->caption, "*OLD* Group *OLD*");
    EXPECT_EQ(main.GetCurrentModel(), nullptr);
    EXPECT_EQ(main.GetDisplayCopy()->GetRowCount(), 7u) << "the copy stays on screen";

    main.ShowEntry(nullptr);
    EXPECT_EQ(main.GetDisplayCopy(), nullptr);
    main.MarkStale();  // without a copy: nothing
    EXPECT_EQ(main.GetDisplayCopy(), nullptr);

    // The entry is still loaded, so it is shown without a pump and without a second request.
    main.ShowEntry(&entry);
    EXPECT_EQ(main.GetCurrentModel(), entry.GetModel()) << "a loaded list shows at once";
    EXPECT_EQ(source.requested.size(), 1u);

    // New colours reach the copy on screen.
    CConditionSetList& sets = GetColumnConditions();
    // The set's name is matched to the column title; "Type" is column 2 of the group.
    sets.Add(std::make_unique<CConditionSet>("Type"));
    entry.ReapplyConditions();
    EXPECT_EQ(main.GetDisplayCopy()->GetColumn(2).hasConditions, 1);
    // The condition sets are global, so they are emptied for the tests that follow.
    sets.RemoveAll();
}

TEST_F(ReportTest, ClicksSelectSendKeysAndSort) {
    // Mode 0 only selects, mode 1 sends the row's key cell wherever the click lands, and mode 2
    // sends the clicked cell if its column has a role. The notice code is the role number in the
    // column's spec: 1 for Symbol here, and 3 for Id further down.
    CListReportWnd& main = MakeMain();
    Owner owner;
    ASSERT_TRUE(owner.Create(nullptr, {0, 0, 10, 10}, 0));
    owner.report = main.GetHandle();
    main.SetTarget(&owner, 32774);
    main.ShowEntry(&GroupEntry());

    // Row 1 is INTC; no mode has been set yet, so this checks the default.
    Click(CellPoint(1, 2));
    EXPECT_EQ(main.GetSelectedRow(), 1);
    EXPECT_TRUE(owner.notices.empty()) << "click mode 0 only selects";
    main.SetClickMode(1);
    Click(CellPoint(2, 3));
    EXPECT_EQ(owner.notices, Cells{"1:NVDA"}) << "the key cell, wherever the click";
    // Row 4 is the break, so the selection stays on row 2 and nothing is sent.
    Click(CellPoint(4, 0));
    EXPECT_EQ(main.GetSelectedRow(), 2) << "a break row is never selected";
    EXPECT_EQ(owner.notices.size(), 1u);
    main.SetClickMode(2);
    // Name has no role in its spec, unlike Symbol, which the next click hits.
    Click(CellPoint(3, 1));
    EXPECT_EQ(owner.notices.size(), 1u) << "a column without a role sends nothing";
    Click(CellPoint(3, 0));
    EXPECT_EQ(owner.notices.back(), "1:QCOM");

    // A row too short for its key column sends nothing.
    CListEntry& keyLast = *source.members.AddEntry(std::make_unique<CListEntry>("k", 18, 1));
    CListModel& model = keyLast.CreateModel(1);
    model.AddColumnFromSpec("Name");
    model.AddColumnFromSpec("Id/3/N");
    // Has no second cell, where the key column Id would be; the next row has 42 there.
    model.AddRowFromSpec("short", 0);
    model.AddRowFromSpec("long/42", 0);
    model.SetLoadState(kListLoaded);
    main.ShowEntry(&keyLast);
    main.SetClickMode(1);
    // Drops the symbols sent so far, so that the checks below see only this list's notices.
    owner.notices.clear();
    Click(CellPoint(0, 0));
    EXPECT_TRUE(owner.notices.empty());
    Click(CellPoint(1, 0));
    EXPECT_EQ(owner.notices, Cells{"3:42"});

    // Header clicks sort; the selected row is found again.
    main.ShowEntry(&*source.members.FindEntryById(17));
    Click(CellPoint(1, 0));  // INTC
    // Each section is sorted by itself and the break keeps its place. Above it the ranks run 22,
    // 45, 85, 97, which takes the selected INTC from row 1 to row 0.
    Click(TitlePoint(3));    // Power Rank ascending
    EXPECT_EQ(ReportWndFirstCells(*main.GetDisplayCopy()),
              (Cells{"INTC", "QCOM", "AMD", "NVDA", "Also in the sector", "TXN", "XYZ"}));
    EXPECT_EQ(main.GetSelectedRow(), 0);
    // A second click on the same title turns the order round, so INTC ends at row 3. XYZ has no
    // Power Rank and stays below TXN in both directions.
    Click(TitlePoint(3));  // descending
    EXPECT_EQ(ReportWndFirstCells(*main.GetDisplayCopy()),
              (Cells{"NVDA", "AMD", "QCOM", "INTC", "Also in the sector", "TXN", "XYZ"}));
    EXPECT_EQ(main.GetSelectedRow(), 3);
    // With Control held the column is added as a further sort key instead of replacing the first.
    Click(TitlePoint(2), kMkControl);
    EXPECT_EQ(main.GetDisplayCopy()->SortKeys().size(), 2u);
    EXPECT_EQ(main.GetCurrentModel()->SortKeys().size(), 0u) << "the server's model is untouched";
    owner.DestroyWindow();
}

TEST_F(ReportTest, WheelScrollBarsAndHover) {
    CListReportWnd& main = MakeMain();
    main.ShowEntry(&GroupEntry());
    // One notch of 120 moves one row, and a negative delta moves down: two notches reach row 2,
    // and one back gives row 1.
    DispatchMouseWheel(main, 0, -120, {});
    DispatchMouseWheel(main, 0, -120, {});
    EXPECT_EQ(main.GetFirstVisibleRow(), 2);
    DispatchMouseWheel(main, 0, 120, {});
    EXPECT_EQ(main.GetFirstVisibleRow(), 1);
    // The last of the seven rows may be scrolled to the very top, so the limit is 6.
    DispatchScroll(main, kSbVert, kSbBottom);
    EXPECT_EQ(main.GetFirstVisibleRow(), 6);
    DispatchScroll(main, kSbVert, kSbPageDown);
    EXPECT_EQ(main.GetFirstVisibleRow(), 6) << "never past the last";
    DispatchScroll(main, kSbVert, kSbTop);
    // Already at the top, so this must leave the position at 0.
    DispatchScroll(main, kSbVert, kSbLineUp);
    EXPECT_EQ(main.GetFirstVisibleRow(), 0);

    const int32_t secondLeft = main.GetDisplayCopy()->GetColumn(1).left;
    // Horizontal scrolling goes by whole columns. The second column moves to offset 0, and the
    // first gets a negative offset of its own width.
    DispatchScroll(main, kSbHorz, kSbLineDown);
    EXPECT_EQ(main.GetFirstVisibleColumn(), 1);
    EXPECT_EQ(main.GetDisplayCopy()->GetColumn(1).left, 0);
    EXPECT_EQ(main.GetDisplayCopy()->GetColumn(0).left, -secondLeft);
    // Hit-testing uses the shifted offsets: x = 2 now falls in column 1.
    EXPECT_EQ(main.ColumnAt(2), 1);
    DispatchScroll(main, kSbHorz, kSbTop);

    // Only the titles react to hovering. Moving onto a cell or leaving the window sets the column
    // back to -1.
    DispatchMouse(main, kWmMouseMove, 0, TitlePoint(2));
    EXPECT_EQ(main.GetHoveredColumn(), 2);
    DispatchMouse(main, kWmMouseMove, 0, CellPoint(0, 2));
    EXPECT_EQ(main.GetHoveredColumn(), -1);
    DispatchMouse(main, kWmMouseMove, 0, TitlePoint(1));
    DispatchMouseLeave(main);
    EXPECT_EQ(main.GetHoveredColumn(), -1);
}

TEST_F(ReportTest, PaintingShowsTitlesZebraSelectionBreaksAndConditions) {
    CConditionSetList& sets = GetColumnConditions();
    // The limit is 90, so of the ranks sampled below, 97 gets the colour and 85 doesn't.
    sets.Add(std::make_unique<CConditionSet>("Power Rank"))
        .GetConditions()
        .Add(CValueCondition(4, 90.0, 0.0, 0x00CC33, -1));
    CListEntry& entry = GroupEntry();
    // Applied to the model before it is shown, so the display copy is made with the colours
    // already in it.
    entry.GetModel()->ApplyColumnConditions();
    CListReportWnd& main = MakeMain();
    const Rect client = main.GetClientRect();
    {
        ImageContext empty(client.Width(), client.Height());
        // Drawn before any list is shown, to check the header band and the grey body of an empty
        // report.
        main.Draw(empty);
        EXPECT_EQ(empty.GetPixel(300, 5), 0xFFFFFFu) << "the header band without a list";
        EXPECT_EQ(empty.GetPixel(300, client.Height() - 5), GetSysColor(kColorGrayText));
    }
    main.ShowEntry(&entry);
    // The selection and the hover are set up before the one drawing that all the later checks
    // read.
    Click(CellPoint(2, 0));
    DispatchMouse(main, kWmMouseMove, 0, TitlePoint(1));
    ImageContext image(client.Width(), client.Height());
    main.Draw(image);

    const CListModel& copy = *main.GetDisplayCopy();
    const int32_t rowHeight = main.GetRowHeight();
    const auto backAt = [&](int32_t row, int32_t column) {
        const CListColumn& c = copy.GetColumn(static_cast<size_t>(column));
        // Samples close to the cell's top left corner, clear of the grid line in the column's last
        // pixel.
        return image.GetPixel(c.left + 2, main.GetHeaderHeight() + row * rowHeight + 1);
    };
    EXPECT_EQ(backAt(0, 0), 0xFFFFFFu);
    EXPECT_EQ(backAt(1, 0), 0xCCCCCCu);
    EXPECT_EQ(backAt(2, 0), CListReportWnd::kSelectedBack);
    // Column 2 of the break row, where it has no cell: the break's background runs across the
    // columns.
    EXPECT_EQ(backAt(4, 2), CListReportWnd::kBreakBack);
    // Row 2 is also the selected one, so a condition's colour wins over the selection's.
    EXPECT_EQ(backAt(2, 3), 0x00CC33u) << "NVDA's 97 meets the condition";
    EXPECT_EQ(backAt(0, 3), 0xFFFFFFu) << "AMD's 85 doesn't";

    const CListColumn& name = copy.GetColumn(1);
    const int32_t titlesTop = main.GetHeaderHeight() - main.GetHeaderTextHeight();
    EXPECT_EQ(image.GetPixel(name.left + 1, titlesTop + 1), 0x000000u) << "titles on black";
    // The bar fills the header's lowest pixel line under the hovered title; the title beside it
    // stays black there.
    EXPECT_EQ(image.GetPixel(name.left + name.width / 2, main.GetHeaderHeight() - 1),
              CListReportWnd::kHoverBar);
    EXPECT_EQ(image.GetPixel(copy.GetColumn(2).left + 2, main.GetHeaderHeight() - 1), 0u);
    EXPECT_EQ(image.GetPixel(name.left + name.width - 1, main.GetHeaderHeight() + 1),
              CListReportWnd::kGrid);
    EXPECT_EQ(image.GetPixel(6, 6), 0x000000u) << "the menu button's bars";
    // Emptied again because the sets are shared by the whole program.
    sets.RemoveAll();
}

TEST_F(ReportTest, MenusAndOwnerCommands) {
    CListReportWnd& main = MakeMain();
    Owner owner;
    ASSERT_TRUE(owner.Create(nullptr, {0, 0, 10, 10}, 0));
    owner.report = main.GetHandle();
    main.SetTarget(&owner, 32774);
    // A left click in the top left corner, on the menu button. With no list shown yet, Print is
    // grayed.
    Click({4, 4});
    EXPECT_EQ(menus.shown, (Cells{"Print... (grayed)", "Create Pair...", "Auto Chart...",
                                  "Auto Print...", "Export...", "Import Pairs...",
                                  "Auto Quote Sheet"}));
    main.ShowEntry(&GroupEntry());
    // The same kind of menu opens from a right click on the rows, now with Print enabled.
    DispatchMouse(main, kWmRButtonUp, 0, CellPoint(1, 1));
    EXPECT_EQ(menus.shown.front(), "Print...");
    for (const uint32_t command :
         {CListReportWnd::kCmdAutoChart, CListReportWnd::kCmdAutoPrint,
          CListReportWnd::kCmdAutoQuoteSheet, CListReportWnd::kCmdCopyToMainReport})
        main.SendMessage(kWmCommand, command);
    // In the order the commands were sent. These notices carry the report's handle instead of a
    // cell's text.
    EXPECT_EQ(owner.notices, (Cells{"4:self", "5:self", "7:self", "6:self"}));
    EXPECT_EQ(ListReportFromHandle(main.GetHandle()), &main);
    // A valid window that isn't a list report gives null.
    EXPECT_EQ(ListReportFromHandle(owner.GetHandle()), nullptr);

    std::vector<std::string> symbols;
    // Fills in the key column's cells and skips the break row, so six values come from seven rows.
    main.GetColumnValues(symbols);
    EXPECT_EQ(symbols, (Cells{"AMD", "INTC", "NVDA", "QCOM", "TXN", "XYZ"}));
    owner.DestroyWindow();
}

TEST_F(ReportTest, PanesFollowTheChartsSymbol) {
    ChartHost chart;
    ASSERT_TRUE(chart.Create(nullptr, {0, 0, 500, 300}, kWsVisible));
    // The name carries the type and then the sector: type 4 of sector 7.
    CListEntry* typeFours =
        source.hidden.AddEntry(std::make_unique<CListEntry>("~TYPESEC~4~7", 0, 0));
    FillGroup(typeFours->CreateModel(0));
    // An empty maker, so that CreateReportWnd has nothing to build with.
    SetReportWndMaker({});
    std::unique_ptr<CReportWnd> made = CreateReportWnd(34827);
    EXPECT_EQ(made, nullptr) << "no maker installed";
    SetReportWndMaker(MakeReportWnd);
    made = CreateReportWnd(33827);
    // The maker is global and is cleared as soon as the pane exists.
    SetReportWndMaker({});
    auto* pane = dynamic_cast<CTypeSectorReport*>(made.get());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetRequestType(), 4);
    ASSERT_TRUE(pane->Create(&chart, {0, 0, 300, 200}, 401));
    CDataSeries series("AMD", 0, 0, 0);
    series.SetSectorNumber(7);
    // The pane builds the list's name from its own type and the series' sector number, then asks
    // the source for it.
    pane->SetSeries(&series);
    EXPECT_EQ(source.attached, Cells{"~TYPESEC~4~7"});
    EXPECT_EQ(pane->GetPendingModel(), typeFours->GetModel());
    // Delivers the ready notice that attaching to a loaded list posted.
    PumpPostedMessages();
    EXPECT_EQ(pane->GetCurrentModel(), typeFours->GetModel()) << "a loaded list is announced";
    EXPECT_EQ(pane->GetPendingModel(), typeFours->GetModel()) << "and stays pending";
    EXPECT_TRUE(typeFours->HasClient(pane->GetHandle()));

    // Setting the same series again is enough: the sector number is read anew and the old list is
    // left.
    series.SetSectorNumber(8);
    pane->SetSeries(&series);
    EXPECT_EQ(pane->GetPendingModel(), nullptr) << "no list for sector 8";
    EXPECT_FALSE(typeFours->HasClient(pane->GetHandle())) << "the pending list was left";

    DispatchMouse(*pane, kWmRButtonUp, 0, {50, 150});
    EXPECT_EQ(menus.shown, (Cells{"Close Report", "Copy to Main Report", "Print..."}));
    // The pane doesn't close itself; it sends the chart a notice with its handle.
    pane->SendMessage(kWmCommand, CListReportWnd::kCmdCloseReport);
    ASSERT_EQ(chart.notices.size(), 1u);
    EXPECT_EQ(chart.notices[0], (std::pair<WPARAM, LPARAM>{9, pane->GetHandle()}));

    // The record: item 132, the list type.
    const std::string path = (std::filesystem::temp_directory_path() / "m8_pane.rec").string();
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, 0));
        pane->Save(file);
        // A second item behind the pane's record, to show that Load reads its own item and stops
        // there.
        file.WriteInt(211, 34828);  // the chart's next report
        file.Close();
    }
    // Made with type 1, so the 4 checked below can only come from the file.
    CTypeSectorReport loaded(34826, 1);
    CTaggedFile file;
    ASSERT_TRUE(file.Open(path, 1));
    loaded.Load(file);
    EXPECT_EQ(loaded.GetRequestType(), 4);
    const CTaggedItem* next = file.ReadItem();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetTag(), 211) << "the record is one item";
    file.Close();
    std::filesystem::remove(path);

    // Destroyed here, while the chart and the series it was given still exist, and so that its
    // leaving the list can be checked.
    made.reset();
    EXPECT_TRUE(typeFours->GetClients().empty());
    chart.DestroyWindow();
    EXPECT_EQ(TypeSectorListName(1, 12), "~TYPESEC~1~12");
}

TEST_F(ReportTest, PresetScansFilterTheGroup) {
    ChartHost chart;
    ASSERT_TRUE(chart.Create(nullptr, {0, 0, 500, 300}, kWsVisible));
    CListEntry& entry = GroupEntry(17);
    struct Case {
        uint32_t command;
        Cells rows;
        const char* title;
    };
    // Each command stands for a fixed filter on the one group. Types 1 and 4 bring their own title
    // text, while the rank scans show their expression; 34828 doesn't filter at all.
    const Case cases[] = {
        {34828, ReportWndFirstCells(*entry.GetModel()), "Semiconductors"},
        {33829, {"AMD", "NVDA"}, "Semiconductors Type 1 Short Squeezes"},
        {34830, {"INTC", "TXN"}, "Semiconductors Type 4 Long Squeezes"},
        {34870, {"AMD", "NVDA", "TXN"}, "Semiconductors (Power Rank>=70)"},
        {33871, {"INTC"}, "Semiconductors (Power Rank<=30)"},
    };
    CDataSeries series("AMD", 0, 0, 0);
    // The pane finds its list by this number, which is the entry's id.
    series.SetGroupNumber(17);
    for (const Case& c : cases) {
        // Each pane lives for one round, so by the end all of them must have left the list's
        // clients.
        std::unique_ptr<CReportWnd> made = MakeReportWnd(c.command);
        auto* pane = dynamic_cast<CPresetScanReport*>(made.get());
        ASSERT_NE(pane, nullptr) << c.command;
        ASSERT_TRUE(pane->Create(&chart, {0, 0, 300, 200}, 401));
        pane->SetSeries(&series);
        PumpPostedMessages();
        ASSERT_NE(pane->GetDisplayCopy(), nullptr) << c.command;
        EXPECT_EQ(ReportWndFirstCells(*pane->GetDisplayCopy()), c.rows) << c.command;
        EXPECT_EQ(pane->GetDisplayCopy()->title, c.title) << c.command;
    }
    // A number that belongs to no report makes nothing.
    EXPECT_EQ(MakeReportWnd(34831), nullptr);
    EXPECT_EQ(MakeReportWnd(0), nullptr);
    EXPECT_TRUE(entry.GetClients().empty()) << "every pane left the list when it went";
    chart.DestroyWindow();
}

class AnswerDialogs final : public DialogService {
public:
    int32_t RunFileDialog(QWidget*, FileDialogRequest& request) override {
        // The proposed name is kept before the answer overwrites it. An empty `path` plays a user
        // who cancels.
        proposed = request.path;
        if (path.empty()) return kIdCancel;
        request.path = path;
        return kIdOk;
    }
    int32_t MessageBox(QWidget*, const std::string& text, const std::string&, uint32_t) override {
        messages.push_back(text);
        return kIdOk;
    }
    std::string path;
    std::string proposed;
    Cells messages;
};

TEST_F(ReportTest, ExportWritesTheCopyAsCsv) {
    AnswerDialogs dialogs;
    SetDialogService(&dialogs);
    CListReportWnd& main = MakeMain();
    // With no list shown the export fails after a message, and no file is asked for.
    EXPECT_FALSE(main.ExportCsv());
    EXPECT_EQ(dialogs.messages, Cells{"No data to export."});
    main.ShowEntry(&GroupEntry());
    main.GetCurrentModel()->caption = "Group: Semis/Chips";
    // The caption was changed on the model, so the copy has to be made again to show it.
    main.Rebuild();
    const std::string path = (std::filesystem::temp_directory_path() / "m8_export.csv").string();
    dialogs.path = path;
    main.SendMessage(kWmCommand, CListReportWnd::kCmdExport);
    // The proposed name comes from the caption, with characters unfit for a file name replaced:
    // the colon becomes "-" and the slash "_".
    EXPECT_EQ(dialogs.proposed, "Group- Semis_Chips");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), ReportCsvText(*main.GetDisplayCopy()));
    std::filesystem::remove(path);
    // `dialogs` is local, so the global hook must not outlive it.
    SetDialogService(nullptr);
}

// A page as the recording printer logged it: its "Page n" and the rows'
// first cells it drew.
struct PrintedPage {
    // Stays empty if the page printed no number.
    std::string number;
    std::vector<std::string> lines;
    bool Shows(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            // The log puts drawn text in quotes. Matching them as well keeps "R1" from being found
            // in "R119".
            return line.find("\"" + text + "\"") != std::string::npos;
        });
    }
};

std::vector<PrintedPage> PagesOf(const std::vector<std::string>& log) {
    std::vector<PrintedPage> pages;
    const std::regex number("\"Page ([0-9]+)\"");
    bool inPage = false;
    for (const std::string& line : log) {
        if (line == "StartPage()") {
            pages.emplace_back();
            inPage = true;
        }
        // Skips what is logged outside a page, such as the start of the document.
        if (!inPage) continue;
        // Cleared before the line is stored, so "EndPage()" is still kept as the page's last line.
        inPage = line != "EndPage()";
        pages.back().lines.push_back(line);
        std::smatch match;
        if (std::regex_search(line, match, number)) pages.back().number = match[1];
    }
    return pages;
}

TEST_F(ReportTest, PrintingPagesCopiesAndTheCounter) {
    CListReportWnd& main = MakeMain();
    CListEntry& entry = GroupEntry();
    // Added to the model before it is shown, so the copy has 127 rows and needs more than one
    // page.
    for (int i = 0; i < 120; ++i) entry.GetModel()->AddRowFromSpec("R" + std::to_string(i), 0);
    main.ShowEntry(&entry);
    // Letter paper at 96 dpi: one band, the rows on a few pages.
    const PrinterCaps letter{96, 96, 816, 1056, 12, 12};
    size_t count = 0;
    {
        RecordingPrintTarget printer(letter);
        printer.StartDoc("Group");
        // The counter passed in is the last number already used: from 5 the first page prints 6,
        // and the result is the last number printed, ready for the next report.
        const int32_t counter = main.PrintPages(printer, 1, true, 5, true);
        const auto pages = PagesOf(printer.Log());
        // Kept for the blocks below, which print the same list on the same paper.
        count = pages.size();
        ASSERT_GE(count, 2u);
        EXPECT_EQ(counter, 5 + static_cast<int32_t>(count)) << "numbered on from page 5";
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(pages[i].number, std::to_string(6 + i));
        EXPECT_TRUE(pages.front().Shows("AMD"));
        EXPECT_TRUE(pages.back().Shows("R119"));
        EXPECT_TRUE(pages.back().Shows("Semiconductors")) << "the headings on every page";
        EXPECT_TRUE(pages.back().Shows("Type")) << "and the titles";
    }
    {
        RecordingPrintTarget printer(letter);
        printer.StartDoc("Group");
        // The result counts pages of the list, not sheets: two copies still give `count`, although
        // the log holds twice as many pages.
        EXPECT_EQ(main.PrintPages(printer, 2, false, 0, true), static_cast<int32_t>(count));
        Cells numbers;
        for (const auto& page : PagesOf(printer.Log())) numbers.push_back(page.number);
        ASSERT_EQ(numbers.size(), 2 * count);
        // At least two pages are certain from the first block, so there are four numbers to
        // compare.
        EXPECT_EQ(Cells(numbers.begin(), numbers.begin() + 4), (Cells{"1", "1", "2", "2"}))
            << "uncollated: each page in place";
    }
    {
        RecordingPrintTarget printer(letter);
        printer.StartDoc("Group");
        EXPECT_EQ(main.PrintPages(printer, 2, true, 0, false), static_cast<int32_t>(count));
        const auto pages = PagesOf(printer.Log());
        ASSERT_EQ(pages.size(), 2 * count) << "collated: the run twice";
        // The second run starts again at the first row, directly after the first run's last page.
        EXPECT_TRUE(pages[count].Shows("AMD"));
        EXPECT_EQ(pages[0].number, "") << "no page numbers asked for";
    }
    {
        // A sheet narrower than any column and shorter than the titles:
        // still a column a band and a row a page.
        RecordingPrintTarget printer(PrinterCaps{96, 96, 110, 130, 0, 0});
        printer.StartDoc("Group");
        const int32_t pages = main.PrintPages(printer, 1, true, 0, true);
        // Six columns make six bands and each of the 127 rows takes a page in every band, so 762
        // pages are printed.
        EXPECT_EQ(pages, 6 * static_cast<int32_t>(main.GetDisplayCopy()->GetRowCount()));
    }
}

}  // namespace
