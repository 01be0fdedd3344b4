/*
 * Checks how text specs become list columns and rows, how list entries tell their client windows
 * about changes, and how folders find entries. A folder holds entries, and an entry has either a
 * model with rows or a sub-folder, so searches and condition updates walk down the tree. Notices
 * reach a window either posted, and then seen after a pump, or sent at once. The message queue and
 * the column condition sets are shared by the whole process, so a test that uses them has to leave
 * them as it found them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/message_queue.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/windows/conditions/condition_set_list.h"
#include "plotmere/windows/lists/list_folder.h"
#include "plotmere/windows/lists/list_specs.h"

namespace {

using Cells = std::vector<std::string>;

TEST(ListSpecs, ColumnDefinitions) {
    struct Case {
        const char* spec;
        int32_t kind;
        int32_t role;
        int32_t exportable;
        const char* title;
    };
    // A spec is title, role, kind letters and "$", split at slashes, and missing parts mean a text
    // column with no role that can be exported. In "Hi_Lo/3/D/$" the underscore becomes a slash, 3
    // gives the third key role and D a date. The "$" is without effect there, as it changes number
    // columns only. An X in second place, as in "NX", turns exporting off.
    const Case cases[] = {
        {"Close/0/N/$", kColumnDollar, kRoleNone, 1, "Close"},
        {"Close/0/N", kColumnNumber, kRoleNone, 1, "Close"},
        {"Close/0/NX", kColumnNumber, kRoleNone, 0, "Close"},
        {"Close", kColumnText, kRoleNone, 1, "Close"},
        {"Symbol/1/", kColumnText, kRoleSymbol, 1, "Symbol"},
        {"Date/0/DX", kColumnDate, kRoleNone, 0, "Date"},
        {"Hi_Lo/3/D/$", kColumnDate, kRoleKey3, 1, "Hi/Lo"},
        {"Key/2/X/$", kColumnText, kRoleKey2, 1, "Key"},  // 'X' counts second only
        {"", kColumnText, kRoleNone, 1, ""},
    };
    for (const Case& c : cases) {
        const CListColumn column = ParseColumnSpec(c.spec);
        EXPECT_EQ(column.kind, c.kind) << c.spec;
        EXPECT_EQ(column.role, c.role) << c.spec;
        EXPECT_EQ(column.exportable, c.exportable) << c.spec;
        EXPECT_EQ(column.title, c.title) << c.spec;
    }
}

// In this form slashes separate the columns and a colon comes before the kind letters. Underscores
// stay as they are, unlike in ParseColumnSpec, and there is no place for a role.
TEST(ListSpecs, ColumnListsTakeTitlesAsTheyAre) {
    const std::vector<CListColumn> columns = ParseColumnList("Symbol/Last:N/Day:DX/A_B:");
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0].title, "Symbol");
    EXPECT_EQ(columns[0].kind, kColumnText);
    EXPECT_EQ(columns[1].kind, kColumnNumber);
    EXPECT_EQ(columns[2].kind, kColumnDate);
    EXPECT_EQ(columns[2].exportable, 0);
    EXPECT_EQ(columns[3].title, "A_B");
    for (const CListColumn& column : columns) EXPECT_EQ(column.role, kRoleNone);
}

TEST(ListSpecs, FieldsSplitAsTheSharedSplitterDoes) {
    // Empty fields are kept at the front and in the middle, but the one after a closing slash is
    // dropped.
    EXPECT_EQ(SplitListFields("a//b/"), (Cells{"a", "", "b"}));
    EXPECT_EQ(SplitListFields(""), Cells{});
    EXPECT_EQ(SplitListFields("/x"), (Cells{"", "x"}));
    // The length is given so that the string really holds the zero byte and what follows it.
    // Splitting ends at that byte, so "c" and "d" are lost.
    EXPECT_EQ(SplitListFields(std::string("a/b\0c/d", 7)), (Cells{"a", "b"}));
}

TEST(ListModel, RowsAreCutToTheColumnsTheModelHasThen) {
    CListModel model(0);
    model.AddColumnFromSpec("Symbol/1/");
    model.AddColumnFromSpec("Name");
    // Two columns exist at this point, so "99" and "extra" are cut off, and the underscore in the
    // name becomes a slash.
    ASSERT_TRUE(model.AddRowFromSpec("IBM/Intl_Business/99/extra", 0));
    // Leading spaces of a cell are dropped, while the one inside "b c" stays.
    ASSERT_TRUE(model.AddRowFromSpec("  A/   b c", 0));
    ASSERT_TRUE(model.AddRowFromSpec("X", 1));
    model.AddColumnFromSpec("Last/0/N");
    // Added after the third column, so this row keeps three cells. Rows added earlier are not
    // widened.
    ASSERT_TRUE(model.AddRowFromSpec("Y/y/1/2", 0));
    EXPECT_EQ(model.GetRow(0).cells, (Cells{"IBM", "Intl/Business"}));
    EXPECT_EQ(model.GetRow(1).cells, (Cells{"A", "b c"}));
    EXPECT_EQ(model.GetRow(2).cells, Cells{"X"});
    EXPECT_TRUE(model.GetRow(2).IsBreak());
    EXPECT_EQ(model.GetRow(3).cells, (Cells{"Y", "y", "1"}));
    // Four rows and three columns exist, so these are the first indexes past the end. They throw,
    // so callers have to check the count first.
    EXPECT_THROW(model.GetRow(4), std::invalid_argument);
    EXPECT_THROW(model.GetColumn(3), std::invalid_argument);
    EXPECT_THROW(CListFolder("Empty").GetAt(0), std::invalid_argument);
}

TEST(ListModel, FixedShapesAndColumnSets) {
    CListModel model(0);
    // The model has no columns yet and still keeps these cells whole: the cutting seen with
    // AddRowFromSpec does not apply. Underscores become slashes in the first and third cell of
    // AddRow3 and in the second of AddDollarRow, and stay in the other shapes.
    model.AddRow1("a_b");
    model.AddRow2("a_b", "c_d");
    model.AddRow3("a_b", "c_d", "e_f");
    model.AddDollarRow("PMX", "x_y");
    model.AddMarkedRow("Group Indexes");
    EXPECT_EQ(model.GetRow(0).cells, Cells{"a_b"});
    EXPECT_EQ(model.GetRow(1).cells, (Cells{"a_b", "c_d"}));
    EXPECT_EQ(model.GetRow(2).cells, (Cells{"a/b", "c_d", "e/f"}));
    EXPECT_EQ(model.GetRow(3).cells, (Cells{"$PMX", "x/y"}));
    EXPECT_EQ(model.GetRow(4).flag, 1);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(model.GetRow(i).flag, 0);

    model.SetNameSymbolAltColumns();
    ASSERT_EQ(model.GetColumnCount(), 3u);
    EXPECT_EQ(model.GetColumn(1).title, "Symbol");
    EXPECT_EQ(model.GetColumn(1).role, kRoleSymbol);
    EXPECT_EQ(model.GetColumn(2).title, "Alt Name");
    // Replaces the three columns set before and does not add to them.
    model.SetColumnsFromSpec("Sym/Price:N");
    ASSERT_EQ(model.GetColumnCount(), 2u);
    // An index past the end is ignored here, whereas GetColumn throws for one.
    model.SetColumnRole(5);  // past the columns: nothing
    model.SetColumnRole(0);
    EXPECT_EQ(model.GetColumn(0).role, kRoleSymbol);
}

TEST(ListModel, FindColumnTakesTheLastAndLookupNameTheFirstRow) {
    CListModel model(0);
    model.SetSymbolNameColumns();
    // Makes a second column titled "Name", at index 2. LookupName reads its value from that one,
    // so IBM gives "INTL BUSINESS" and not "first".
    model.AddColumnFromSpec("Name");
    EXPECT_EQ(model.FindColumn("Name"), 2);
    EXPECT_EQ(model.FindColumn("Nope"), -1);
    model.AddRowFromSpec("IBM/first/INTL BUSINESS", 0);
    model.AddRowFromSpec("IBM/second/OTHER", 0);
    model.AddRowFromSpec("MSFT", 0);
    std::string name = "untouched";
    EXPECT_TRUE(model.LookupName("IBM", &name));
    EXPECT_EQ(name, "INTL BUSINESS");
    // The row is found but has a single cell, so the call succeeds with an empty name. A symbol
    // with no row fails and leaves the caller's string alone.
    EXPECT_TRUE(model.LookupName("MSFT", &name));
    EXPECT_EQ(name, "") << "a row without the name cell";
    name = "untouched";
    EXPECT_FALSE(model.LookupName("AAPL", &name));
    EXPECT_EQ(name, "untouched");
}

TEST(ListModel, TablesAreBounded) {
    CListModel model(0);
    for (size_t i = 0; i < CListModel::kMostColumns; ++i) ASSERT_TRUE(model.AddColumnFromSpec("c"));
    // At the limit an add returns false and does not throw, so callers that fill a table from
    // outside data have to look at the result.
    EXPECT_FALSE(model.AddColumnFromSpec("one too many"));
    for (size_t i = 0; i < CListModel::kMostRows; ++i) ASSERT_TRUE(model.AddRow1("r"));
    EXPECT_FALSE(model.AddRow1("one too many"));
    EXPECT_EQ(model.GetRowCount(), CListModel::kMostRows);
}

// A window that keeps the 0x81F6 notices it gets.
class ListWindow : public platform::ui::MessageTarget {
public:
    platform::ui::LRESULT OnMessage(uint32_t message, platform::ui::WPARAM wParam,
                                    platform::ui::LPARAM lParam) override {
        if (message == kWmListNotify) notices.push_back({wParam, lParam});
        // Answers ten times the notice code, so a test can recognise the answer that SendToClients
        // passes back.
        return static_cast<platform::ui::LRESULT>(wParam) * 10;
    }
    platform::ui::WindowHandle Handle() const { return registration.Get(); }

    std::vector<std::pair<platform::ui::WPARAM, platform::ui::LPARAM>> notices;
    // Declared last, so it is destroyed before `notices`, which OnMessage writes to.
    platform::ui::WindowRegistration registration{*this};
};

platform::ui::LPARAM Of(const void* object) {
    return reinterpret_cast<platform::ui::LPARAM>(object);
}

TEST(ListEntry, ClientsArePostedSentAndDetached) {
    ListWindow a, b;
    CListEntry entry("Top Gainers", 101, 0);
    CListModel& model = entry.CreateModel(0);
    entry.AddClient(a.Handle());
    // Adding the same window twice leaves one registration, so it gets each notice once.
    entry.AddClient(a.Handle());
    entry.AddClient(b.Handle());
    EXPECT_EQ(entry.GetClients().size(), 2u);
    entry.NotifyClients(kListReady);
    EXPECT_TRUE(a.notices.empty()) << "posted, not yet delivered";
    platform::ui::PumpPostedMessages();
    ASSERT_EQ(a.notices.size(), 1u);
    EXPECT_EQ(a.notices[0], std::pair(platform::ui::WPARAM{kListReady}, Of(&model)));
    // Sent and not posted, so the windows have it on return. Both clients answer 40, and the
    // result is 40 and not 80: the answers are not added up.
    EXPECT_EQ(entry.SendToClients(kListConditionsApplied), 40);
    EXPECT_EQ(b.notices.back().first, kListConditionsApplied);
    entry.DetachClients();
    EXPECT_EQ(b.notices.back().first, kListDetached);
    EXPECT_TRUE(entry.GetClients().empty());
    entry.AddClient(a.Handle());
    // The result is the number of clients left, not the number removed: b was not registered, and
    // a is still there.
    EXPECT_EQ(entry.RemoveClient(b.Handle()), 1u);
    EXPECT_TRUE(entry.HasClient(a.Handle()));
}

TEST(ListEntry, AFreedModelTakesItsQueuedNoticesWithIt) {
    ListWindow window;
    {
        CListEntry entry("gone", 1, 0);
        entry.CreateModel(0);
        entry.AddClient(window.Handle());
        // Two notices are now queued, both about the model that dies with the entry at the end of
        // this block. The window outlives them, so only their removal from the queue can keep it
        // from receiving them.
        entry.NotifyClients(kListReady);
        entry.PostReady(window.Handle());
    }
    platform::ui::PumpPostedMessages();
    EXPECT_TRUE(window.notices.empty());
}

// Scans (two folders with lists), sector groups with a clashing id, a loose
// list: the searches' depth-first order.
class FolderSearch : public ::testing::Test {
protected:
    // The ids clash on purpose: 7 is both the folder entry "Market" and the list "Seven", and 101
    // is both "Gainers" inside Market and "Second" beside it. Market's sub-folder is marked as
    // loaded, so "Pending" alone holds back AllSubFoldersLoaded.
    void SetUp() override {
        CListEntry* scan = root.AddEntry(std::make_unique<CListEntry>("Market", 7, 0));
        scan->CreateSubFolder().SetLoadState(kListLoaded);
        gainers = scan->GetSubFolder()->AddEntry(std::make_unique<CListEntry>("Gainers", 101, 0));
        gainers->CreateModel(0).SetSymbolNameColumns();
        gainers->GetModel()->AddRow2("ACME", "ACME INDUSTRIES");
        second = root.AddEntry(std::make_unique<CListEntry>("Second", 101, 0));
        second->CreateModel(0);
        seven = root.AddEntry(std::make_unique<CListEntry>("Seven", 7, 0));
        seven->CreateModel(0);
        pending = root.AddEntry(std::make_unique<CListEntry>("Pending", 9, 1));
        pending->CreateSubFolder();
    }

    // Owns the whole tree, so the entry pointers below are borrowed and hold as long as it does.
    CListFolder root{"root"};
    CListEntry* gainers = nullptr;
    CListEntry* second = nullptr;
    CListEntry* seven = nullptr;
    CListEntry* pending = nullptr;
};

TEST_F(FolderSearch, DepthFirstFirstMatch) {
    // The order of visits is Market, Gainers, Second, so the 101 inside Market is met first.
    EXPECT_EQ(root.FindEntryById(101), gainers) << "the sub-folder right after its entry";
    EXPECT_EQ(root.FindEntryById(7), seven) << "a folder entry never matches";
    EXPECT_EQ(root.FindFolderEntryById(7), &root.GetAt(0));
    EXPECT_EQ(root.FindFolderEntryById(101), nullptr) << "leaves never match";
    EXPECT_EQ(root.FindEntryByName("Market"), &root.GetAt(0));
    EXPECT_EQ(root.FindEntryByName("Gainers"), gainers);
    EXPECT_EQ(root.FindEntryByName("gainers"), nullptr) << "case counts";
    EXPECT_EQ(root.FindFolderEntryByName("Seven"), nullptr);
    EXPECT_EQ(root.FindEntryByModel(gainers->GetModel()), gainers);
    // Entries with a sub-folder have no model, and a null argument must not match them.
    EXPECT_EQ(root.FindEntryByModel(nullptr), nullptr);
    // Both index 0 and index 2 have id 7, and the later one is returned.
    EXPECT_EQ(root.FindLastIndexById(7), 2);
    EXPECT_EQ(root.FindLastIndexById(101), 1) << "this folder's own entries";
    std::string name;
    EXPECT_TRUE(root.LookupSymbolName("ACME", &name));
    EXPECT_EQ(name, "ACME INDUSTRIES");
}

TEST_F(FolderSearch, AllSubFoldersLoadedLooksOneLevelDown) {
    EXPECT_FALSE(root.AllSubFoldersLoaded());
    // A request under way is enough for the check to pass; the folder need not have arrived.
    pending->GetSubFolder()->SetLoadState(kListRequested);
    EXPECT_TRUE(root.AllSubFoldersLoaded());
}

TEST(ListFolder, AFolderOfReferencesNeverOwnsWhatItShows) {
    ListWindow window;
    CListFolder owner("owner");
    CListEntry* entry = owner.AddEntry(std::make_unique<CListEntry>("list", 1, 0));
    entry->CreateModel(0);
    entry->AddClient(window.Handle());
    {
        CListFolder favorites("*Favorites", false);
        // The second constructor argument makes this a folder that refers to entries and owns
        // none, so it refuses an entry handed over to it. An owning folder in turn refuses
        // references.
        EXPECT_EQ(favorites.AddEntry(std::make_unique<CListEntry>("x", 2, 0)), nullptr);
        ASSERT_TRUE(favorites.AddReference(*entry));
        EXPECT_FALSE(owner.AddReference(*entry));
        // Detaching through the referring folder works on the shared entry itself, so its clients
        // are gone for the owner as well.
        favorites.DetachAllClients();
        EXPECT_TRUE(entry->GetClients().empty());
    }
    EXPECT_EQ(owner.FindEntryById(1), entry) << "the referring folder went, the list stayed";
    EXPECT_EQ(window.notices.back().first, kListDetached);
}

TEST(ListFolder, ConditionsReachEveryListFromTheProgramsSets) {
    ListWindow window;
    CListFolder folder("Quenlor Scans");
    CListEntry* scan = folder.AddEntry(std::make_unique<CListEntry>("Market", 0, 0));
    CListEntry* list = scan->CreateSubFolder().AddEntry(std::make_unique<CListEntry>("a", 1, 0));
    CListModel& model = list->CreateModel(0);
    // Two titles that differ in letter case alone. The set added below is matched by exact title,
    // so just the first column gets it.
    model.AddColumnFromSpec("Power Rank/0/N");
    model.AddColumnFromSpec("power rank/0/N");
    list->AddClient(window.Handle());
    // This is the program's own collection and not a copy. The sets and flags changed here would
    // reach later tests, which is why both are put back at the end.
    CConditionSetList& sets = GetColumnConditions();
    sets.Add(std::make_unique<CConditionSet>("Power Rank"))
        .GetConditions()
        .Add(CValueCondition(4, 70.0, 0.0, 0x00FF00, -1));
    // Goes down through the sub-folder to the list, then tells its clients by a sent message, so
    // no pump is needed before the check.
    folder.ReapplyConditions();
    EXPECT_EQ(window.notices.back().first, kListConditionsApplied);
    ASSERT_TRUE(model.GetColumn(0).conditions);
    EXPECT_EQ(model.GetColumn(0).hasConditions, 1);
    EXPECT_EQ(model.GetColumn(0).conditions->GetCount(), 1);
    EXPECT_EQ(model.GetColumn(1).hasConditions, 0) << "letter case counts";

    // With the flags at zero, applying again also clears what was applied before, so columns do
    // not keep old conditions after the feature is switched off.
    sets.SetFlags(0);
    folder.ReapplyConditions();
    EXPECT_EQ(model.GetColumn(0).hasConditions, 0) << "cleared, and not applied while off";
    EXPECT_EQ(model.ApplyColumnConditions(), 0u);
    sets.RemoveAll();
    sets.SetFlags(CConditionSetList::kDefaultFlags);
}

}  // namespace
