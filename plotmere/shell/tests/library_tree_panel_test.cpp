/*
 * Tests the library tree in the control panel: how list folders become items, what selecting an
 * item does, and what its right-click menu changes. A test fills a folder of the connection's
 * lists and sends the matching notice, then checks the tree and the fake report's log. Notices
 * rebuild a folder's items, so an item handle has to be looked up again after each. Menu tests
 * expand the parent first, as the click needs the item's rectangle, and set the menu's and the
 * message box's answers before clicking. The last test feeds server replies through to a charted
 * symbol.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ui/gdi/system_colors.h"
#include "plotmere/shell/panel/control_panel.h"
#include "plotmere/server/tests/lists_test_support.h"
#include "plotmere/shell/tests/library_fixture.h"
#include "plotmere/windows/reports/list_report_wnd.h"

using namespace platform::ui;
using F = CServerLists::Folder;

namespace shell_test {
namespace {

// Sends the folders' notices and reads back order, state marks and images, first from the items
// and then from the painted pixels.
TEST_F(LibraryTest, FoldersFillTheTreeSortedWithTheirImagesAndMarks) {
    CListFolder& breakouts = AddScan("Breakouts");
    // Set before the notice, since the item gets its tick when it is built. "Gaps" keeps the
    // default and must come out without one.
    breakouts.batch = true;
    AddScan("Gaps");
    AddList(Folder(F::kPairs), "Tech", CServerLists::kTypePairs, {"#A-B"});
    AddList(Folder(F::kMyLists), "Watch", CServerLists::kTypeMyList, {"IBM"});
    // The favourite refers to the list that "Breakouts" owns; it is not a second entry.
    Folder(F::kFavorites).AddReference(breakouts.GetAt(0));

    // Sent in an order that is not alphabetical, so the sorted result below can't come from the
    // order of arrival.
    Notice(kListReady, &Folder(F::kQuenlorScans));
    Notice(kListPairsFolder, &Folder(F::kPairs));
    Notice(kListMyLists, &Folder(F::kMyLists));
    Notice(kListFavorites, &Folder(F::kFavorites));
    // A second notice for a folder replaces its item.
    Notice(kListReady, &Folder(F::kQuenlorScans));
    // Four items after five notices: the repeated folder was replaced, not added. The '*' sorts
    // before the letters, which puts the favourites first.
    EXPECT_EQ(RootTexts(),
              (std::vector<std::string>{"*Favorites", "My Lists", "Pairs", "Quenlor Scans"}));

    // Looked up only now, because the second notice replaced the item the first had made.
    const TreeItem scans = Tree().FindRootItem("Quenlor Scans");
    const TreeItem scan = Tree().GetChildItem(scans);
    EXPECT_EQ(Tree().GetItemText(scan), "Breakouts");
    // State image 1 is the batch tick. The next scan, "Gaps", has state 0, which means no image at
    // all.
    EXPECT_EQ(Tree().GetItemState(scan, kTvisStateImageMask), IndexToStateImageMask(1));
    EXPECT_EQ(Tree().GetItemState(Tree().GetNextSiblingItem(scan), kTvisStateImageMask), 0u);
    EXPECT_EQ(Tree().GetItemState(Tree().FindRootItem("*Favorites"), kTvisOverlayMask),
              IndexToOverlayMask(1));
    int32_t image = -1;
    int32_t selected = -1;
    // An entry's image follows from its kind: one in the pairs folder gets the pair image, one in
    // a scan the list image.
    Tree().GetItemImage(Tree().GetChildItem(Tree().FindRootItem("Pairs")), image, selected);
    EXPECT_EQ(image, CLibraryTree::kImagePair);
    Tree().GetItemImage(Tree().GetChildItem(scan), image, selected);
    EXPECT_EQ(image, CLibraryTree::kImageList);

    // Opening a folder shows the open folder.
    Tree().Expand(scans, kTveExpand);
    Tree().GetItemImage(scans, image, selected);
    EXPECT_EQ(image, CLibraryTree::kImageOpenFolder);

    // Offscreen pixels: the closed folder's outline beside the first row,
    // the open one's face, and the tick of the batch scan on its row.
    Tree().MoveWindow({0, 0, 260, 200});
    const Bitmap shot = Tree().RenderClient();
    // Rows all have this height, so row n, counted from 0, covers y from n * h up to (n + 1) * h.
    const int32_t h = Tree().GetItemHeight();
    const int32_t background = static_cast<int32_t>(GetSysColor(kColorWindow));
    int32_t drawn = 0;
    // Looks at a block 16 pixels wide in row 0, where a root item's image starts one indent in,
    // and counts whatever differs from the window colour.
    for (int32_t x = TreeView::kIndent; x < TreeView::kIndent + 16; ++x) {
        for (int32_t y = 0; y < h; ++y)
            drawn += static_cast<int32_t>(shot.At(x, y)) != background;
    }
    EXPECT_GT(drawn, 40) << "the favourites' folder image";
    // Row 4 (Quenlor Scans, open) then row 5 its first scan with the tick.
    int32_t tick = 0;
    // Counted from 0, the rows are *Favorites, My Lists, Pairs, Quenlor Scans and then Breakouts
    // as row 4, hence y from 4h to 5h. A child stands one level deeper, so its tick starts at two
    // indents.
    for (int32_t x = 2 * TreeView::kIndent; x < 2 * TreeView::kIndent + 16; ++x) {
        for (int32_t y = 4 * h; y < 5 * h; ++y) tick += shot.At(x, y) == 0x208020u;
    }
    EXPECT_GT(tick, 10);
}

// Selects downwards from the folder to the scan to the list; only the list, the third level, may
// reach the report.
TEST_F(LibraryTest, SelectingAListShowsItInReportsModeAndAFolderChangesNothing) {
    CListFolder& gaps = AddScan("Gaps");
    Notice(kListReady, &Folder(F::kQuenlorScans));
    const TreeItem scans = Tree().FindRootItem("Quenlor Scans");
    Tree().SelectItem(scans);
    Tree().SelectItem(Tree().GetChildItem(scans));
    EXPECT_TRUE(report.shown.empty());
    const TreeItem list = Tree().GetChildItem(Tree().GetChildItem(scans));
    Tree().SelectItem(list);
    // Compares addresses: the report must get the folder's own entry, and get it once.
    EXPECT_EQ(report.shown, (std::vector<CListEntry*>{&gaps.GetAt(0)}));
    EXPECT_EQ(Panel().GetMode(), CControlPanel::kReportsMode);

    // The folders reset: the tree empties and the report forgets its list.
    Notice(kListDetached, nullptr);
    // This notice names no folder and empties the whole tree, not just one root.
    EXPECT_EQ(Tree().GetCount(), 0u);
    // The report is cleared through ShowEntry(nullptr), so it keeps no pointer to an entry of the
    // old folders.
    EXPECT_EQ(report.calls.back(), "clear");
}

// The report showed a list of a folder that was rebuilt: the list of the
// same name in the new folder is shown; an open folder stays open.
TEST_F(LibraryTest, APairsOrMyListsRebuildShowsTheRememberedListAgain) {
    // Both folders go through the same steps; only the notice and the list type differ.
    struct Case {
        F folder;
        uint32_t notice;
        int32_t type;
    };
    for (const Case c : {Case{F::kPairs, kListPairsFolder, CServerLists::kTypePairs},
                         Case{F::kMyLists, kListMyLists, CServerLists::kTypeMyList}}) {
        SCOPED_TRACE(CServerLists::FolderName(c.folder));
        CListFolder& folder = Folder(c.folder);
        folder.RemoveAll();
        AddList(folder, "Old", c.type);
        AddList(folder, "Kept", c.type);
        Notice(c.notice, &folder);
        const TreeItem root = Tree().FindRootItem(folder.GetName());
        Tree().Expand(root, kTveExpand);
        // "Kept" is the second child although it comes before "Old" in the alphabet: these lists
        // stand in the order they were added.
        Tree().SelectItem(Tree().GetNextSiblingItem(Tree().GetChildItem(root)));
        ASSERT_EQ(report.calls.back(), "show Kept");

        // Emptying the folder frees the entry the report is showing. From here until the notice,
        // the tree and the report still refer to the old content.
        folder.RemoveAll();
        CListEntry& again = AddList(folder, "Kept", c.type);
        // Clears the log, so that what follows is only what the rebuild asked of the report.
        report.calls.clear();
        report.shown.clear();
        Notice(c.notice, &folder);
        // The order matters. Clearing makes the report forget its remembered list, so the panel
        // must have taken the name and type before it clears.
        EXPECT_EQ(report.calls, (std::vector<std::string>{"clear", "show Kept"}));
        EXPECT_EQ(report.shown.back(), &again);
        // The root item was made anew, so it is looked up by name; its expanded state must have
        // been carried over from the old one.
        const TreeItem rebuilt = Tree().FindRootItem(folder.GetName());
        EXPECT_NE(Tree().GetItemState(rebuilt, kTvisExpanded), 0u);
        // An item kept across the rebuild finds nothing, never the old entry.
        EXPECT_EQ(Tree().Resolve(root).folder, nullptr);
    }
}

TEST_F(LibraryTest, AnEmptyFavoritesFolderIsRemovedAndNotInserted) {
    // No notice is sent for the scans, so the favourites are the only thing this test ever puts in
    // the tree.
    CListFolder& scan = AddScan("Breakouts");
    Folder(F::kFavorites).AddReference(scan.GetAt(0));
    Notice(kListFavorites, &Folder(F::kFavorites));
    // Makes sure the item was there, or finding none at the end would prove nothing.
    ASSERT_NE(Tree().FindRootItem("*Favorites"), kTviNone);
    Folder(F::kFavorites).RemoveAll();
    // The same notice that inserted the folder removes it once the folder is empty.
    Notice(kListFavorites, &Folder(F::kFavorites));
    EXPECT_EQ(Tree().FindRootItem("*Favorites"), kTviNone);
    // A notice naming something that is none of the connection's folders is
    // ignored.
    CListModel stray(0);
    // This is a model where a folder is expected, so the pointer has to be matched against the
    // known folders by address before anything is read through it.
    Notice(kListReady, &stray);
    EXPECT_EQ(Tree().GetCount(), 0u);
}

// Menu 241 offers what applies; the batch mark follows the command.
TEST_F(LibraryTest, AScanItemsMenuTogglesTheBatchListAndFavourites) {
    CListFolder& scan = AddScan("Breakouts");
    Notice(kListReady, &Folder(F::kQuenlorScans));
    const TreeItem root = Tree().FindRootItem("Quenlor Scans");
    // Without this the scan has no rectangle to click on.
    Tree().Expand(root, kTveExpand);
    const TreeItem item = Tree().GetChildItem(root);

    menus.choice = panel_cmd::kAddToBatch;
    RightClick(item);
    // The texts show the menu as it was offered, before the chosen command took effect.
    EXPECT_EQ(menus.items, (std::vector<std::string>{"Add Report To Batch Print List",
                                                     "Add Report To Favorites List"}));
    EXPECT_TRUE(scan.batch);
    // The batch list names the scan itself, not the list "Breakouts - Today" in it.
    EXPECT_EQ(Lists().GetBatchReports(), (std::vector<std::string>{"Breakouts"}));
    EXPECT_EQ(Tree().GetItemState(item, kTvisStateImageMask), IndexToStateImageMask(1));

    menus.choice = panel_cmd::kAddToFavorites;
    RightClick(item);
    // The first line has turned to "Remove" after the command above; the second still says "Add",
    // as the favourite is made only by this click.
    EXPECT_EQ(menus.items, (std::vector<std::string>{"Remove Report From Batch Print List",
                                                     "Add Report To Favorites List"}));
    EXPECT_TRUE(Lists().FindFavorite("Breakouts"));

    menus.choice = panel_cmd::kRemoveFromBatch;
    RightClick(item);
    // The favourites line has turned too, while the batch mark is taken off by this very click.
    EXPECT_EQ(menus.items.back(), "Remove Report From Favorites List");
    EXPECT_FALSE(scan.batch);
    EXPECT_TRUE(Lists().GetBatchReports().empty());
    // With the mark gone the state image returns to 0, on the same item: the command changes it in
    // place.
    EXPECT_EQ(Tree().GetItemState(item, kTvisStateImageMask), 0u);
}

TEST_F(LibraryTest, AnsweringNoKeepsThePairFolderAndTheListFile) {
    const std::string path = UserData() + "/Lists/Watch.pml";
    // Opening a file for writing doesn't create its folders, so they are made first.
    std::filesystem::create_directories(UserData() + "/Lists");
    { std::ofstream(path) << "IBM\n"; }
    CListEntry& watch = AddList(Folder(F::kMyLists), "Watch", CServerLists::kTypeMyList);
    // The second text holds the path of the list's file, which is what the removal deletes.
    watch.SetSecondText(path);
    Notice(kListMyLists, &Folder(F::kMyLists));
    const TreeItem myLists = Tree().FindRootItem("My Lists");
    Tree().Expand(myLists, kTveExpand);

    // The answer to the warning is set before the click, because the question is asked and
    // answered inside RightClick.
    dialogs.answer = kIdNo;
    menus.choice = panel_cmd::kRemoveList;
    RightClick(Tree().GetChildItem(myLists));
    EXPECT_EQ(menus.items, (std::vector<std::string>{"Remove List"}));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              "WARNING: This will permanently remove this list of symbols.\n"
              "Do you want to continue?");
    EXPECT_TRUE(std::filesystem::exists(path));

    // The menu's choice still stands, so the same click now goes through with Yes. This shows that
    // it was the answer that kept the file before.
    dialogs.answer = kIdYes;
    RightClick(Tree().GetChildItem(myLists));
    EXPECT_FALSE(std::filesystem::exists(path));

    AddList(Folder(F::kPairs), "Tech", CServerLists::kTypePairs);
    Notice(kListPairsFolder, &Folder(F::kPairs));
    const TreeItem pairs = Tree().FindRootItem("Pairs");
    Tree().Expand(pairs, kTveExpand);
    // A pair folder's command is on the root item itself, not on an entry in it, and has a warning
    // of its own.
    dialogs.answer = kIdNo;
    menus.choice = panel_cmd::kRemovePairFolder;
    RightClick(Tree().GetChildItem(pairs));
    EXPECT_EQ(menus.items, (std::vector<std::string>{"Remove Folder"}));
    EXPECT_EQ(dialogs.messages.back(),
              "WARNING: This will remove all pairs in this folder.\nDo you want to continue?");
    // After No the folder still holds its one entry.
    EXPECT_EQ(Folder(F::kPairs).GetCount(), 1u);
}

// A list reply may rebuild the folder while the question is up: the answer
// applies to the list asked about (its file goes), and nothing of the entry
// the rebuild freed is read after the question.
TEST_F(LibraryTest, AFolderRebuiltWhileTheRemovalIsAskedLeavesNothingStale) {
    const std::string path = UserData() + "/Lists/Watch.pml";
    std::filesystem::create_directories(UserData() + "/Lists");
    { std::ofstream(path) << "IBM\n"; }
    CListFolder& folder = Folder(F::kMyLists);
    AddList(folder, "Watch", CServerLists::kTypeMyList).SetSecondText(path);
    Notice(kListMyLists, &folder);
    const TreeItem myLists = Tree().FindRootItem("My Lists");
    Tree().Expand(myLists, kTveExpand);
    // Selecting the list gives the report a pointer to the entry too, so the rebuild below has to
    // be followed by the report as well as by the menu command.
    Tree().SelectItem(Tree().GetChildItem(myLists));
    ASSERT_EQ(report.calls.back(), "show Watch");

    dialogs.answer = kIdYes;
    // Plays the list reply that arrives while the question is up: the folder is emptied, given
    // another list and announced, so the entry clicked on no longer exists when the Yes comes
    // back.
    dialogs.whileShown = [&] {
        dialogs.whileShown = nullptr;
        folder.RemoveAll();
        AddList(folder, "Other", CServerLists::kTypeMyList);
        Notice(kListMyLists, &folder);
    };
    menus.choice = panel_cmd::kRemoveList;
    RightClick(Tree().GetChildItem(myLists));
    // One question only: the rebuild must not make the panel ask again about the new list.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The entry that held the path is gone by now, so the command must have copied the path before
    // it asked.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A group named in a report loads the GROUP template and charts the member
// with the largest "Mkt Cap"; without that column, the first row.
TEST_F(LibraryTest, AGroupChartsItsLargestMemberOrItsFirstRow) {
    // One chart window in the template is enough to take the group's symbol.
    WriteTemplate("GroupDPro.pmw", 1);
    struct Case {
        const char* header;
        std::vector<std::string> rows;
        const char* symbol;
    };
    // In the first case 1250.5 wins over 12, "n/a" and -5, which needs the "$" skipped: read as 0
    // it would lose to 12. In the second, 0 and an empty value give no larger member, so the first
    // row stands. The third has no "Mkt Cap", so ZZZ is charted although YYY has the higher last
    // price.
    const Case cases[] = {
        {"Name/Symbol/Mkt Cap (M):N", {"A/AAA/12", "B/BBB/$1250.5", "C/CCC/n/a", "D/DDD/-5"}, "BBB"},
        {"Name/Symbol/Mkt Cap:N", {"A/AAA/0", "B/BBB/"}, "AAA"},
        {"Name/Symbol/Last:N", {"Z/ZZZ/35", "Y/YYY/99"}, "ZZZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        // The directories: a sector and its group (the built-in table's id).
        const int32_t group = 101;
        // The sector's row carries id 16, and the groups' reply below is the one for 16, which
        // ties the group to its sector.
        Lists().OnListText("XSL", lists_test::Body(1, true, 0, {"16/FINANCE//SIDX_FIN"}));
        Lists().OnListText("XGL", lists_test::Body(16, true, 0, {"101/Mid_Sized//GIDX_MID"}));
        Lists().ApplyReplies();
        Pump();
        // The slash separates fields in a reply, so the group comes as "Mid_Sized" there, while a
        // report names it "Mid/Sized". The lookup has to match the two.
        const std::string name = "Mid/Sized";
        // SendMessage returns only after the panel has handled the notice, so the pointer into
        // `name` is good for as long as it is needed.
        Panel().SendMessage(panel_msg::kReportNotice, 3, reinterpret_cast<LPARAM>(name.c_str()));
        EXPECT_EQ(Panel().GetCurrentKind(), CControlPanel::kKindGroup);
        // The group is known, but not its members: the panel waits for their list, and nothing can
        // be chosen before it comes.
        ASSERT_NE(Panel().GetAwaitedList(), nullptr);
        // The header goes first and the rows after it, as the reply to the group's list has them.
        std::vector<std::string> items = {c.header};
        items.insert(items.end(), c.rows.begin(), c.rows.end());
        Lists().OnListText("XYL", lists_test::Body(group, true, 0, items));
        Lists().ApplyReplies();
        Pump();
        // The symbol is set only after the reply has been applied and its messages pumped; the
        // wait must be over then too, or a later reply could choose again.
        EXPECT_EQ(Panel().GetCurrentSymbol().symbol, c.symbol);
        EXPECT_EQ(Panel().GetAwaitedList(), nullptr);
    }
}

}  // namespace
}  // namespace shell_test
