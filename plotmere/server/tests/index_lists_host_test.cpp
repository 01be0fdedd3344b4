/*
 * Checks what CServerIndexLists hands to the Indexes dialog, first directly and then through the
 * dialog itself. An XIL reply fills the lists, the host groups them into families, and a scripted
 * fake host picks tree items while DoModal runs. The hosts are installed through global setters,
 * so the fixture has to take them out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/fake_controls.h"
#include "plotmere/dialogs/engine/modal_host.h"
#include "plotmere/dialogs/indexes/dlg_indexes.h"
#include "plotmere/server/lists/server_index_lists.h"
#include "plotmere/server/sectors/sector_tree.h"
#include "plotmere/server/tests/lists_test_support.h"

namespace lists_test {
namespace {

using dialogs::FakeControls;

// The item whose text is `text`; 0 for none.
int32_t ItemOf(const FakeControls& c, const std::string& text) {
    // Items count from 1, and the first blank text is taken as the end of the tree.
    for (int32_t item = 1;; ++item) {
        const std::string t = c.GetTreeItemText(CDlgIndexes::kIdTree, item);
        if (t.empty()) return 0;
        if (t == text) return item;
    }
}

class IndexListsHostTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        dialogs::SetIndexListsHost(&indexLists);
    }
    void TearDown() override {
        // A failed ASSERT in the dialog loop returns before its own reset, which would leave the
        // pointer on a destroyed host.
        dialogs::SetModalHost(nullptr);
        dialogs::SetIndexListsHost(nullptr);
        ListsTest::TearDown();
    }

    CServerIndexLists indexLists{lists, sectors};
};

TEST_F(IndexListsHostTest, TheIndexFamiliesAndSectorsAreWhatIndexesOffers) {
    // Items are symbol/name/family. DJI joins SPX under Major although RUT stands between them, so
    // three items make two families, in order of first appearance.
    Reply("XIL", 1, true, {"SPX/S&P 500/Major", "RUT/Russell 2000/Small Caps", "DJI/Dow/Major"});
    const std::vector<dialogs::IndexList> families = indexLists.GetIndexLists();
    ASSERT_EQ(families.size(), 2u);
    EXPECT_EQ(families[0].name, "Major");
    EXPECT_EQ(families[0].rows, (std::vector<std::vector<std::string>>{{"$SPX", "S&P 500"},
                                                                       {"$DJI", "Dow"}}));
    EXPECT_EQ(families[1].name, "Small Caps");
    EXPECT_EQ(indexLists.GetSectorTree(), FillSectorTree(sectors));

    // The dialog over them: an index row gives its "$" symbol, a group its
    // index symbol.
    for (const auto& [item, symbol] : std::vector<std::pair<std::string, std::string>>{
             {"$DJI - Dow", "$DJI"}, {"GIDX_ALUMINUM - Aluminum", "GIDX_ALUMINUM"}}) {
        dialogs::ScriptedFakeHost host([&, item = item](FakeControls& c) {
            const int32_t found = ItemOf(c, item);
            // A failure here leaves only the lambda; the DoModal check below still runs.
            ASSERT_NE(found, 0) << item;
            c.PickTreeItem(CDlgIndexes::kIdTree, found);
            c.DoubleClick(CDlgIndexes::kIdTree);
        });
        dialogs::SetModalHost(&host);
        CDlgIndexes indexes;
        ASSERT_EQ(indexes.DoModal(), dialogs::kIdOk) << item;
        EXPECT_EQ(indexes.Values().symbol, symbol);
        dialogs::SetModalHost(nullptr);
    }
}

}  // namespace
}  // namespace lists_test
