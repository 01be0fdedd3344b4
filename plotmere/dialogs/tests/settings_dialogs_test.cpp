/*
 * Exercises the settings, auto chart, batch print and replace-file dialogs on fake controls,
 * together with the loader and saver of the batch-print list. Dialog tests queue a turn, set the
 * file answer if a chooser will open, run the dialog and then check both the values and the
 * messages it left. Loader tests build files from tagged values or from random edits of a saved
 * list, and need no dialog. A refused field or file must leave the dialog open with its state
 * intact, and Cancel must leave the caller's values alone.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/base/folders.h"
#include "plotmere/core/tests/random_edits.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/data_exchange.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/printing/print_layout_controls.h"
#include "plotmere/dialogs/settings/batch_print_list_file.h"
#include "plotmere/dialogs/settings/dlg_auto_chart.h"
#include "plotmere/dialogs/settings/dlg_batch_print.h"
#include "plotmere/dialogs/settings/dlg_settings.h"
#include "plotmere/dialogs/settings/replace_file_dialog.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/dialogs/tests/scripted_services.h"

namespace dialogs {
namespace {

namespace layout = print_layout;
using B = CDlgBatchPrint;
using Names = std::vector<std::string>;
using testing::DialogServiceScope;
using testing::DialogTurns;
using testing::ScriptedDialogService;

// The base class supplies the test's files through PathOf, WriteFile and ReadFile. The scope
// follows the service so that it is destroyed before it.
class SettingsDialogsTest : public TaggedFileTest {
protected:
    ScriptedDialogService service;
    DialogServiceScope scope{service};
    DialogTurns turns;
};

// The layout rules: the workspace fields open up only when the current workspace is not used, and
// columns and rows can be typed only while no fixed count such as "Four" is chosen.
TEST_F(SettingsDialogsTest, SettingsOpensWithNothingChosenAndAppliesTheLayoutRules) {
    turns.Then(CDlgSettings::IDD, [this](FakeControls& c) {
        EXPECT_EQ(c.GetCheck(CDlgSettings::kIdDontAskSave), 0);
        EXPECT_EQ(c.GetCheck(CDlgSettings::kIdAskSave), 0);
        EXPECT_EQ(c.GetCheck(CDlgSettings::kIdRemindUpdate), 1);
        // -1 means no entry is selected; columns stay enabled then, just as with "(Custom)".
        EXPECT_EQ(c.GetCurSel(layout::kIdPerPage), -1);
        EXPECT_EQ(c.GetStrings(layout::kIdPerPage),
                  (Names{"(Custom)", "One", "Two", "Four", "Six", "Eight", "Nine"}));
        EXPECT_TRUE(c.IsEnabled(layout::kIdColumns));
        EXPECT_EQ(c.GetCheck(layout::kIdUseCurrent), 1);
        EXPECT_FALSE(c.IsEnabled(layout::kIdWorkspace));
        EXPECT_FALSE(c.IsEnabled(layout::kIdBrowse));
        c.Click(layout::kIdUseCurrent);
        EXPECT_TRUE(c.IsEnabled(layout::kIdWorkspace));
        c.Click(layout::kIdBrowse);
        EXPECT_EQ(c.GetText(layout::kIdWorkspace), "/work/Daily.pmw");
        c.Select(layout::kIdPerPage, 3);  // "Four"
        EXPECT_FALSE(c.IsEnabled(layout::kIdColumns));
        EXPECT_FALSE(c.IsEnabled(layout::kIdRows));
        c.Select(layout::kIdPerPage, 0);
        EXPECT_TRUE(c.IsEnabled(layout::kIdRows));
        c.Type(CDlgSettings::kIdAutoSeconds, "0");
        c.Click(kIdOk);
        // 6000 is the upper limit and still allowed, so the second refusal comes from the 101
        // columns alone.
        c.Type(CDlgSettings::kIdAutoSeconds, "6000");
        c.Type(layout::kIdColumns, "101");
        c.Click(kIdOk);
        EXPECT_FALSE(c.IsEnded());
        EXPECT_EQ(service.messages,
                  (Names{IntRangeMessage(Range{1, 6000}), IntRangeMessage(Range{1, 100})}));
        c.Type(layout::kIdColumns, "3");
        c.Click(CDlgSettings::kIdAskSave);
        c.Click(kIdOk);
    });
    // Set after the turn is queued but before the dialog runs, which is when the Browse click
    // reads it.
    service.fileAnswer = "/work/Daily.pmw";
    SettingsValues v;
    ASSERT_TRUE(RunSettingsDialog(v));
    EXPECT_EQ(service.lastFileRequest.defaultExtension, "pmw");
    EXPECT_FALSE(service.lastFileRequest.save);
    EXPECT_EQ(v.askSave, 1);
    EXPECT_EQ(v.autoSeconds, 6000);
    EXPECT_EQ(v.autoPrintWorkspace, "/work/Daily.pmw");
    EXPECT_EQ(v.perPageIndex, 0);
    EXPECT_EQ(v.columns, 3);
    EXPECT_EQ(v.autoPrintUseCurrent, 0);

    turns.Then(CDlgSettings::IDD, [](FakeControls& c) {
        c.Click(CDlgSettings::kIdCrosshairs);
        c.Click(kIdCancel);
    });
    // The click on the check box is lost with Cancel, so v keeps the 0 it had.
    EXPECT_FALSE(RunSettingsDialog(v));
    EXPECT_EQ(v.crosshairs, 0);
}

// The dialog opens with 0, a value its own check refuses, so an untouched OK must fail. One spin
// step gives 1, the lowest wait allowed.
TEST_F(SettingsDialogsTest, AutoChartRefusesAWaitOfZero) {
    turns.Then(CDlgAutoChart::IDD, [this](FakeControls& c) {
        EXPECT_EQ(c.GetText(CDlgAutoChart::kIdSeconds), "0");
        c.Click(kIdOk);
        EXPECT_FALSE(c.IsEnded());
        EXPECT_EQ(service.messages, Names{IntRangeMessage(Range{1, 6000})});
        c.SpinUp(CDlgAutoChart::kIdSecondsSpin);
        c.Click(CDlgAutoChart::kIdRepeat);
        c.Click(kIdOk);
    });
    CDlgAutoChart chart;
    ASSERT_EQ(chart.DoModal(), kIdOk);
    EXPECT_EQ(chart.Values().seconds, 1);
    EXPECT_EQ(chart.Values().repeat, 1);
    EXPECT_EQ(chart.Values().makeDefault, 0);
}

// Two of the five reports are already batched, which leaves three to offer. The names test the
// comparison: one is the beginning of another, and one differs only in case.
BatchPrintValues Batch() {
    BatchPrintValues values;
    values.batch = {"Technology", "New Highs"};
    values.reports = {"Gainers", "Tech", "new highs", "Technology", "Losers"};
    return values;
}

TEST_F(SettingsDialogsTest, BatchPrintMovesReportsBothWaysOnlyWithASelection) {
    turns.Then(B::IDD, [](FakeControls& c) {
        // "Tech" only begins a batched name: still offered. "new highs" is
        // batched as "New Highs".
        EXPECT_EQ(c.GetStrings(B::kIdBatch), (Names{"Technology", "New Highs"}));
        EXPECT_EQ(c.GetStrings(B::kIdAvailable), (Names{"Gainers", "Tech", "Losers"}));
        // Buttons and double click are all tried with nothing selected; both lists must keep their
        // lengths.
        c.Click(B::kIdAdd);
        c.Click(B::kIdRemove);
        c.DoubleClick(B::kIdAvailable);
        EXPECT_EQ(c.GetCount(B::kIdBatch), 2);
        EXPECT_EQ(c.GetCount(B::kIdAvailable), 3);

        // "Losers" goes first and "Gainers" second, each to the end of the batch, leaving only
        // "Tech" available.
        c.Select(B::kIdAvailable, 2);
        c.Click(B::kIdAdd);
        c.Select(B::kIdAvailable, 0);
        c.DoubleClick(B::kIdAvailable);
        EXPECT_EQ(c.GetStrings(B::kIdBatch),
                  (Names{"Technology", "New Highs", "Losers", "Gainers"}));
        c.Select(B::kIdBatch, 0);
        c.Click(B::kIdRemove);
        // "New Highs" has moved up to index 0 after "Technology" left, so the same index now
        // removes a different report.
        c.Select(B::kIdBatch, 0);
        c.DoubleClick(B::kIdBatch);
        // Removed reports are appended, not sorted in, and return with the batch's spelling "New
        // Highs" rather than "new highs".
        EXPECT_EQ(c.GetStrings(B::kIdAvailable), (Names{"Tech", "Technology", "New Highs"}));
        // Moves the second entry to the front, turning "Losers, Gainers" into the order OK must
        // return.
        c.Drag(B::kIdBatch, 1, 0);
        c.Click(kIdOk);
    });
    CDlgBatchPrint dialog;
    dialog.Values() = Batch();
    ASSERT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(dialog.Values().batch, (Names{"Gainers", "Losers"}));
}

TEST_F(SettingsDialogsTest, BatchListRoundTripRestoresAllThreeNumberingControls) {
    const std::string path = PathOf("Morning.bpl");
    turns.Then(B::IDD, [this](FakeControls& c) {
        EXPECT_TRUE(c.IsEnabled(B::kIdStartingPage));
        // The page and the restart box are set before page numbers are switched off, because that
        // disables both. Their values must still reach the file.
        c.Type(B::kIdStartingPage, "7");
        c.Click(B::kIdRestart);
        c.Click(B::kIdPageNumbers);
        EXPECT_FALSE(c.IsEnabled(B::kIdStartingPage));
        EXPECT_FALSE(c.IsEnabled(B::kIdRestart));
        c.Click(B::kIdSave);
        EXPECT_TRUE(service.lastFileRequest.save);
        EXPECT_EQ(service.lastFileRequest.defaultExtension, "bpl");
        // Save has already written the file, so cancelling the dialog does not undo it.
        c.Click(kIdCancel);
    });
    turns.Then(B::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetCheck(B::kIdPageNumbers), 1);
        // The second dialog opens with its defaults, which differ from all three saved values, so
        // whatever changes after Load comes from the file.
        EXPECT_EQ(c.GetText(B::kIdStartingPage), "1");
        EXPECT_EQ(c.GetCheck(B::kIdRestart), 0);
        c.Click(B::kIdLoad);
        EXPECT_EQ(c.GetCheck(B::kIdPageNumbers), 0);
        EXPECT_EQ(c.GetText(B::kIdStartingPage), "7");
        EXPECT_EQ(c.GetCheck(B::kIdRestart), 1);
        EXPECT_FALSE(c.IsEnabled(B::kIdStartingPage));
        EXPECT_EQ(c.GetStrings(B::kIdBatch), (Names{"Technology", "New Highs"}));
        // The available list is rebuilt on loading: "Losers" was batched when the dialog opened
        // and is now offered again.
        EXPECT_EQ(c.GetStrings(B::kIdAvailable), (Names{"Gainers", "Tech", "Losers"}));
        c.Click(kIdOk);
    });
    // One answer serves both the save and the load, so the second dialog reads what the first one
    // wrote.
    service.fileAnswer = path;
    CDlgBatchPrint saving;
    saving.Values() = Batch();
    EXPECT_EQ(saving.DoModal(), kIdCancel);

    CDlgBatchPrint loading;
    loading.Values() = Batch();
    loading.Values().batch = {"Losers"};
    ASSERT_EQ(loading.DoModal(), kIdOk);
    EXPECT_EQ(loading.Values().batch, (Names{"Technology", "New Highs"}));
    EXPECT_EQ(loading.Values().pageNumbers, 0);
    EXPECT_EQ(loading.Values().startingPage, 7);
    EXPECT_EQ(loading.Values().restart, 1);
    EXPECT_TRUE(service.messages.empty());
}

// Save... and Load... of the batch-print list start in the user data folder,
// never in the program's working folder.
TEST_F(SettingsDialogsTest, BatchListChoosersStartInTheUserDataFolder) {
    // Replaces the user data folder for the length of this test only.
    const platform::ScopedUserDataFolder userData("/home/trader/QPM User Files");
    std::vector<std::string> folders;
    turns.Then(B::IDD, [&](FakeControls& c) {
        for (const int32_t button : {B::kIdSave, B::kIdLoad}) {
            // No file answer is set, so each chooser is cancelled; the request with its initial
            // folder is recorded all the same.
            c.Click(button);
            folders.push_back(service.lastFileRequest.initialFolder);
        }
        c.Click(kIdCancel);
    });
    CDlgBatchPrint dialog;
    dialog.Values() = Batch();
    dialog.DoModal();
    EXPECT_EQ(service.fileAsks, 2);
    EXPECT_EQ(folders, (Names{"/home/trader/QPM User Files", "/home/trader/QPM User Files"}));
}

// Each case is a small file built from the same head, changed in one respect. A file is either
// taken or refused with an error text; a refused one never yields a partial list.
TEST_F(SettingsDialogsTest, BatchListFileIsTakenOnlyWhole) {
    // Tag 100 is the version. The group after it holds page numbers (239), starting page (240) and
    // restart (241). The starting page of -3 is expected back unchanged, so the loader does not
    // limit it.
    const TaggedBytes head =
        TaggedBytes().Int(100, 1000).Begin().Int(239, 0).Int(240, -3).Int(241, 1).End();
    struct Case {
        const char* name;
        TaggedBytes bytes;
        bool loads;
    };
    // Tag 131 is the number of names and 212 is one name. The checks after the loop pick cases by
    // position, 0 for the whole file and 6 for the one without a count, so a new case belongs at
    // the end.
    const std::vector<Case> cases{
        {"whole", TaggedBytes(head).Begin().Int(131, 2).String(212, "A").String(212, "B").End(),
         true},
        {"count beyond names",
         TaggedBytes(head).Begin().Int(131, 3).String(212, "A").String(212, "B").End(), false},
        {"negative count", TaggedBytes(head).Begin().Int(131, -1).End(), false},
        {"cut inside the names", TaggedBytes(head).Begin().Int(131, 2).String(212, "A"), false},
        {"no report group", TaggedBytes(head), false},
        {"no version", TaggedBytes().Int(101, 1000).Begin().End().Begin().Int(131, 0).End(), false},
        {"reports without a count", TaggedBytes(head).Begin().String(212, "A").End(), true},
        {"bytes after the reports", TaggedBytes(head).Begin().Int(131, 0).End().Int(131, 0),
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string error;
        const auto list = LoadBatchPrintList(WriteFile(k.bytes.Get()), &error);
        ASSERT_EQ(list.has_value(), k.loads) << error;
        if (!list) {
            // Every refusal has to give a reason, which the batch print dialog needs for its
            // message.
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(list->pageNumbers, 0);
        EXPECT_EQ(list->startingPage, -3);
        EXPECT_EQ(list->restart, 1);
    }
    EXPECT_EQ(*LoadBatchPrintList(WriteFile(cases[0].bytes.Get()))->reports, (Names{"A", "B"}));
    // A reports group without a count still loads, but as "no reports given" rather than as an
    // empty list, and its stray name is not taken.
    EXPECT_FALSE(LoadBatchPrintList(WriteFile(cases[6].bytes.Get()))->reports.has_value());
}

TEST_F(SettingsDialogsTest, BatchPrintShowsWhyAFileDoesNotLoadAndKeepsItsState) {
    // A file that ends right after its version is refused, since the groups are absent.
    service.fileAnswer = WriteFile(TaggedBytes().Int(100, 1000).Get());
    turns.Then(B::IDD, [this](FakeControls& c) {
        c.Click(B::kIdLoad);
        ASSERT_EQ(service.messages.size(), 1u);
        EXPECT_NE(service.messages[0].find("could not be loaded"), std::string::npos);
        // Neither the batch nor the numbering boxes may change when the load fails.
        EXPECT_EQ(c.GetStrings(B::kIdBatch), (Names{"Technology", "New Highs"}));
        EXPECT_EQ(c.GetCheck(B::kIdPageNumbers), 1);
        c.Click(kIdOk);
    });
    CDlgBatchPrint dialog;
    dialog.Values() = Batch();
    ASSERT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(dialog.Values().batch, (Names{"Technology", "New Highs"}));
}

TEST_F(SettingsDialogsTest, RandomBytesNeverBreakTheBatchListLoader) {
    // Page numbers on, starting page 5, no restart, then the names.
    BatchPrintList list{1, 5, 0, Names{"Gainers", "Losers", "New Highs"}};
    const std::string path = PathOf("seed.bpl");
    ASSERT_TRUE(SaveBatchPrintList(path, list));
    // The unedited file must load to the same list first; otherwise the rounds below would be
    // altering a file that was already bad.
    ASSERT_EQ(LoadBatchPrintList(path), list);
    const std::vector<uint8_t> seed = ReadFile(path);
    // A fixed seed repeats the same edits on each run, so a failing round can be reproduced.
    std::mt19937 rng(239);
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> bytes = seed;
        ApplyRandomEdits(bytes, rng, 6);
        const auto loaded = LoadBatchPrintList(WriteFile(bytes));
        if (loaded && loaded->reports) {
            // A name takes up at least one byte of the file, so a longer list would mean that a
            // damaged count had been believed.
            ASSERT_LE(loaded->reports->size(), bytes.size());
        }
    }
}

// Runs the same object twice. The first run has no file answer and is cancelled, so the replace
// flag stays off; the second picks a file with the box checked, and only then does GetReplace turn
// true.
TEST_F(SettingsDialogsTest, ReplaceFileDialogTakesTheCheckOnlyWithAFile) {
    CReplaceFileDialog dialog(true, "txt", "Symbols.txt", "Text(*.txt)|*.txt||");
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    EXPECT_EQ(service.lastFileRequest.checkText, "Replace Contents");
    EXPECT_FALSE(service.lastFileRequest.checked);
    EXPECT_FALSE(service.lastFileRequest.save);
    // The suggested name goes into the request, where the chooser can show it before a file is
    // picked.
    EXPECT_EQ(service.lastFileRequest.path, "Symbols.txt");
    EXPECT_FALSE(dialog.GetReplace());

    service.fileAnswer = "/work/Symbols.txt";
    service.fileCheckAnswer = true;
    ASSERT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(dialog.GetPathName(), "/work/Symbols.txt");
    EXPECT_TRUE(dialog.GetReplace());
}

}  // namespace
}  // namespace dialogs
