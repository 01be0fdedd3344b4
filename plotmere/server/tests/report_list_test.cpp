/*
 * Checks how a list of report names with flag bits is read, changed and saved, first on
 * CReportList alone and then through the fixture's lists. The plain tests write a small file or
 * call Add and Remove, then compare the entries in order. The fixture tests start from a directory
 * of four lists, and the same flags then decide what the favourites folder holds and which scan
 * folders carry the batch mark.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "plotmere/server/lists/report_list.h"
#include "plotmere/server/tests/lists_test_support.h"

namespace lists_test {
namespace {

using Cells = std::vector<std::string>;
using Entry = CReportList::Entry;
using F = CServerLists::Folder;
namespace fs = std::filesystem;

std::string ReportListReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ReportList, LinesWithoutFlagsAreBatchEntries) {
    const TempFolder temp("report_list");
    const std::string path = temp.PathOf("BatchReports.dat");
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // opens the file.
    std::ofstream(path, std::ios::binary)
        << "Market Movers;3\nVolume\n\nHighs/Lows;2\r\nA;B;1\nX;junk\n";
    CReportList list;
    list.Add("stale", CReportList::kBatch);
    ASSERT_TRUE(list.Load(path));
    // The number after the last semicolon is the flags: "A;B;1" is the name "A;B" with 1. No
    // number means 1, "junk" gives 0, the blank line gives no entry, and "stale" is gone because
    // Load replaces the list.
    EXPECT_EQ(list.Entries(),
              (std::vector<Entry>{
                  {"Market Movers", 3}, {"Volume", 1}, {"Highs/Lows", 2}, {"A;B", 1}, {"X", 0}}));
    EXPECT_FALSE(list.IsChanged());
    EXPECT_FALSE(list.Load(temp.PathOf("missing.dat")));
    EXPECT_TRUE(list.Entries().empty());
}

TEST(ReportList, ClearingTheBatchFlagOfAFavouriteKeepsIt) {
    CReportList list;
    list.Add("Market Movers", CReportList::kBatch);
    list.Add("Market Movers", CReportList::kFavorite);
    list.Add("Volume", CReportList::kBatch);
    list.Remove("Market Movers", CReportList::kBatch);
    list.Remove("Volume", CReportList::kBatch);
    list.Remove("Nowhere", CReportList::kFavorite);
    // 3 without the batch bit leaves 2. Volume had no other flag, so its entry went with the bit.
    EXPECT_EQ(list.Entries(), (std::vector<Entry>{{"Market Movers", 2}}));
    list.Add("Highs", CReportList::kBatch);
    list.Add("Market Movers", CReportList::kBatch);
    list.SetBatch({"Volume", "Market Movers"});
    // SetBatch takes the bit from Highs, which drops out, and adds it to the names given. Market
    // Movers keeps its place, so the order is the list's and not the argument's.
    EXPECT_EQ(list.Entries(), (std::vector<Entry>{{"Market Movers", 3}, {"Volume", 1}}));
    EXPECT_EQ(list.Names(CReportList::kBatch), (Cells{"Market Movers", "Volume"}));
}

TEST(ReportList, SavingWritesOnlyAChangedListAndNeverLeavesAHalfFile) {
    const TempFolder temp("report_list");
    const fs::path path = temp.Path() / "BatchReports.dat";
    CReportList list;
    EXPECT_TRUE(list.Save(path.string()));
    EXPECT_FALSE(fs::exists(path)) << "nothing changed, nothing written";
    list.Add("Market Movers", CReportList::kBatch | CReportList::kFavorite);
    list.Add("Volume", CReportList::kBatch);
    ASSERT_TRUE(list.Save(path.string()));
    EXPECT_EQ(ReportListReadText(path), "Market Movers;3\nVolume;1\n");
    EXPECT_FALSE(list.IsChanged());
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1)
        << "no temporary file left";
    list.Add("More", CReportList::kBatch);
    EXPECT_FALSE(list.Save((temp.Path() / "no such folder" / "BatchReports.dat").string()));
    // A failed save keeps the list marked as changed, so a later Save still writes it.
    EXPECT_TRUE(list.IsChanged());
    EXPECT_EQ(ReportListReadText(path), "Market Movers;3\nVolume;1\n");
}

TEST(ReportList, RandomFilesNeverBreakTheReader) {
    const TempFolder temp("report_list");
    const std::string path = temp.PathOf("BatchReports.dat");
    std::mt19937 random(5);
    for (int round = 0; round < 500; ++round) {
        std::string text(random() % 3000, ' ');
        // About four characters in five come from the nine of the literal, its closing zero
        // included, so separators and line ends are frequent. The rest are arbitrary bytes.
        for (char& c : text)
            c = random() % 5 ? "ab;\n\r1 2"[random() % 9] : static_cast<char>(random());
        std::ofstream(path, std::ios::binary) << text;
        CReportList list;
        ASSERT_TRUE(list.Load(path));
        for (const Entry& entry : list.Entries()) ASSERT_LE(entry.name.size(), 1024u);
    }
}

class ReportListFolders : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        Reply("XRL", 1, true,
              {"101/Top Gainers/Market Movers/0", "102/Top Losers/Market Movers/0",
               "103/Volume Leaders/Volume/0", "201/Mine/My Scans/1"});
        // Drops the notices of the directory reply, so a test sees just those it causes itself.
        window.notices.clear();
    }
    std::vector<std::string> Favorites() {
        std::vector<std::string> names;
        for (const CListEntry* e : Folder(F::kFavorites).Entries()) names.push_back(e->GetName());
        return names;
    }
};

TEST_F(ReportListFolders, FavouritesHoldTheFirstListOfEachFavouriteScan) {
    lists.AddFavorite("My Scans");
    lists.AddFavorite("Market Movers");
    lists.AddFavorite("Gone Scan");
    Pump();
    // "Gone Scan" has no list in the directory and gives no entry. Market Movers has lists 101 and
    // 102, and the first stands for it.
    EXPECT_EQ(Favorites(), (Cells{"My Scans - Mine", "Market Movers - Top Gainers"}));
    EXPECT_EQ(&Folder(F::kFavorites).GetAt(0), Folder(F::kCustomScans).FindEntryById(201))
        << "the scan's own list, not a copy";
    EXPECT_TRUE(window.Got(kListFavorites, &Folder(F::kFavorites)));
    EXPECT_TRUE(lists.FindFavorite("Market Movers"));
    // 102 isn't the list shown in the folder, but it belongs to Market Movers, so the whole scan
    // stops being a favourite.
    lists.RemoveFavoriteById(102);
    EXPECT_FALSE(lists.FindFavorite("Market Movers"));
    EXPECT_EQ(Favorites(), Cells{"My Scans - Mine"});
    EXPECT_TRUE(lists.GetReportList().IsChanged());
}

TEST_F(ReportListFolders, TheBatchListMarksTheScans) {
    lists.AddBatchReport("Volume");
    EXPECT_TRUE(lists.FindScanFolder("Volume")->batch);
    lists.SetBatchReports({"Market Movers", "My Scans"});
    EXPECT_EQ(lists.GetBatchReports(), (Cells{"Market Movers", "My Scans"}));
    EXPECT_FALSE(lists.FindScanFolder("Volume")->batch);
    EXPECT_TRUE(lists.FindScanFolder("Market Movers")->batch);
    EXPECT_TRUE(lists.FindScanFolder("My Scans")->batch);
    lists.RemoveBatchReport("My Scans");
    EXPECT_FALSE(lists.FindScanFolder("My Scans")->batch);

    const std::string path = temp.PathOf("BatchReports.dat");
    ASSERT_TRUE(lists.SaveBatchReports(path));
    // A line without flags counts as batch, so the load has to set Volume's mark again.
    std::ofstream(path, std::ios::app) << "Volume\n";
    ASSERT_TRUE(lists.LoadBatchReports(path));
    EXPECT_TRUE(lists.FindScanFolder("Volume")->batch);
    EXPECT_EQ(lists.GetBatchReports(), (Cells{"Market Movers", "Volume"}));
    lists.FreeBatchReports();
    EXPECT_TRUE(lists.GetBatchReports().empty());
}

}  // namespace
}  // namespace lists_test
