/*
 * Feeds CServerLists the server's replies as text and checks the folders, models, window notices
 * and outgoing requests that result. Directory replies such as XRL, XIL, XEL and XICL fill folders
 * with entries, and XRD replies then fill the model of the entry whose id they carry. A reply may
 * come in several parts, and the listening windows are told after the final one. The later tests
 * cover attaching windows to lists and what a new logon requests again or throws away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plotmere/server/tests/lists_test_support.h"

namespace lists_test {
namespace {

using Cells = std::vector<std::string>;
using F = CServerLists::Folder;

// Keeps the folder's order, so comparing the result checks the order of the entries as well as
// their names.
std::vector<std::string> ServerListsNamesOf(const CListFolder& folder) {
    std::vector<std::string> names;
    for (const CListEntry* entry : folder.Entries()) names.push_back(entry->GetName());
    return names;
}

TEST_F(ListsTest, TwelveFoldersInOrder) {
    const char* const names[] = {"Quenlor Scans",
                                 "Custom Scans",
                                 "Hidden",
                                 "SECTORS/Groups - Indexes",
                                 "SECTORS/Groups - Members",
                                 "Indexes",
                                 "Indexes - Members",
                                 "Pairs",
                                 "ETFs",
                                 "ETFs - Members",
                                 "My Lists",
                                 "*Favorites"};
    // The loop runs to kFolderCount and casts the index to the enum, so the names above must match
    // the enum in number and order.
    for (size_t i = 0; i < CServerLists::kFolderCount; ++i)
        EXPECT_EQ(Folder(static_cast<F>(i)).GetName(), names[i]);
    EXPECT_FALSE(Folder(F::kFavorites).OwnsEntries());
    EXPECT_TRUE(Folder(F::kFavorites).marker);
}

TEST_F(ListsTest, TheListWindowAsksForTheFiveDirectories) {
    lists.SetListWindow(window.Handle());
    // The requests are there before any Pump, while the window's notices are checked after it.
    // Here all five carry id 1, which is also the id the directory replies in these tests use.
    EXPECT_EQ(host.requests, (Cells{"1,RRL", "1,RSL", "1,RIL", "1,RICL", "1,REL"}));
    Pump();
    EXPECT_TRUE(window.Got(kListPairsFolder, &Folder(F::kPairs)));
    EXPECT_TRUE(window.Got(kListMyLists, &Folder(F::kMyLists)));
    EXPECT_EQ(ServerListsNamesOf(Folder(F::kPairs)), Cells{"Create Pair..."});
    EXPECT_EQ(ServerListsNamesOf(Folder(F::kMyLists)), Cells{"Import List..."});
}

TEST_F(ListsTest, ReportsGoToScanFoldersByCategoryAndTildeCategoriesToHidden) {
    // Named before the directory arrives, with a slash, while the directory item below spells the
    // same category Highs_Lows. The two must meet under one name for the folder to be marked as
    // batch.
    lists.AddBatchReport("Highs/Lows");
    // An item is id, name, category and a last field that is 1 for a custom scan: 201 goes to My
    // Scans under Custom Scans, while 101 goes to Market Movers under Quenlor Scans. The list
    // arrives in two parts to show that the second adds to the first.
    Reply("XRL", 1, false,
          {"101/Top Gainers/Market Movers/0", "201/Gainers Over 2%/My Scans/1",
           "1164/~TYPESEC~4~16/~TYPESEC/0"});
    EXPECT_TRUE(window.notices.empty()) << "nothing announced before the final part";
    Reply("XRL", 1, true, {"102/Top Losers/Market Movers/0", "104/New Highs/Highs_Lows/0"});

    EXPECT_EQ(ServerListsNamesOf(Folder(F::kQuenlorScans)), (Cells{"Market Movers", "Highs/Lows"}));
    const CListFolder* movers = lists.FindScanFolder("Market Movers");
    ASSERT_NE(movers, nullptr);
    // Scan entries are named category first, so 101 becomes "Market Movers - Top Gainers". Hidden
    // entries keep the bare name, which is what AttachHiddenList looks them up by.
    EXPECT_EQ(ServerListsNamesOf(*movers),
              (Cells{"Market Movers - Top Gainers", "Market Movers - Top Losers"}));
    EXPECT_TRUE(movers->scan);
    EXPECT_FALSE(movers->batch);
    EXPECT_TRUE(lists.FindScanFolder("Highs/Lows")->batch) << "marked from the report list";
    EXPECT_EQ(ServerListsNamesOf(Folder(F::kCustomScans)), Cells{"My Scans"});
    EXPECT_EQ(ServerListsNamesOf(Folder(F::kHidden)), Cells{"~TYPESEC~4~16"});
    EXPECT_EQ(Folder(F::kHidden).GetAt(0).GetModel()->GetListType(), CServerLists::kTypeReport);
    EXPECT_EQ(lists.GetScanNames(), (Cells{"Market Movers", "Highs/Lows", "My Scans"}));
    EXPECT_TRUE(window.Got(kListReady, &Folder(F::kQuenlorScans)));
    EXPECT_TRUE(window.Got(kListReady, &Folder(F::kCustomScans)));
    EXPECT_TRUE(window.Got(kListFavorites, &Folder(F::kFavorites)));

    // The same directory again (a request repeated across a reconnect) adds nothing.
    Reply("XRL", 1, true, {"102/Top Losers/Market Movers/0", "1164/~TYPESEC~4~16/~TYPESEC/0"});
    // Both repeated ids, 102 and 1164, are already held, so the counts stay at 2 and 1.
    EXPECT_EQ(movers->GetCount(), 2u);
    EXPECT_EQ(Folder(F::kHidden).GetCount(), 1u);
}

// The report of one scan, as the stand-in server sends it.
const Cells kGainers = {"CAP/Top Gainers",
                        "LSH/12_12_2025",
                        "CSH/Market Movers",
                        "RSH/A_B",
                        "CCT/3",
                        "COL/Symbol/1/",
                        "COL/Name",
                        "COL/Chg/0/N",
                        "DAT/ACME/ACME INDUSTRIES/2.5",
                        "DAT/BOLT/BOLT/1.25/extra",
                        "BRK/2 of 16 stocks",
                        "EOR"};

// Starts each test with one known report, 101, in the scan folders and with the list window's
// notices cleared, so a test sees just the notices it causes itself.
class Definitions : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        Reply("XRL", 1, true, {"101/Top Gainers/Market Movers/0"});
        entry = Folder(F::kQuenlorScans).FindEntryById(101);
        ASSERT_NE(entry, nullptr);
        window.notices.clear();
    }
    // The report in parts of four items.
    void SendGainers() {
        // Twelve items make parts 0, 1 and 2, starting at 0, 4 and 8, and the last is final
        // because 8 + 4 is 12. The item count must stay a multiple of four: otherwise the last
        // slice would run past the end and no part would be marked final.
        for (size_t at = 0; at < kGainers.size(); at += 4) {
            const Cells part(kGainers.begin() + at, kGainers.begin() + at + 4);
            Reply("XRD", 101, at + 4 == kGainers.size(), part, at / 4);
        }
    }

    // Points at the entry held in the scan folder, so it must not be used once a test has made the
    // lists reload.
    CListEntry* entry = nullptr;
    NoticeWindow client;
};

TEST_F(Definitions, PartsFillTheModelAndTheFinalOneTellsItsClientsAndTheListWindow) {
    ASSERT_TRUE(lists.RequestList(*entry));
    EXPECT_EQ(host.requests, Cells{"101,RRD,101"});
    CListModel& model = *entry->GetModel();
    EXPECT_EQ(model.GetLoadState(), kListRequested);
    // Added before the answer arrives, so the client's kListReady comes from the final part and
    // not from attaching to a loaded list.
    entry->AddClient(client.Handle());
    SendGainers();
    EXPECT_EQ(model.GetLoadState(), kListLoaded);
    EXPECT_EQ(model.caption, "Top Gainers");
    // Underscores in the report's text stand for slashes, since the slash separates fields:
    // 12_12_2025 reads 12/12/2025, and A_B reads A/B.
    EXPECT_EQ(model.leftHeading, "12/12/2025");
    EXPECT_EQ(model.title, "Market Movers");
    EXPECT_EQ(model.rightHeading, "A/B");
    ASSERT_EQ(model.GetColumnCount(), 3u);
    EXPECT_EQ(model.GetColumn(0).role, kRoleSymbol);
    ASSERT_EQ(model.GetRowCount(), 3u);
    // The BOLT line carries a fourth value, "extra", but the report has three columns, so the row
    // keeps three cells.
    EXPECT_EQ(model.GetRow(1).cells, (Cells{"BOLT", "BOLT", "1.25"}));
    EXPECT_TRUE(model.GetRow(2).IsBreak());
    EXPECT_TRUE(client.Got(kListReady, &model));
    EXPECT_TRUE(window.Got(kListComplete, &model));
    // Three parts came in, yet the list window hears of completion once.
    EXPECT_EQ(window.CountOf(kListComplete), 1u);

    // Asked for again (a new logon), the list is replaced, not doubled.
    SendGainers();
    // Appending the second answer to the first would give six rows and six columns.
    EXPECT_EQ(model.GetRowCount(), 3u);
    EXPECT_EQ(model.GetColumnCount(), 3u);
}

TEST_F(Definitions, AnAnswerNoFolderHoldsIsDropped) {
    Reply("XRD", 999, true, kGainers);
    Reply("XYL", 101, true, {"Symbol/Name", "A/B"});  // 101 is a report, not a member list
    EXPECT_EQ(entry->GetModel()->GetRowCount(), 0u);
    EXPECT_TRUE(window.notices.empty());
}

TEST_F(Definitions, RequestsNeedALogonAndAKindTheServerServes) {
    host.loggedOn = false;
    EXPECT_FALSE(lists.RequestList(*entry));
    // A refused request leaves the load state alone, so the list does not look as if an answer
    // were due.
    EXPECT_EQ(entry->GetModel()->GetLoadState(), kListNeverRequested);
    host.loggedOn = true;
    // Logged on again, so this refusal comes from the list's type. The entry stands outside the
    // folders, as RequestList takes whatever entry it is given.
    CListEntry pairs("MyPairs", 0, CServerLists::kTypePairs);
    pairs.CreateModel(CServerLists::kTypePairs);
    EXPECT_FALSE(lists.RequestList(pairs));
    EXPECT_TRUE(host.requests.empty());
}

TEST_F(Definitions, AttachingAnswersALoadedListAtOnceAndAsksForANewOne) {
    Reply("XRL", 1, true, {"1164/~TYPESEC~4~16/~TYPESEC/0"});
    CListModel* model = lists.AttachHiddenList("~TYPESEC~4~16", client.Handle());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(host.requests, Cells{"1164,RRD,1164"});
    // A name the hidden folder lacks gives null and sends nothing, which the request count of 1
    // further down confirms.
    EXPECT_EQ(lists.AttachHiddenList("~TYPESEC~1~16", client.Handle()), nullptr);
    Reply("XRD", 1164, true, {"CAP/x", "EOR"});
    EXPECT_TRUE(client.Got(kListReady, model));
    client.notices.clear();
    NoticeWindow second;
    // Both windows share one model, so the second needs no request of its own.
    EXPECT_EQ(lists.AttachHiddenList("~TYPESEC~4~16", second.Handle()), model);
    Pump();
    EXPECT_TRUE(second.Got(kListReady, model)) << "already loaded: at once";
    EXPECT_EQ(host.requests.size(), 1u);
    lists.RemoveHiddenListClient(model, client.Handle());
    // Removing a client detaches that window alone: the entry and its model stay in the hidden
    // folder.
    EXPECT_FALSE(Folder(F::kHidden).FindEntryByModel(model)->HasClient(client.Handle()));
}

// Sets up three states before the logon: 101 requested but unanswered, 103 requested and loaded,
// 102 never requested. With false passed to OnLoggedOn the folders stay, and the two requested
// lists are asked for again without the five directory requests.
TEST_F(Definitions, ALogonAsksAgainForTheListsAskedForBefore) {
    Reply("XRL", 1, true, {"102/Top Losers/Market Movers/0", "103/Volume Leaders/Volume/0"});
    lists.RequestList(*entry);
    lists.RequestList(*Folder(F::kQuenlorScans).FindEntryById(103));
    Reply("XRD", 103, true, {"CAP/Volume", "EOR"});
    host.requests.clear();
    lists.OnLoggedOn(false);
    Pump();
    Pump();
    // The loaded list and the one whose answer the lost connection took;
    // never the list nobody asked for.
    EXPECT_EQ(host.requests, (Cells{"101,RRD,101", "103,RRD,103"}));
}

// With true passed to OnLoggedOn the folders are emptied and the five directories requested anew.
// The client window is attached first because it must hear kListDetached while its model still
// exists.
TEST_F(Definitions, ALogonAfterAReconnectWithoutAServerListReloadsEverything) {
    entry->AddClient(client.Handle());
    lists.OnLoggedOn(true);
    Pump();
    Pump();
    EXPECT_TRUE(window.Got(kListDetached, nullptr));
    EXPECT_EQ(client.CountOf(kListDetached), 1u) << "sent before the list went";
    EXPECT_TRUE(Folder(F::kQuenlorScans).IsEmpty());
    EXPECT_EQ(host.requests, (Cells{"1,RRL", "1,RSL", "1,RIL", "1,RICL", "1,REL"}));
}

TEST_F(ListsTest, IndexesEtfsAndIndexMembers) {
    Reply("XIL", 1, false, {"PMX/PLOTMERE COMPOSITE INDEX/Market Indexes"});
    // PMX comes in both parts, so the duplicate check has to reach across parts. Market Indexes
    // ends with two rows, PMX and PMS.
    Reply("XIL", 1, true,
          {"PMV/PLOTMERE VOLATILITY_FEAR/Volatility Indexes",
           "PMX/PLOTMERE COMPOSITE INDEX/Market Indexes", "PMS/SMALL CAPS/Market Indexes"});
    EXPECT_EQ(ServerListsNamesOf(Folder(F::kIndexes)),
              (Cells{"Market Indexes", "Volatility Indexes"}));
    const CListModel& market = *Folder(F::kIndexes).GetAt(0).GetModel();
    EXPECT_EQ(market.GetListType(), CServerLists::kTypeIndexes);
    EXPECT_EQ(market.caption, "Indexes");
    EXPECT_EQ(market.title, "Market Indexes");
    EXPECT_EQ(market.GetLoadState(), kListLoaded);
    ASSERT_EQ(market.GetRowCount(), 2u) << "a symbol listed twice is listed once";
    // Index symbols gain a leading $ on the way in, so PMX is stored as $PMX and names are looked
    // up with the $ too.
    EXPECT_EQ(market.GetRow(0).cells, (Cells{"$PMX", "PLOTMERE COMPOSITE INDEX"}));
    std::string name;
    EXPECT_TRUE(lists.LookupIndexName("$PMV", &name));
    EXPECT_EQ(name, "PLOTMERE VOLATILITY/FEAR");
    EXPECT_TRUE(window.Got(kListReady, &Folder(F::kIndexes)));
    // The event is raised once for the whole directory, though it came in two parts.
    EXPECT_EQ(host.events, std::vector<uint32_t>{kConnectionIndexListsLoaded});

    // One ETF reply fills two folders: ETFs gets a list per family with symbol and name rows, and
    // ETFs - Members gets a subfolder per family with an entry per fund. The last field, such as
    // 4002, is the id of that fund's member report.
    Reply("XEL", 1, true, {"PLMGX/Plotmere Funds/GROWTH/4001", "PLMVX/Plotmere Funds/VALUE/4002"});
    const CListModel& funds = *Folder(F::kEtfs).GetAt(0).GetModel();
    EXPECT_EQ(funds.caption, "ETF Family");
    EXPECT_EQ(funds.GetListType(), CServerLists::kTypeEtfs);
    EXPECT_EQ(funds.GetRow(1).cells, (Cells{"PLMVX", "VALUE"}));
    EXPECT_EQ(ServerListsNamesOf(*Folder(F::kEtfMembers).GetAt(0).GetSubFolder()),
              (Cells{"PLMGX - GROWTH", "PLMVX - VALUE"}));
    EXPECT_TRUE(window.Got(kListReady, &Folder(F::kEtfs)));
    EXPECT_TRUE(window.Got(kListReady, &Folder(F::kEtfMembers)));

    Reply("XICL", 1, true, {"PMX/COMPOSITE/3001"});
    EXPECT_EQ(ServerListsNamesOf(Folder(F::kIndexMembers)), Cells{"$PMX - COMPOSITE"});
    EXPECT_EQ(Folder(F::kIndexMembers).FindEntryById(3001)->GetModel()->GetListType(),
              CServerLists::kTypeReport);
    // Their reports are found as the scans' are.
    Reply("XRD", 3001, true, {"CAP/PMX Members", "EOR"});
    EXPECT_EQ(Folder(F::kIndexMembers).GetAt(0).GetModel()->caption, "PMX Members");
    Reply("XRD", 4002, true, {"CAP/PLMVX Holdings", "EOR"});
    // The entry sits in the family's subfolder, so both the reply and this lookup have to search
    // below the top level.
    EXPECT_EQ(Folder(F::kEtfMembers).FindEntryById(4002)->GetModel()->caption, "PLMVX Holdings");
}

}  // namespace
}  // namespace lists_test
