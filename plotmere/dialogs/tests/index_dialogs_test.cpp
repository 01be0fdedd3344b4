/*
 * Plays the index picker and the relative strength dialog on fake controls, with a fixed set of
 * lists standing in for the server. A test first queues turns, each tied to a dialog id, then
 * opens a dialog; its turn clicks and checks while the dialog runs, and the values are checked
 * after it closes. The fixture registers the list host that the picker reads, so the turns can
 * rely on known tree items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/owner_steps.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/indexes/dlg_indexes.h"
#include "plotmere/dialogs/indexes/index_lists_host.h"
#include "plotmere/dialogs/studies/dlg_prop_rel_strength.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/dialogs/tests/scripted_services.h"

namespace dialogs {
namespace {

using R = CDlgPropRelStrength;
using testing::DialogServiceScope;
using testing::DialogTurns;
using testing::ScriptedDialogService;

// The server's lists as the dialog sees them: two index lists (one with a
// row too short to show, one without rows) and the sectors.
class ListHost final : public IndexListsHost {
public:
    std::vector<IndexList> GetIndexLists() const override {
        // The one-cell "$DJI" row gets no tree item, while "$COMPQ" shows as "$COMPQ - Nasdaq"
        // with its third cell left out.
        return {{"Major Indexes", {{"$SPX", "S&P 500"}, {"$DJI"}, {"$COMPQ", "Nasdaq", "x"}}},
                {"Empty List", {}}};
    }
    TextTreeNode GetSectorTree() const override {
        return {"SECTOR/Group Indexes",
                {{"SIDX_TEC - Technology", {{"GIDX_SEMI - Semiconductors", {}}}},
                 {"SIDX_EMPTY - No Groups", {}}}};
    }
};

// Every item's text in the order the items were made (parents first).
std::vector<std::string> TreeLines(const FakeControls& c) {
    std::vector<std::string> lines;
    // Items are numbered from 1 and the loop has no other bound: it ends at the first number whose
    // text is empty, so an item with empty text would hide those after it.
    for (int32_t item = 1;; ++item) {
        const std::string text = c.GetTreeItemText(CDlgIndexes::kIdTree, item);
        if (text.empty()) break;
        lines.push_back(text);
    }
    return lines;
}

// The item whose text is `text`; 0 for none.
int32_t ItemOf(const FakeControls& c, const std::string& text) {
    for (int32_t item = 1;; ++item) {
        const std::string t = c.GetTreeItemText(CDlgIndexes::kIdTree, item);
        if (t.empty()) return 0;
        if (t == text) return item;
    }
}

class IndexDialogsTest : public ::testing::Test {
protected:
    // The host member is already built when this body runs and still alive when the destructor's
    // body unregisters it, so the registered pointer does not outlive the host.
    IndexDialogsTest() { SetIndexListsHost(&host); }
    ~IndexDialogsTest() override { SetIndexListsHost(nullptr); }

    ListHost host;
    ScriptedDialogService service;
    // Declared after the service it refers to, so it is destroyed first.
    DialogServiceScope serviceScope{service};
};

TEST_F(IndexDialogsTest, IndexesOffersTheListsAndSectorsAndTakesALeafsSymbol) {
    DialogTurns turns;
    turns.Then(CDlgIndexes::IDD, [this](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Indexes");
        EXPECT_EQ(TreeLines(c), (std::vector<std::string>{
                                    "Major Indexes", "$SPX - S&P 500", "$COMPQ - Nasdaq",
                                    "Empty List", "SECTOR/Group Indexes", "SIDX_TEC - Technology",
                                    "GIDX_SEMI - Semiconductors", "SIDX_EMPTY - No Groups"}));
        // Headings and folders name no symbol, even a list with no rows.
        for (const char* folder : {"Major Indexes", "Empty List", "SIDX_TEC - Technology"}) {
            c.PickTreeItem(CDlgIndexes::kIdTree, ItemOf(c, folder));
            c.Click(kIdOk);
            c.DoubleClick(CDlgIndexes::kIdTree);
            EXPECT_FALSE(c.IsEnded()) << folder;
        }
        // Six tries, an OK and a double click on each of three folders, leave only three messages,
        // so not every refused try reports one.
        EXPECT_EQ(service.messages, std::vector<std::string>(3, "No Symbol Selected"));
        // A sector without groups is a leaf and can be taken, unlike the equally childless "Empty
        // List". The symbol is the part before " - ", here "SIDX_EMPTY".
        c.PickTreeItem(CDlgIndexes::kIdTree, ItemOf(c, "SIDX_EMPTY - No Groups"));
        c.DoubleClick(CDlgIndexes::kIdTree);
        EXPECT_TRUE(c.IsEnded());
    });
    CDlgIndexes indexes;
    ASSERT_EQ(indexes.DoModal(), kIdOk);
    EXPECT_EQ(indexes.Values().symbol, "SIDX_EMPTY");
}

TEST_F(IndexDialogsTest, RelativeStrengthPicksItsSymbolFromIndexes) {
    DialogTurns turns;
    turns.Then(R::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Relative Strength");
        EXPECT_EQ(c.GetText(R::kIdSymbol), "$SPX");
        EXPECT_EQ(c.GetCurSel(property_ids::kPriceFormat), 10);
        EXPECT_TRUE(c.IsEnabled(R::kIdSymbol));
        EXPECT_TRUE(c.IsEnabled(R::kIdIndexes));
        // Each click runs the Indexes dialog inside this turn and returns once it closes, so the
        // symbol can be checked on the next line.
        c.Click(R::kIdIndexes);  // cancelled: the symbol stays
        EXPECT_EQ(c.GetText(R::kIdSymbol), "$SPX");
        c.Click(R::kIdIndexes);
        EXPECT_EQ(c.GetText(R::kIdSymbol), "GIDX_SEMI");
        c.Click(R::kIdUseSector);
        EXPECT_FALSE(c.IsEnabled(R::kIdSymbol));
        EXPECT_FALSE(c.IsEnabled(R::kIdIndexes));
        // Going back to the symbol before OK is what lets the source come out as 0 again below.
        c.Click(R::kIdUseSymbol);
        c.Select(study_ids::kDisplay, 1);
        c.Click(kIdOk);
    });
    // Both turns carry the same dialog id and play in the order queued: the first click on Indexes
    // meets the cancel, the second the pick.
    turns.Then(CDlgIndexes::IDD, [](FakeControls& c) { c.Click(kIdCancel); });
    turns.Then(CDlgIndexes::IDD, [](FakeControls& c) {
        c.PickTreeItem(CDlgIndexes::kIdTree, ItemOf(c, "GIDX_SEMI - Semiconductors"));
        c.Click(kIdOk);
    });
    CDlgPropRelStrength dialog;
    RelStrengthValues values{0, "$SPX", 0, 10, {}};
    // Serves both directions: the caller's values go into the dialog through one callback and come
    // back through the other, so a field left out here would be lost both ways.
    const auto copy = [](const RelStrengthValues& from, RelStrengthValues& to) {
        to.source = from.source;
        to.symbol = from.symbol;
        to.display = from.display;
        to.priceFormat = from.priceFormat;
        to.line.Copy(from.line);
    };
    int32_t flags = CHelpDialog::kFlagRight;
    ASSERT_EQ(RunStudyPropertyDialog(
                  dialog, flags, nullptr, [&](R& d) { copy(values, d.Values()); },
                  [&](R& d) { copy(d.Values(), values); }),
              kIdOk);
    EXPECT_EQ(flags, CHelpDialog::kFlagRight);
    // Fails if either Indexes turn was left unplayed, that is, if a click did not open the picker.
    EXPECT_TRUE(turns.AllPlayed());
    EXPECT_EQ(values.source, 0);
    EXPECT_EQ(values.symbol, "GIDX_SEMI");
    EXPECT_EQ(values.display, 1);
    EXPECT_EQ(values.priceFormat, 10);
}

TEST_F(IndexDialogsTest, WithoutAHostIndexesIsEmpty) {
    // Takes away the host that the fixture registered; the fixture's destructor then merely clears
    // it once more.
    SetIndexListsHost(nullptr);
    DialogTurns turns;
    turns.Then(CDlgIndexes::IDD, [](FakeControls& c) {
        EXPECT_TRUE(TreeLines(c).empty());
        c.Click(kIdOk);
        EXPECT_FALSE(c.IsEnded());
    });
    CDlgIndexes indexes;
    // The turn returns with the dialog still open, since OK was refused, and the modal run then
    // reports a cancel.
    EXPECT_EQ(indexes.DoModal(), kIdCancel);
}

}  // namespace
}  // namespace dialogs
