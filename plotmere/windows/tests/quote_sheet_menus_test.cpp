// The sheet's two context menus (what each grays and checks, where a right
// click lands) and the commands they send: the column each makes, the
// dialogs that run first, and the sheet's own settings.
#include "plotmere/windows/sheet/quote_sheet_menus.h"
#include "platform/ui/font_dialog.h"
#include "platform/ui/menu_runner.h"
#include "plotmere/core/tests/fake_server_services.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/other/dlg_position.h"
#include "plotmere/dialogs/other/dlg_title.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/windows/quotes/server_data_columns.h"
#include "plotmere/windows/quotes/user_column.h"
#include "plotmere/windows/quotes/value_line_column.h"
#include "plotmere/windows/sheet/quote_sheet_commands.h"
#include "plotmere/windows/tests/quote_sheet_test_support.h"
#include "plotmere/windows/tests/quote_test_support.h"

namespace {

using namespace sheet_testing;
namespace cmd = quote_sheet_commands;
using dialogs::FakeControls;
using dialogs::testing::DialogTurns;
using ui::Menu;

// The grayed command ids among those asked about.
std::vector<uint32_t> Grayed(const Menu& menu, std::initializer_list<uint32_t> ids) {
    std::vector<uint32_t> grayed;
    for (const uint32_t id : ids) {
        const Menu::Item* item = menu.FindItem(id);
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. A missing id
        // is reported with its number and skipped, so the null item isn't read.
        EXPECT_NE(item, nullptr) << id;
        if (item != nullptr && item->grayed) grayed.push_back(id);
    }
    // The ids come back in the order they were asked about, not in menu order, so an expected list
    // has to follow the order of the ids passed in.
    return grayed;
}

// Reads one level only: a popup counts as a single entry under its own title, and an entry without
// a text gives an empty string, which the expected lists have to include.
std::vector<std::string> Texts(const Menu& menu) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < menu.GetItemCount(); ++i) texts.push_back(menu.ItemAt(i)->text);
    return texts;
}

// Each row of the table turns one more condition on. The first flag frees Delete, Clear and
// Properties, the third frees Show All Hidden, and the second frees Show Hidden. Insert Empty
// Column and Hide Column are asked about too and are expected to stay enabled in the four states.
TEST(QuoteSheetMenus, TheHeaderMenuGraysByTheClick) {
    struct Case {
        HeaderMenuState state;
        std::vector<uint32_t> grayed;
    };
    const std::vector<uint32_t> none = {};
    const Case cases[] = {
        {{false, false, false},
         {cmd::kDeleteColumn, cmd::kClearColumn, cmd::kColumnProperties, cmd::kShowHiddenColumn,
          cmd::kShowAllHiddenColumns}},
        {{true, false, false}, {cmd::kShowHiddenColumn, cmd::kShowAllHiddenColumns}},
        {{true, false, true}, {cmd::kShowHiddenColumn}},
        {{true, true, true}, none},
    };
    for (const Case& c : cases) {
        // A fresh menu for each case, so graying left by the case before can't pass for the result
        // of this one.
        const std::unique_ptr<Menu> menu = LoadQuoteSheetHeaderMenu();
        PrepareHeaderMenu(*menu, c.state);
        EXPECT_EQ(Grayed(*menu, {cmd::kInsertEmptyColumn, cmd::kDeleteColumn, cmd::kClearColumn,
                                 cmd::kColumnProperties, cmd::kShowHiddenColumn,
                                 cmd::kShowAllHiddenColumns, cmd::kHideColumn}),
                  c.grayed);
    }
}

TEST(QuoteSheetMenus, TheRowsMenuGraysAndChecksByTheRowAndTheFlags) {
    struct Case {
        RowMenuState state;
        std::vector<uint32_t> grayed;
    };
    using enum ClickedRow;
    // Between kNone and kPastEnd the click comes to allow Insert Empty Row; only an existing row
    // allows Delete Row and Clear Row. The first flag after the row frees Edit Position, and the
    // last one, independent of the row, frees Show All Hidden. Clear All Rows and Change Title are
    // asked about but expected grayed nowhere.
    const Case cases[] = {
        {{kNone, false, false, false, false},
         {cmd::kEditPosition, cmd::kShowAllHiddenColumns, cmd::kInsertEmptyRow, cmd::kDeleteRow,
          cmd::kClearRow}},
        {{kPastEnd, false, false, false, true},
         {cmd::kEditPosition, cmd::kDeleteRow, cmd::kClearRow}},
        {{kExisting, false, false, false, true}, {cmd::kEditPosition}},
        {{kExisting, true, false, false, true}, {}},
    };
    const std::initializer_list<uint32_t> asked = {
        cmd::kEditPosition, cmd::kShowAllHiddenColumns, cmd::kInsertEmptyRow, cmd::kDeleteRow,
        cmd::kClearRow,     cmd::kClearAllRows,         cmd::kChangeTitle};
    for (const Case& c : cases) {
        const std::unique_ptr<Menu> menu = LoadQuoteSheetMenu();
        PrepareRowMenu(*menu, c.state);
        EXPECT_EQ(Grayed(*menu, asked), c.grayed);
        EXPECT_FALSE(menu->FindItem(cmd::kSortLock)->checked);
    }
    const std::unique_ptr<Menu> menu = LoadQuoteSheetMenu();
    // The designated initializers leave the remaining fields at their defaults; this part looks at
    // check marks only, not at graying.
    PrepareRowMenu(*menu, {.sortLock = true, .displayLabels = true});
    EXPECT_TRUE(menu->FindItem(cmd::kSortLock)->checked);
    EXPECT_TRUE(menu->FindItem(cmd::kDisplayLabels)->checked);
}

TEST(QuoteSheetMenus, ItemsInTheirOrderWithTheirOwnTexts) {
    const std::unique_ptr<Menu> header = LoadQuoteSheetHeaderMenu();
    // The texts are compared exactly, so the two spaces here, and those in the field and study
    // names below, are part of what the menu must show.
    EXPECT_EQ(header->FindItem(cmd::kClearColumn)->text, "Clear  Column");
    const Menu& fields = *header->ItemAt(11)->popup;
    EXPECT_EQ(header->ItemAt(11)->text, "Fields");
    // Indices are zero-based: "VWAP" at 28 is the last of the first 29 entries, and six more
    // follow it.
    EXPECT_EQ(fields.GetItemCount(), 29 + 1 + 5);
    EXPECT_EQ(fields.ItemAt(2)->id, 34920u) << "Exchange";
    EXPECT_EQ(fields.ItemAt(28)->text, "VWAP");
    EXPECT_EQ(fields.FindItem(35065)->text, "Shares Short  Change");
    EXPECT_EQ(header->FindItem(35093)->text, "Rate of Change Adjusted  (ROCAdj)");
    const Menu::Item* lines = header->FindItem(35112);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(header->FindItem(cmd::kValueLinesAll)->text, "All");
    EXPECT_EQ(Texts(*header->ItemAt(13)->popup),
              (std::vector<std::string>{"Size", "Entry Price", "Profit/Loss", "% Profit/Loss"}));

    const std::unique_ptr<Menu> rows = LoadQuoteSheetMenu();
    EXPECT_EQ(rows->ItemAt(0)->text, "Edit Position...");
    EXPECT_EQ(rows->ItemAt(4)->text, "Layout");
    EXPECT_EQ(Texts(*rows->ItemAt(4)->popup),
              (std::vector<std::string>{"Load Layout...", "Save Layout...", "", "Factory Defaults",
                                        "", "Load Default Layout", "Save Default Layout"}));
    EXPECT_EQ(rows->FindItem(35138)->text, "To 'My Lists' in Library");
    EXPECT_EQ(rows->ItemAt(rows->GetItemCount() - 1)->id, cmd::kCloseQuoteSheet);
}

// Stands in for the menu on screen: Track returns the preset choice at once, so a right click runs
// through to its command without waiting for a user. The runner is installed globally for the
// object's lifetime, so only one of these should exist at a time.
class ScriptedMenu final : public ui::MenuRunner {
public:
    ScriptedMenu() { ui::SetMenuRunner(this); }
    ~ScriptedMenu() override { ui::SetMenuRunner(nullptr); }
    uint32_t Track(const Menu& menu, uint32_t, ui::Point, ui::WindowHandle) override {
        // Keeps copies of the texts, not the menu, so a test can read them after the menu object
        // is gone.
        shown.push_back(Texts(menu));
        return choice;
    }
    uint32_t choice = 0;
    std::vector<std::vector<std::string>> shown;
};

// Offers two ways to a command. RightClick goes through the context-menu message and the scripted
// choice, so it also covers hit testing and menu building; OnColumn sets the clicked index itself
// and sends the command directly.
class QuoteSheetCommandTest : public QuoteSheetTest {
protected:
    // A right click at the client point, choosing the command.
    void RightClick(ui::Point client, uint32_t choice) {
        menu.choice = choice;
        // The context-menu message carries screen coordinates, so the client point is converted
        // before it is packed.
        ui::Point screen = client;
        sheet->ClientToScreen(screen);
        sheet->SendMessage(ui::kWmContextMenu, sheet->GetHandle(),
                           ui::MakePointParam(screen.x, screen.y));
    }
    ui::Point Header(int32_t column) const {
        // The local layout keeps the pointer FindColumn returns valid until the point is computed.
        // That pointer is used unchecked, so pass only a column the layout holds.
        const CQuoteSheetLayout layout = sheet->CurrentLayout();
        const CQuoteSheetLayout::Column* shown = layout.FindColumn(column);
        return {(shown->left + shown->right) / 2, layout.HeaderTop() + 2};
    }
    // A command on the column, as its header menu sends it.
    void OnColumn(int32_t column, uint32_t command) {
        // The clicked index serves rows as well as columns: Edit Position reads it as a row.
        // Passing -1 means nothing was clicked, which makes the column commands append.
        sheet->SetClickedIndex(column);
        sheet->SendMessage(ui::kWmCommand, command);
    }
    // Gives 0 for a slot that holds no column, so an empty slot fails a type comparison instead of
    // crashing.
    int32_t TypeOf(int32_t column) const {
        const CQuoteColumn* shown = sheet->GetColumnSlot(column)->GetColumn();
        return shown != nullptr ? shown->GetTypeId() : 0;
    }

    ScriptedMenu menu;
};

// Where the click lands picks the menu and the clicked column or row.
TEST_F(QuoteSheetCommandTest, ARightClickPicksTheMenuAndWhatItActsOn) {
    FakeServerServices services;
    services.groupNames[1] = "Symbol";
    DataTypeEntry rank;
    rank.key = "PowerRank";
    rank.name = "Power Rank";
    rank.flags = 1;
    rank.group = 1;
    // Catalogue commands count from the first record: kFirstCatalogueColumn + 1 picks index 1,
    // "Power Rank". The blank record at index 0 is there to show the offset is respected.
    services.catalog = {DataTypeEntry{}, rank};

    sheet->SetRowSymbol("IBM", 0);
    RightClick(Header(2), cmd::kFirstFieldColumn + 1);  // Name
    EXPECT_EQ(sheet->GetClickedIndex(), 2);
    EXPECT_EQ(Titles(*sheet)[2], "Name");
    ASSERT_EQ(menu.shown.size(), 1u);
    EXPECT_EQ(menu.shown[0][kQuoteSheetCataloguePosition], "Quenlor Studies");

    RightClick(Header(3), cmd::kFirstCatalogueColumn + 1);
    EXPECT_EQ(Titles(*sheet)[3], "Power Rank");
    EXPECT_NE(dynamic_cast<CQuoteColumnServerField*>(sheet->GetColumnSlot(3)->GetColumn()),
              nullptr);

    // ContextMenuAt returns the menu without running it, yet still sets the clicked index. That
    // lets the test check graying, which the texts recorded by ScriptedMenu don't carry.
    const std::unique_ptr<Menu> onRow = sheet->ContextMenuAt(Middle(0, 1));
    EXPECT_EQ(sheet->GetClickedIndex(), 0);
    EXPECT_FALSE(onRow->FindItem(cmd::kDeleteRow)->grayed);
    // Thirty rows below row 0, then capped at two pixels above the client's bottom edge. The row
    // hit depends on the window's height, hence the check for at least 1 instead of an exact
    // index.
    const ui::Point past = {Middle(0, 1).x, Middle(0, 1).y + 30 * sheet->GetRowHeight()};
    const ui::Rect client = sheet->GetClientRect();
    const std::unique_ptr<Menu> pastEnd =
        sheet->ContextMenuAt({past.x, std::min(past.y, client.bottom - 2)});
    EXPECT_GE(sheet->GetClickedIndex(), 1);
    const std::unique_ptr<Menu> right = sheet->ContextMenuAt({client.right - 2, Middle(0, 1).y});
    EXPECT_EQ(sheet->GetClickedIndex(), -1) << "right of the columns";
    EXPECT_TRUE(right->FindItem(cmd::kInsertEmptyRow)->grayed);

    sheet->SetDisplayLabels(true);
    // With labels on, the row numbers take up the left edge, so x = 2 falls on them and not on the
    // first column.
    const std::unique_ptr<Menu> numbers =
        sheet->ContextMenuAt({2, sheet->CurrentLayout().RowTop(0) + 2});
    EXPECT_EQ(sheet->GetClickedIndex(), -1) << "the row-number column";
    EXPECT_TRUE(numbers->FindItem(cmd::kDisplayLabels)->checked);

    sheet->HideColumn(2);
    // Taken again after the hide, since hiding a column can move the edges. The click lands one
    // pixel inside column 1's right edge, next to the hidden column 2.
    const CQuoteSheetLayout layout = sheet->CurrentLayout();
    const std::unique_ptr<Menu> edge =
        sheet->ContextMenuAt({layout.FindColumn(1)->right - 1, layout.HeaderTop() + 2});
    EXPECT_EQ(sheet->GetClickedIndex(), 1);
    EXPECT_FALSE(edge->FindItem(cmd::kShowHiddenColumn)->grayed);
    // Acts on the clicked index 1 that ContextMenuAt left behind, so no other click may come
    // between the two.
    sheet->SendMessage(ui::kWmCommand, cmd::kShowHiddenColumn);
    EXPECT_FALSE(sheet->IsColumnHidden(2));
}

// A script column maker for the tests: a column of kind 8 holding its text.
class StandInScript final : public CQuoteColumn {
public:
    explicit StandInScript(std::string_view text)
        : CQuoteColumn({.typeId = kScriptColumnType}), text(text) {}
    int EditProperties(ui::WindowHandle) override { return answer; }
    std::string text;
    // Static because the command creates the column itself and runs its dialog before a test can
    // reach the object. The value outlives a test: 1 accepts the column, and a test that sets
    // something else should put 1 back.
    static inline int answer = 1;
};

std::unique_ptr<CQuoteColumn> MakeScript(ui::WindowHandle, std::string_view text) {
    return std::make_unique<StandInScript>(text);
}

TEST_F(QuoteSheetCommandTest, EachColumnCommandMakesItsColumnInItsSlot) {
    struct Case {
        uint32_t command;
        int32_t typeId;
        int32_t width;  // of a new slot
    };
    const Case cases[] = {
        {35041, 11, 75},  {35061, 13, 150}, {35145, 22, 75},  {35146, 23, 75}, {35094, 15, 75},
        {35097, 16, 75},  {35093, 17, 75},  {35095, 18, 150}, {35129, 20, 75}, {35128, 21, 75},
        {35147, 24, 150}, {35112, 19, 120}, {35110, 19, 120}, {35042, 8, 75},  {35067, 8, 75},
        {34921, 2, 75},   {35051, 12, 75},
    };
    // The maker must be set before the loop, as commands 35042 and 35067 make their kind 8 columns
    // through it.
    SetScriptColumnMaker(&MakeScript);
    for (const Case& c : cases) {
        // Read anew for each case: the old count is also the index of the appended slot. The
        // second command, on column 1, replaces that slot's column, so a case adds one slot in
        // total. From six columns, the seventeen cases end at 23.
        const int32_t count = sheet->GetColumnCount();
        OnColumn(-1, c.command);
        ASSERT_EQ(sheet->GetColumnCount(), count + 1) << c.command;
        EXPECT_EQ(TypeOf(count), c.typeId) << c.command;
        EXPECT_EQ(sheet->GetColumnSlot(count)->GetWidth(), c.width) << c.command;
        OnColumn(1, c.command);
        EXPECT_EQ(TypeOf(1), c.typeId) << c.command;
        EXPECT_EQ(sheet->GetColumnCount(), count + 1) << c.command;
    }
    // Commands 35112 and 35110 put value lines in slot 1. The later replacements there would get
    // 75 in a new slot, but the width stays at 120, so replacing a column doesn't narrow its slot.
    EXPECT_EQ(sheet->GetColumnSlot(1)->GetWidth(), 120) << "widened for a value line";
    const auto* preset = dynamic_cast<const StandInScript*>(sheet->GetColumnSlot(1)->GetColumn());
    EXPECT_EQ(preset, nullptr);
    OnColumn(1, 35067);
    preset = dynamic_cast<const StandInScript*>(sheet->GetColumnSlot(1)->GetColumn());
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->GetTitle(), "Shares Shrt %Chng");
    EXPECT_NE(preset->text.find("And dPrior <> 0 Then"), std::string::npos);
    EXPECT_TRUE(sheet->HasScriptColumns());

    // A catalogue record the catalogue doesn't hold makes nothing.
    const int32_t count = sheet->GetColumnCount();
    OnColumn(-1, cmd::kFirstCatalogueColumn + 7);
    EXPECT_EQ(sheet->GetColumnCount(), count);
}

// "All" in the value-lines menu: nine adjacent columns from the clicked
// one, lines 0, 2, 1, 3..8, the columns that were right of it after them.
TEST_F(QuoteSheetCommandTest, AllValueLinesFillNineAdjacentColumnsFromTheClickedOne) {
    OnColumn(2, cmd::kValueLinesAll);
    // The first line takes over the clicked slot and eight more are inserted, so 6 becomes 14.
    // Columns right of the click shift by eight: "Trade" goes from 3 to 11.
    ASSERT_EQ(sheet->GetColumnCount(), 6 + 8);
    const int32_t lines[] = {0, 2, 1, 3, 4, 5, 6, 7, 8};
    for (int32_t i = 0; i < 9; ++i) {
        const auto* line =
            dynamic_cast<const CQuoteColumnQVL*>(sheet->GetColumnSlot(2 + i)->GetColumn());
        ASSERT_NE(line, nullptr) << i;
        EXPECT_EQ(line->GetSettings().levelType, lines[i]) << i;
        EXPECT_EQ(sheet->GetColumnSlot(2 + i)->GetWidth(), 120) << i;
    }
    EXPECT_EQ(Titles(*sheet)[1], "High");
    EXPECT_EQ(Titles(*sheet)[11], "Trade");
    EXPECT_EQ(Titles(*sheet)[13], "Net%");

    OnColumn(-1, cmd::kValueLinesAll);
    EXPECT_EQ(sheet->GetColumnCount(), 14 + 9) << "appended without a clicked column";
}

// The new script and custom columns run their dialog first; Cancel leaves
// nothing.
TEST_F(QuoteSheetCommandTest, InsertedColumnsRunTheirDialogFirst) {
    SetScriptColumnMaker(&MakeScript);
    // A dialog result other than 1 drops the new column, so the count stays at 6.
    StandInScript::answer = 2;
    OnColumn(1, cmd::kInsertScriptColumn);
    EXPECT_EQ(sheet->GetColumnCount(), 6);
    StandInScript::answer = 1;
    // Unlike the preset commands, this one inserts: the new column takes index 1 and "High" moves
    // on to 2.
    OnColumn(1, cmd::kInsertScriptColumn);
    ASSERT_EQ(sheet->GetColumnCount(), 7);
    EXPECT_EQ(TypeOf(1), kScriptColumnType);
    EXPECT_EQ(sheet->GetColumnSlot(1)->GetWidth(), 75);
    EXPECT_EQ(Titles(*sheet)[2], "High");
    EXPECT_TRUE(sheet->HasScriptColumns());

    ScriptedColumnDialogs dialogs;
    dialogs.result = CColumnDialogs::kIdCancel;
    OnColumn(-1, cmd::kInsertCustomColumn);
    EXPECT_EQ(sheet->GetColumnCount(), 7);
    dialogs.result = CColumnDialogs::kIdOk;
    dialogs.pickTitle = "Notes";
    OnColumn(-1, cmd::kInsertCustomColumn);
    ASSERT_EQ(sheet->GetColumnCount(), 8);
    EXPECT_EQ(Titles(*sheet)[7], "Notes");
    EXPECT_EQ(TypeOf(7), CQuoteSheetWnd::kUserColumnType);
}

// The size shows as a positive number with the side; on OK a short position
// is a negative size and the profit follows.
TEST_F(QuoteSheetCommandTest, EditPositionSignsTheSizeByTheSide) {
    Quote("IBM", 110.0);
    sheet->SetRowSymbol("IBM", 0);
    sheet->GetRowItem(0)->SetPositionSize(-50);
    // Each turn answers one opened dialog, in the order queued. Three are queued for four Edit
    // Position commands, so the last command, on an empty row, must open none.
    DialogTurns turns;
    std::string shownSize;
    int32_t shownShort = -1;
    turns.Then(CDlgPosition::IDD, [&](FakeControls& c) {
        shownSize = c.GetText(CDlgPosition::kIdSize);
        shownShort = c.GetCheck(CDlgPosition::kIdShort);
        c.Type(CDlgPosition::kIdSize, "200");
        c.Type(CDlgPosition::kIdEntryPrice, "100");
        c.Click(dialogs::kIdOk);
    });
    turns.Then(CDlgPosition::IDD, [&](FakeControls& c) {
        c.Click(CDlgPosition::kIdLong);
        c.Click(dialogs::kIdOk);
    });
    turns.Then(CDlgPosition::IDD, [&](FakeControls& c) {
        c.Type(CDlgPosition::kIdSize, "1");
        c.Click(dialogs::kIdCancel);
    });
    // Cleared after the setup, so the count of 2 at the end covers just the two edits closed with
    // OK and shows that Cancel reports no change.
    modified = 0;
    OnColumn(0, cmd::kEditPosition);
    EXPECT_EQ(shownSize, "50");
    EXPECT_EQ(shownShort, 1);
    // The reference is held across the later commands, which relies on an edit changing the row in
    // place and not replacing the item.
    const CQuoteItem& row = *sheet->GetRowItem(0);
    EXPECT_EQ(row.GetPositionSize(), -200);
    EXPECT_EQ(row.GetEntryPrice(), 100);
    // (110 - 100) * -200 = -2000. The second dialog only switches the side to long, so the size
    // becomes 200 and the profit changes sign.
    EXPECT_DOUBLE_EQ(row.GetProfit(), -2000);
    OnColumn(0, cmd::kEditPosition);
    EXPECT_EQ(row.GetPositionSize(), 200);
    EXPECT_DOUBLE_EQ(row.GetProfit(), 2000);
    OnColumn(0, cmd::kEditPosition);
    EXPECT_EQ(row.GetPositionSize(), 200) << "Cancel keeps the position";
    EXPECT_EQ(modified, 2);
    OnColumn(3, cmd::kEditPosition);  // an empty row: no dialog
    EXPECT_TRUE(turns.AllPlayed());
}

// Answers the font dialog at once with the initial font, changing only its height, and is
// installed globally for as long as the object lives.
class ChosenFont final : public ui::FontDialogService {
public:
    ChosenFont() { ui::SetFontDialogService(this); }
    ~ChosenFont() override { ui::SetFontDialogService(nullptr); }
    std::optional<ui::LogFont> ChooseFont(const ui::LogFont& initial) override {
        ui::LogFont font = initial;
        font.height = -20;
        return font;
    }
};

TEST_F(QuoteSheetCommandTest, TitleFontAndTheTwoFlags) {
    DialogTurns turns;
    turns.Then(CDlgTitle::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetText(CDlgTitle::kIdTitle), "Quote Sheet");
        c.Type(CDlgTitle::kIdTitle, "Shorts");
        c.Click(dialogs::kIdOk);
    });
    sheet->SendMessage(ui::kWmCommand, cmd::kChangeTitle);
    EXPECT_EQ(sheet->GetWindowText(), "Shorts");

    ChosenFont font;
    const int32_t rowHeight = sheet->GetRowHeight();
    sheet->SendMessage(ui::kWmCommand, cmd::kFont);
    EXPECT_EQ(sheet->GetFont().height, -20);
    EXPECT_GT(sheet->GetRowHeight(), rowHeight);

    sheet->SendMessage(ui::kWmCommand, cmd::kSortLock);
    sheet->SendMessage(ui::kWmCommand, cmd::kDisplayLabels);
    EXPECT_TRUE(sheet->GetSortLock());
    EXPECT_TRUE(sheet->GetDisplayLabels());
    // The label strip is four pixels taller than a row while labels show. The same command sent
    // again turns them off and brings the height to 0.
    EXPECT_EQ(sheet->GetLabelHeight(), sheet->GetRowHeight() + 4);
    sheet->SendMessage(ui::kWmCommand, cmd::kDisplayLabels);
    EXPECT_EQ(sheet->GetLabelHeight(), 0);
    // One change for each of the five commands: title, font, sort lock, and labels on and off
    // again.
    EXPECT_EQ(modified, 5);
    EXPECT_TRUE(turns.AllPlayed());
}

}  // namespace
