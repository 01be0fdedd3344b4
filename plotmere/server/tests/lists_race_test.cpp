#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "plotmere/server/tests/lists_test_support.h"

namespace lists_test {
namespace {

using F = CServerLists::Folder;

// Everything a walk of the folders can read, as a window would.
size_t ReadEverything(const CListFolder& folder) {
    size_t cells = 0;
    for (const CListEntry* entry : folder.Entries()) {
        cells += entry->GetName().size();
        if (const CListModel* model = entry->GetModel()) {
            cells += model->caption.size() + model->GetColumnCount();
            for (const CListRow& row : model->Rows()) cells += row.cells.size();
        }
        if (const CListFolder* sub = entry->GetSubFolder()) cells += ReadEverything(*sub);
    }
    return cells;
}

class ListsRace : public ListsTest {};

// The receiver reads replies (directories, sectors, groups, a report in
// parts, logons) while the interface thread applies them and walks every
// folder: the receiver never writes what the interface thread reads (run
// under ThreadSanitizer too).
TEST_F(ListsRace, RepliesReadOnTheReceiverWhileTheFoldersAreRead) {
    constexpr int kRounds = 300;
    std::atomic<bool> done{false};
    std::thread receiver([&] {
        for (int round = 0; round < kRounds; ++round) {
            const std::string n = std::to_string(round % 7);
            lists.OnListText("XRL", Body(1, true, 0,
                                         {"10" + n + "/Report " + n + "/Cat " + n + "/0",
                                          "20" + n + "/Hidden/~H/0"}));
            lists.OnListText("XSL", Body(1, true, 0, {n + "/Sector " + n + "//SIDX_" + n}));
            lists.OnListText("XGL", Body(round % 7, true, 0, {"5" + n + "/Group//GIDX_" + n}));
            lists.OnListText("XRD", Body(100 + round % 7, false, 0,
                                         {"CAP/Report", "COL/Symbol/1/", "DAT/ACME"}));
            lists.OnListText("XRND", Body(100 + round % 7, true, 1, {"DAT/BOLT", "EOR"}, '\n'));
            if (round % 50 == 0) lists.OnLoggedOn(round % 100 == 0);
        }
        done = true;
    });
    size_t seen = 0;
    while (!done.load()) {
        Pump();
        for (size_t f = 0; f < CServerLists::kFolderCount; ++f)
            seen += ReadEverything(Folder(static_cast<F>(f)));
    }
    receiver.join();
    Pump();
    Pump();
    EXPECT_GT(seen, 0u);
    EXPECT_EQ(Folder(F::kQuenlorScans).GetCount(), 7u);
    const CListModel* report = Folder(F::kQuenlorScans).FindEntryById(103)->GetModel();
    EXPECT_EQ(report->GetLoadState(), kListLoaded);
    EXPECT_EQ(report->GetRowCount(), 2u);
}

}  // namespace
}  // namespace lists_test
