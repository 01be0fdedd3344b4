/*
 * Tests the pair dialogs through the service the rest of the program calls, and the parser that
 * turns an imported text file into legs. The fixture installs the dialogs, gives each test its own
 * folder on disk and scripts the answers to file requests and messages. Dialog tests queue turns
 * that edit the fake controls and grids, then run the command and check the pair it leaves behind.
 * The parser tests need no dialog: one fixes the exact result line by line, the other checks rules
 * that hold for random text.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "plotmere/core/format/number_parse.h"
#include "plotmere/core/pairs/pair_dialog_service.h"
#include "plotmere/core/pairs/pair_list.h"
#include "plotmere/dialogs/controls/edit_grid.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/pairs/dlg_create_pair.h"
#include "plotmere/dialogs/pairs/dlg_destination_folder.h"
#include "plotmere/dialogs/pairs/imported_legs.h"
#include "plotmere/dialogs/pairs/pair_dialog_service_impl.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/dialogs/tests/grid_rows.h"
#include "plotmere/dialogs/tests/scripted_services.h"

namespace dialogs {
namespace {

namespace fs = std::filesystem;
using D = CDlgCreatePair;
using testing::DialogServiceScope;
using testing::DialogTurns;
using testing::ScriptedDialogService;
using Rows = testing::GridRows;
using testing::RowsOf;

// Returns the grid behind a custom control id so a turn can write to its cells. The check is a
// non-fatal EXPECT because gtest's ASSERT macros work only in functions that return void.
CEditGridCtrl& Grid(FakeControls& c, int32_t id) {
    CEditGridCtrl* grid = CustomControl<CEditGridCtrl>(c, id);
    EXPECT_NE(grid, nullptr);
    return *grid;
}

// The members are constructed before the constructor body runs, so the scripted service is in
// place when the dialogs are installed. On the way out the pair service is reset and the folder
// removed before the members go.
class PairDialogsTest : public ::testing::Test {
protected:
    PairDialogsTest() {
        // The process id and test name keep tests that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() /
                 ("pair_dialogs_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        InstallPairDialogs();
    }
    ~PairDialogsTest() override {
        SetPairDialogService(nullptr);
        fs::remove_all(folder);
    }

    std::string WriteFile(const std::string& name, const std::string& text) {
        const fs::path path = folder / name;
        // Binary mode keeps "\n" and "\r\n" exactly as the test wrote them. The temporary stream
        // closes at the end of the statement, so the file is complete when its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Runs Create Pair through the installed seam on `pair`.
    int RunCreatePair(CPairSeries& pair) {
        return GetPairDialogService().RunCreatePairDialog(pair);
    }

    fs::path folder;
    ScriptedDialogService service;
    DialogServiceScope serviceScope{service};
};

TEST_F(PairDialogsTest, CreatePairShowsThePairAndRebuildsItOnSave) {
    CPairSeries pair;
    pair.name = "#IBM-MSFT";
    pair.group = "Tech";
    pair.longLegs = {{"IBM", 2}, {"HPQ", 0.5}};
    pair.shortLegs = {{"MSFT", 1}};
    pair.longMultiplier = 1.5;
    pair.modified = 0;
    DialogTurns turns;
    turns.Then(D::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Create Pair");
        EXPECT_EQ(c.GetText(D::kIdName), "#IBM-MSFT");
        EXPECT_EQ(c.GetText(D::kIdFolder), "Tech");
        EXPECT_EQ(c.GetText(D::kIdLongMultiplier), "1.5");
        EXPECT_EQ(c.GetText(D::kIdShortMultiplier), "1");
        EXPECT_EQ(RowsOf(c, D::kIdLongGrid), (Rows{{"IBM", "2"}, {"HPQ", "0.5"}}));
        EXPECT_EQ(RowsOf(c, D::kIdShortGrid), (Rows{{"MSFT", "1"}}));
        // The user empties a row's symbol, weighs another 0, adds a short leg
        // and types a multiplier of 0 and one without digits.
        CEditGridCtrl& longs = Grid(c, D::kIdLongGrid);
        // SetCell takes the column first, then the row: column 0 is the symbol and column 1 the
        // weight. This empties HPQ's symbol, which drops that leg, and the next line sets IBM's
        // weight to 0, which is saved as 1.
        longs.SetCell(0, 1, "");
        longs.SetCell(1, 0, "0");
        // Column 0 of the row below MSFT. No weight is typed for SPY, and it is saved with 1.
        Grid(c, D::kIdShortGrid).SetCell(0, 1, "SPY");
        // Neither "0" nor the "x" typed next is a usable multiplier, so both are saved as 1.0 and
        // the old 1.5 is not kept.
        c.Type(D::kIdLongMultiplier, "0");
        c.Type(D::kIdShortMultiplier, "x");
        // Typed without the leading "#", which saving adds. The empty folder below becomes
        // "MyPairs".
        c.Type(D::kIdName, "IBM-MSFT2");
        c.Type(D::kIdFolder, "");
        c.Click(D::kIdSave);
        EXPECT_TRUE(c.IsEnded());
    });
    ASSERT_EQ(RunCreatePair(pair), kIdOk);
    EXPECT_EQ(pair.name, "#IBM-MSFT2");
    EXPECT_EQ(pair.group, "MyPairs");
    EXPECT_EQ(pair.longMultiplier, 1.0);
    EXPECT_EQ(pair.shortMultiplier, 1.0);
    EXPECT_EQ(pair.longLegs, (std::vector<CPairLeg>{{"IBM", 1}}));
    EXPECT_EQ(pair.shortLegs, (std::vector<CPairLeg>{{"MSFT", 1}, {"SPY", 1}}));
    EXPECT_EQ(pair.modified, 0);  // the list marks it
}

TEST_F(PairDialogsTest, CreatePairRefusesANamelessOrIllegalName) {
    const std::string nameless = "You must name this pair\nFormat is #NAME";
    const std::string illegal = "Your pair name contains illegal characters";
    const struct {
        const char* typed;
        const char* message;
    } refused[] = {{"", nameless.c_str()},      {"#", nameless.c_str()},
                   {"  #  ", nameless.c_str()}, {"#IBM'S", illegal.c_str()},
                   {"IBM\"X", illegal.c_str()}, {"#A,B", illegal.c_str()},
                   {"#A\\B", illegal.c_str()}};
    CPairSeries pair;
    pair.name = "#OLD";
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        // Emptied for each name, so the comparison below proves that exactly one message was shown
        // for it.
        service.messages.clear();
        DialogTurns turns;
        turns.Then(D::IDD, [&](FakeControls& c) {
            c.Type(D::kIdName, r.typed);
            c.Click(D::kIdSave);
            // A refused save leaves the dialog open with the focus on the name, so the turn has to
            // cancel to let the modal call return.
            EXPECT_FALSE(c.IsEnded());
            EXPECT_EQ(c.GetFocus(), D::kIdName);
            c.Click(kIdCancel);
        });
        EXPECT_EQ(RunCreatePair(pair), kIdCancel);
        EXPECT_EQ(service.messages, std::vector<std::string>{r.message});
        EXPECT_EQ(pair.name, "#OLD");
    }
}

TEST(ImportedLegsTest, LinesBecomeLegsAsTheFileWritesThem) {
    // 301 characters, to show that the parser doesn't cut a long symbol.
    const std::string longSymbol = "A" + std::string(300, 'B');
    const std::string text =
        "ibm, 2;;\r\nmsft\n\n  hpq,3\n123,4\n" + longSymbol + ",0\r\nspy,0,7\nqqq,x!!\n$x,2\nlast";
    // Symbols are put in upper case and leading blanks dropped. "123,4" and "$x,2" vanish because
    // they don't start with a letter. A weight that is missing, 0 or not a number becomes "1", as
    // for "spy,0,7" and "qqq,x!!". The last line counts although no line break ends it.
    EXPECT_EQ(ParseImportedLegs(text), (std::vector<ImportedLeg>{{"IBM", "2"},
                                                                 {"MSFT", "1"},
                                                                 {longSymbol, "1"},
                                                                 {"SPY", "1"},
                                                                 {"QQQ", "1"},
                                                                 {"LAST", "1"}}));
}

TEST(ImportedLegsTest, RandomTextGivesOnlyWellFormedLegs) {
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(81);
    const std::string alphabet = "aZ09,.-( \t\r\n\"'\\$#x\x01\xff";
    for (int run = 0; run < 2000; ++run) {
        std::string text(random() % 400, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        // Every seventh text is made of arbitrary bytes instead of the alphabet, which favours
        // separators, quotes and line ends.
        if (run % 7 == 0) {
            for (char& c : text) c = static_cast<char>(random());
        }
        for (const ImportedLeg& leg : ParseImportedLegs(text)) {
            ASSERT_FALSE(leg.symbol.empty());
            // The cast is needed because passing a negative char to std::isupper is undefined, and
            // these texts contain bytes above 127.
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(leg.symbol.front())));
            EXPECT_EQ(leg.symbol.find_first_of("\r\n"), std::string::npos);
            EXPECT_NE(ParseNumber(leg.weight), 0.0) << leg.weight;
        }
    }
}

TEST_F(PairDialogsTest, ImportListAddsTheFilesLegsToItsSide) {
    const std::string longSymbol = "Z" + std::string(280, 'Q');
    // Three legs with a blank line and mixed line ends. "not a symbol" counts as one, since a line
    // just has to start with a letter and inner blanks stay.
    service.fileAnswer = WriteFile("legs.txt", "aapl,2\n\n" + longSymbol + "\r\nnot a symbol\n");
    CPairSeries pair;
    pair.shortLegs = {{"SPY", 1}};
    DialogTurns turns;
    turns.Then(D::IDD, [&](FakeControls& c) {
        c.Click(D::kIdImportShort);
        EXPECT_EQ(RowsOf(c, D::kIdShortGrid),
                  (Rows{{"SPY", "1"}, {"AAPL", "2"}, {longSymbol, "1"}, {"NOT A SYMBOL", "1"}}));
        EXPECT_EQ(RowsOf(c, D::kIdLongGrid), Rows{});
        service.fileAnswer.reset();  // cancelled: nothing changes
        c.Click(D::kIdImportLong);
        EXPECT_EQ(RowsOf(c, D::kIdLongGrid), Rows{});
        service.fileAnswer = (folder / "missing.txt").string();
        c.Click(D::kIdImportLong);
        // A file that can't be opened gives one message and leaves the dialog usable: the same
        // turn goes on to save.
        EXPECT_EQ(service.messages.size(), 1u);
        c.Type(D::kIdName, "#LEGS");
        c.Click(D::kIdSave);
    });
    ASSERT_EQ(RunCreatePair(pair), kIdOk);
    // The SPY leg that was there before plus the three imported ones, in file order.
    EXPECT_EQ(pair.shortLegs.size(), 4u);
    EXPECT_EQ(pair.shortLegs[2].symbol, longSymbol);
}

// The pair list's own commands reach the dialogs through the seam.
TEST_F(PairDialogsTest, ThePairListCreatesAndImportsThroughTheDialogs) {
    CPairList list;
    list.LoadFolder((folder / "Pairs").string());
    DialogTurns turns;
    turns.Then(D::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetText(D::kIdName), "#");
        EXPECT_EQ(c.GetText(D::kIdFolder), "MyPairs");
        c.Type(D::kIdName, "GOLD");
        Grid(c, D::kIdLongGrid).SetCell(0, 0, "GLD");
        Grid(c, D::kIdShortGrid).SetCell(0, 0, "SLV");
        c.Click(D::kIdSave);
    });
    turns.Then(CDlgDestinationFolder::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Destination Folder");
        EXPECT_EQ(c.GetText(CDlgDestinationFolder::kIdFolder), "Imported");
        c.Type(CDlgDestinationFolder::kIdFolder, "Metals");
        c.Click(kIdOk);
    });
    // Index -1 asks for a new pair, so the dialog starts with a bare "#" and the default folder.
    ASSERT_TRUE(list.EditPair(-1));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0)->name, "#GOLD");
    EXPECT_EQ(list.GetAt(0)->longLegs, (std::vector<CPairLeg>{{"GLD", 1}}));

    // One line holds the long and the short symbol and becomes "#XOM-CVX". The folder typed in the
    // destination dialog becomes its group.
    service.fileAnswer = WriteFile("pairs.txt", "xom,cvx\n");
    list.ImportPairs();
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(list.FindPair("#XOM-CVX"))->group, "Metals");
    EXPECT_TRUE(turns.AllPlayed());
}

}  // namespace
}  // namespace dialogs
