/*
 * Follows the sector lists from the server's replies to the folders a client sees. The sectors
 * come first, then one group request goes out per sector, and the index lists are built once the
 * groups of all sectors are in. A group's member list is fetched when a client attaches to it. The
 * last tests look at the table behind this, where server records push out the built-in ones, and
 * at the tree made from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "industries/industry_tables.h"
#include "plotmere/server/sectors/sector_tree.h"
#include "plotmere/server/tests/lists_test_support.h"

namespace lists_test {
namespace {

using Cells = std::vector<std::string>;
using F = CServerLists::Folder;

// The rows of a sector's list in "SECTORS/Groups - Indexes".
std::vector<Cells> RowsOf(const CListModel& model) {
    std::vector<Cells> rows;
    for (const CListRow& row : model.Rows()) rows.push_back(row.cells);
    return rows;
}

TEST_F(ListsTest, SectorsThenEachSectorsGroupsBuildTheIndexesFolder) {
    // The fields are id, name, second name and code. A slash separates fields, so a slash inside a
    // name travels as an underscore.
    Reply("XSL", 1, false, {"16/FINANCE_BANKING/Finance/SIDX_FINANCE"});
    Reply("XSL", 1, true, {"7/ELECTRONIC TECHNOLOGY//SIDX_ELECTECH"});
    EXPECT_EQ(host.requests, (Cells{"16,RGL,16", "7,RGL,7"}));
    EXPECT_EQ(Folder(F::kSectorMembers).GetCount(), 2u);
    // The server's sectors took the built-in ones' place.
    ASSERT_EQ(sectors.Sectors().size(), 2u);
    EXPECT_EQ(sectors.FindSectorByCode("SIDX_FINANCE")->name, "FINANCE/BANKING");
    // "Finance" is the second name of the record. Lookup by name accepts either one.
    EXPECT_EQ(sectors.FindSectorId("Finance"), 16);

    // The reply's key is the sector's id, which ties the groups to their sector.
    Reply("XGL", 16, true, {"100/Major Banks//GIDX_MAJBANKS", "101/Mid_Sized//GIDX_MIDBANKS"});
    EXPECT_TRUE(Folder(F::kSectorIndexes).IsEmpty()) << "sector 7's groups are still to come";
    Reply("XGL", 99, true, {"500/Nowhere//GIDX_NOWHERE"});
    EXPECT_EQ(sectors.FindGroup(500), nullptr) << "a sector no folder holds: dropped";
    Reply("XGL", 7, true, {"43/Semiconductors//GIDX_SEMICONDUCTORS"});

    const CListFolder& indexes = Folder(F::kSectorIndexes);
    ASSERT_EQ(indexes.GetCount(), 2u);
    const CListModel& finance = *indexes.GetAt(0).GetModel();
    EXPECT_EQ(finance.GetListType(), CServerLists::kTypeSectorIndex);
    EXPECT_EQ(finance.title, "FINANCE/BANKING");
    EXPECT_EQ(finance.GetLoadState(), kListLoaded);
    EXPECT_EQ(RowsOf(finance), (std::vector<Cells>{
                                   {"SECTOR Index"},
                                   {"SIDX_FINANCE", "FINANCE/BANKING"},
                                   {"Group Indexes"},
                                   {"GIDX_MAJBANKS", "Major Banks"},
                                   {"GIDX_MIDBANKS", "Mid/Sized"},
                               }));
    EXPECT_TRUE(finance.GetRow(0).IsBreak());
    EXPECT_TRUE(finance.GetRow(2).IsBreak());
    EXPECT_TRUE(window.Got(kListReady, &Folder(F::kSectorIndexes)));
    EXPECT_TRUE(window.Got(kListReady, &Folder(F::kSectorMembers)));
    // One notice for each of the two folders, although the answers came in several replies.
    EXPECT_EQ(window.CountOf(kListReady), 2u);
    EXPECT_EQ(sectors.FindGroupByCode("GIDX_SEMICONDUCTORS")->sectorId, 7);
    EXPECT_EQ(sectors.FindGroupId("Mid/Sized"), 101);

    // A group's members: the columns from the first item, the symbol column
    // marked, the list titled by its entry.
    NoticeWindow client;
    CListModel* members = lists.AttachSectorList(101, client.Handle());
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(host.requests.back(), "101,RYL,101");
    // The first item of the list holds the column heads, and ":N" makes a column numeric.
    Reply("XYL", 101, false, {"Name/Symbol/Last:N", "HARBOR/HRBR/35.45"});
    Reply("XYL", 101, true, {"OTHER/OTHR/1/ignored"}, 1);
    EXPECT_EQ(members->title, "Mid/Sized");
    EXPECT_EQ(members->GetColumn(1).role, kRoleSymbol);
    EXPECT_EQ(members->GetColumn(2).kind, kColumnNumber);
    // The row with a fourth field is cut to the three columns the heads declared.
    EXPECT_EQ(RowsOf(*members),
              (std::vector<Cells>{{"HARBOR", "HRBR", "35.45"}, {"OTHER", "OTHR", "1"}}));
    EXPECT_TRUE(client.Got(kListReady, members));
    EXPECT_TRUE(window.Got(kListComplete, members));
    lists.RemoveSectorListClient(members, client.Handle());
    // The entry and its model stay in the folder after the last client has gone.
    EXPECT_TRUE(Folder(F::kSectorMembers).FindEntryByModel(members)->GetClients().empty());
}

TEST_F(ListsTest, AServerWithoutSectorsGetsTheBuiltInTables) {
    Reply("XSL", 1, true, {});
    const CListFolder& indexes = Folder(F::kSectorIndexes);
    ASSERT_EQ(indexes.GetCount(), industries::Sectors().size());
    size_t groupRows = 0;
    // Three rows of a list aren't groups: the two break rows and the sector's own index. The rest
    // must add up to the built-in groups.
    for (const CListEntry* entry : indexes.Entries())
        groupRows += entry->GetModel()->GetRowCount() - 3;
    EXPECT_EQ(groupRows, industries::IndustryGroups().size());
    EXPECT_EQ(indexes.GetAt(0).GetName(), "COMMERCIAL SERVICES");
    EXPECT_EQ(indexes.GetAt(0).GetModel()->GetRow(1).cells,
              (Cells{"SIDX_COMMSERVICES", "COMMERCIAL SERVICES"}));
    EXPECT_TRUE(window.Got(kListReady, &Folder(F::kSectorIndexes)));
    EXPECT_TRUE(window.Got(kListReady, &Folder(F::kSectorMembers)));
    // The built-in tables hold the groups too, so nothing is asked of the server.
    EXPECT_TRUE(host.requests.empty());
}

TEST(SectorTable, ServerRecordsReplaceTheBuiltInOnesAndEachOther) {
    CSectorGroupTable table;
    EXPECT_EQ(table.FindSectorId("FINANCE"), 16);
    EXPECT_EQ(table.FindGroupId("Steel/Iron Ore"), 1);
    EXPECT_EQ(table.FindSectorId(""), -1) << "no second name matches an empty text";
    // The first server sector clears out the built-in ones. The second has the same id and
    // replaces the first, so one sector is left and "Money" no longer finds it.
    table.SetSector({16, "SIDX_FIN", "FINANCE", "Money"});
    table.SetSector({16, "SIDX_FIN", "FINANCE", "Banks"});
    ASSERT_EQ(table.Sectors().size(), 1u);
    EXPECT_EQ(table.FindSectorId("Banks"), 16);
    EXPECT_EQ(table.FindSectorId("Money"), -1);
    EXPECT_EQ(table.Groups().size(), industries::IndustryGroups().size())
        << "groups wait for the server's own";
    table.SetGroup({100, 16, "GIDX_MAJBANKS", "Major Banks", ""});
    // The first server group clears the built-in groups in the same way, apart from the sectors.
    EXPECT_EQ(table.Groups().size(), 1u);
    // The group hangs under its sector through the sector id 16, and a node's text is the code and
    // the name.
    EXPECT_EQ(FillSectorTree(table),
              (TextTreeNode{"SECTOR/Group Indexes",
                            {{"SIDX_FIN - FINANCE", {{"GIDX_MAJBANKS - Major Banks", {}}}}}}));
}

TEST(SectorTable, TheBuiltInTreeHoldsEverySectorAndGroup) {
    const TextTreeNode tree = FillSectorTree(CSectorGroupTable());
    ASSERT_EQ(tree.children.size(), 18u);
    EXPECT_EQ(tree.children[0].text, "SIDX_COMMSERVICES - COMMERCIAL SERVICES");
    size_t groups = 0;
    // Counts the groups through their sectors, so a group whose sector id matched no sector would
    // be missing from the sum.
    for (const TextTreeNode& sector : tree.children) groups += sector.children.size();
    EXPECT_EQ(groups, 139u);
    EXPECT_EQ(tree.children[11].children[0].text, "GIDX_ALUMINUM - Aluminum");
}

}  // namespace
}  // namespace lists_test
