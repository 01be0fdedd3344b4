/*
 * Drives the automatic printing dialogs and the symbol-line helpers with scripted input. A test
 * queues a lambda under a template id with turns.Then, fills the dialog's Values and calls
 * DoModal; the lambda then plays the user on the controls, and the test compares the Values, the
 * print job and the recorded service calls afterwards. Printers and message services are fakes
 * held by the fixture, so the script must be queued before DoModal runs. The SymbolLines tests
 * need no dialog and call the functions directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/print/print_dialog.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/controls/edit_grid.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/printing/auto_print_dialogs.h"
#include "plotmere/dialogs/printing/print_layout_controls.h"
#include "plotmere/dialogs/printing/symbol_lines.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/dialogs/tests/fake_printers.h"
#include "plotmere/dialogs/tests/grid_rows.h"
#include "plotmere/dialogs/tests/scripted_services.h"

namespace dialogs {
namespace {

namespace layout = print_layout;
using A = CAutoPrintDialog;
using C = CAutoPrintCustomDialog;
using Names = std::vector<std::string>;
using testing::DialogServiceScope;
using testing::DialogTurns;
using testing::FakePrinters;
using testing::GridRows;
using testing::RowsOf;
using testing::ScriptedDialogService;

// Puts a fake printer service in place for each test. The constructor body runs once the members
// exist and the destructor body runs before they go, so the global pointer does not refer to a
// dead FakePrinters.
class AutoPrintDialogsTest : public TaggedFileTest {
protected:
    AutoPrintDialogsTest() { platform::ui::SetPrintDialogService(&printers); }
    ~AutoPrintDialogsTest() override { platform::ui::SetPrintDialogService(nullptr); }

    void WriteText(const std::string& path, const std::string& text) {
        // Binary mode keeps the line breaks as given; text mode on Windows would turn "\n" into
        // "\r\n" and change what the import tests read. The temporary stream closes at the end of
        // the statement, so the file is complete on return.
        std::ofstream(path, std::ios::binary) << text;
    }

    FakePrinters printers;
    ScriptedDialogService service;
    // Declared after service because it holds on to it: members are destroyed in reverse order, so
    // the scope ends while service still exists.
    DialogServiceScope scope{service};
    DialogTurns turns;
};

TEST_F(AutoPrintDialogsTest, LayoutValuesAreShownAndForcedIntoRange) {
    turns.Then(A::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetStrings(A::kIdPrinter), (Names{"Laser", "Color"}));
        EXPECT_EQ(c.GetCurSel(A::kIdPrinter), 0);
        EXPECT_EQ(c.GetCurSel(layout::kIdPerPage), 3);  // 3 shows as "Four"
        EXPECT_FALSE(c.IsEnabled(layout::kIdColumns));
        EXPECT_TRUE(c.IsEnabled(layout::kIdWorkspace));
        // The layout is now the current one, so choosing a workspace or browsing for one has no
        // purpose and both controls turn off.
        c.Click(layout::kIdUseCurrent);
        EXPECT_FALSE(c.IsEnabled(layout::kIdWorkspace));
        EXPECT_FALSE(c.IsEnabled(layout::kIdBrowse));
        // Entry 0 is the one that takes its own columns and rows; under the entry shown at opening
        // the columns box was disabled.
        c.Select(layout::kIdPerPage, 0);
        EXPECT_TRUE(c.IsEnabled(layout::kIdRows));
        // Each text tests another way into the range: " 0 wide" reads as 0 and is raised to 1,
        // "250" is lowered to 100, and "first" holds no number and gives 1 rather than the 5
        // stored before.
        c.Type(layout::kIdColumns, " 0 wide");
        c.Type(layout::kIdRows, "250");
        c.Type(layout::kIdStartingPage, "first");
        c.Select(A::kIdPrinter, 1);
        c.Type(A::kIdCopies, "3");
        c.Click(A::kIdCollate);
        c.Click(kIdOk);
    });
    CAutoPrintDialog dialog;
    dialog.Values().perPage = 3;
    dialog.Values().startingPage = 5;
    ASSERT_EQ(dialog.DoModal(), kIdOk);
    const AutoPrintValues& v = dialog.Values();
    EXPECT_EQ(v.perPage, 0);
    EXPECT_EQ(v.columns, 1);
    EXPECT_EQ(v.rows, 100);
    EXPECT_EQ(v.startingPage, 1);
    EXPECT_EQ(v.useCurrent, 1);
    EXPECT_EQ(v.printer, "Color");
    // Copies and collation are read from the job, not from Values.
    platform::ui::PrintJob job = dialog.TakePrintJob();
    ASSERT_NE(job.printer, nullptr);
    EXPECT_EQ(job.copies, 3);
    EXPECT_TRUE(job.collate);
}

// A list position and the stored value are different numbers. Stored 3 is shown at position 3, yet
// choosing position 3 stores 4; positions 5 and 6 store 8 and 9. A value is rewritten only by a
// choice, so 12, which has no entry and shows as -1, survives OK.
TEST_F(AutoPrintDialogsTest, ChoosingAnEntryStoresItsValue) {
    struct Case {
        int32_t stored;
        int32_t shown;
        int32_t choose;  // -1 chooses nothing
        int32_t result;
    };
    for (const Case& k : {Case{3, 3, 3, 4}, Case{1, 1, 5, 8}, Case{9, 6, -1, 9},
                          Case{12, -1, -1, 12}, Case{0, 0, 6, 9}}) {
        SCOPED_TRACE(k.stored);
        turns.Then(A::IDD, [&](FakeControls& c) {
            EXPECT_EQ(c.GetCurSel(layout::kIdPerPage), k.shown);
            if (k.choose >= 0) c.Select(layout::kIdPerPage, k.choose);
            c.Click(kIdOk);
        });
        CAutoPrintDialog dialog;
        dialog.Values().perPage = k.stored;
        ASSERT_EQ(dialog.DoModal(), kIdOk);
        EXPECT_EQ(dialog.Values().perPage, k.result);
    }
}

TEST_F(AutoPrintDialogsTest, AnUnknownPrinterGivesAJobWithoutAPrinter) {
    turns.Then(A::IDD, [](FakeControls& c) { c.Click(kIdOk); });
    // Forgets earlier opens, so that the list checked below holds just what this dialog asked for.
    printers.opened.clear();
    CAutoPrintDialog dialog;
    dialog.Values().printer = "Gone";  // not offered: nothing selected
    ASSERT_EQ(dialog.DoModal(), kIdOk);
    // With nothing selected, OK still makes one attempt, under an empty name, and the job ends up
    // with a null printer that a caller has to test for.
    EXPECT_EQ(printers.opened, (Names{""}));
    EXPECT_EQ(dialog.TakePrintJob().printer, nullptr);
}

// The system's own printers and its PDF file: OK on the PDF entry asks for
// the file, and a file not given keeps the dialog open.
TEST_F(AutoPrintDialogsTest, ThePdfEntryAsksForItsFileBeforeTheDialogEnds) {
    // Takes the fake away for this test, so the list is the real one; its length depends on the
    // machine, which is why the PDF entry is found as the last one.
    platform::ui::SetPrintDialogService(nullptr);
    const auto choosePdf = [](FakeControls& c) {
        const Names offered = c.GetStrings(A::kIdPrinter);
        ASSERT_FALSE(offered.empty());
        EXPECT_EQ(offered.back(), platform::ui::kPrintToPdfName);
        c.Select(A::kIdPrinter, static_cast<int32_t>(offered.size()) - 1);
        c.Click(kIdOk);
    };
    // No file answer has been set yet, so OK asks once and gets none. The following Cancel can
    // only take effect because the dialog is still open.
    turns.Then(A::IDD, [&](FakeControls& c) {
        choosePdf(c);
        c.Click(kIdCancel);
    });
    CAutoPrintDialog cancelled;
    EXPECT_EQ(cancelled.DoModal(), kIdCancel);
    EXPECT_EQ(service.fileAsks, 1);

    service.fileAnswer = PathOf("charts.pdf");
    turns.Then(A::IDD, choosePdf);
    CAutoPrintDialog dialog;
    ASSERT_EQ(dialog.DoModal(), kIdOk);
    // The counter runs across both dialogs: one ask from the cancelled run and one from this run.
    EXPECT_EQ(service.fileAsks, 2);
    EXPECT_EQ(dialog.Values().printer, platform::ui::kPrintToPdfName);
    EXPECT_NE(dialog.TakePrintJob().printer, nullptr);
}

// Follows one list through import, editing, export and OK. The import mixes both kinds of line
// break, a word after a space, a blank line and a tab, to show which of them reach the grid.
TEST_F(AutoPrintDialogsTest, CustomListIsEditedInTheGridAndReadBackOnOk) {
    const std::string import = PathOf("import.txt");
    WriteText(import, "ABC 12\r\nDEF\n\nGHI\tx\n");
    turns.Then(C::IDD, [&](FakeControls& c) {
        const CEditGridCtrl* grid = CustomControl<CEditGridCtrl>(c, C::kIdGrid);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetColumnCount(), 1);
        EXPECT_EQ(grid->GetRowCount(), 3);  // two symbols and the input row
        EXPECT_EQ(RowsOf(c, C::kIdGrid), (GridRows{{"IBM"}, {"MSFT"}}));
        EXPECT_EQ(c.GetText(layout::kIdTitle), "Custom Auto Print");
        EXPECT_FALSE(c.IsEnabled(layout::kIdTitle));
        c.Click(layout::kIdPrintTitle);
        EXPECT_TRUE(c.IsEnabled(layout::kIdTitle));
        c.Type(layout::kIdTitle, "Morning");

        service.fileAnswer = import;
        c.Click(C::kIdImport);
        // The import replaces IBM and MSFT instead of adding to them. "ABC 12" is cut at its space
        // and the blank line makes no row, while the tab stays part of "GHI\tx".
        EXPECT_EQ(RowsOf(c, C::kIdGrid), (GridRows{{"ABC"}, {"DEF"}, {"GHI\tx"}}));
        CEditGridCtrl* editable = CustomControl<CEditGridCtrl>(c, C::kIdGrid);
        editable->SetCell(0, 1, "");  // an emptied row is dropped
        // SetCell takes the column first, then the row. Rows 0 to 2 hold symbols, so row 3 is the
        // input row and writing to it adds a symbol.
        editable->SetCell(0, 3, "XYZ");

        service.fileAnswer = PathOf("export.txt");
        // Export happens before OK, so the file must come from the grid as edited and not from
        // Values.
        c.Click(C::kIdExport);
        c.Click(kIdOk);
    });
    CAutoPrintCustomDialog dialog;
    dialog.Values().symbols = {"IBM", "MSFT"};
    dialog.Values().title = "Custom Auto Print";
    ASSERT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(dialog.Values().symbols, (Names{"ABC", "GHI\tx", "XYZ"}));
    EXPECT_EQ(dialog.Values().title, "Morning");
    EXPECT_EQ(dialog.Values().printTitle, 1);
    EXPECT_EQ(ReadFile(PathOf("export.txt")),
              (std::vector<uint8_t>{'A', 'B', 'C', '\n', 'G', 'H', 'I', '\t', 'x', '\n', 'X', 'Y',
                                    'Z', '\n'}));
}

// Changes the list, two layout values and the default flag before Cancel, and expects none of them
// in Values. No printer may be opened either, so the job has none.
TEST_F(AutoPrintDialogsTest, CancelLeavesTheListAndTheSettings) {
    const std::string import = PathOf("import.txt");
    WriteText(import, "ZZZ\n");
    turns.Then(C::IDD, [&](FakeControls& c) {
        service.fileAnswer = import;
        c.Click(C::kIdImport);
        c.Click(C::kIdClear);
        EXPECT_EQ(RowsOf(c, C::kIdGrid), GridRows{});
        c.Select(layout::kIdPerPage, 6);
        c.Type(layout::kIdColumns, "9");
        c.Click(layout::kIdMakeDefault);
        c.Click(kIdCancel);
    });
    printers.opened.clear();
    CAutoPrintCustomDialog dialog;
    dialog.Values().symbols = {"IBM", "MSFT"};
    dialog.Values().columns = 2;
    ASSERT_EQ(dialog.DoModal(), kIdCancel);
    EXPECT_EQ(dialog.Values().symbols, (Names{"IBM", "MSFT"}));
    EXPECT_EQ(dialog.Values().perPage, 1);
    EXPECT_EQ(dialog.Values().columns, 2);
    EXPECT_EQ(dialog.Values().makeDefault, 0);
    EXPECT_TRUE(printers.opened.empty());
    EXPECT_EQ(dialog.TakePrintJob().printer, nullptr);
}

// "\r\n" counts as one break and a lone "\r" as one too. An empty line keeps its place as an empty
// entry, but a final break adds none. SymbolListText then leaves the empty entries out.
TEST(SymbolLinesTest, WholeLinesAreCutAtTheirFirstSpace) {
    EXPECT_EQ(SymbolLines("ABC 12\nDEF"), (Names{"ABC", "DEF"}));
    EXPECT_EQ(SymbolLines("A\r\n\r\nB\rC\n"), (Names{"A", "", "B", "C"}));
    // A line longer than any buffer is one symbol, not several.
    const std::string longLine(600, 'Q');
    EXPECT_EQ(SymbolLines(longLine + " tail\nNEXT"), (Names{longLine, "NEXT"}));
    EXPECT_EQ(SymbolListText({"A", "", "B"}), "A\nB\n");
}

TEST(SymbolLinesTest, RandomTextGivesOneEntryPerLineWithoutBreaksOrBlanks) {
    // A fixed seed repeats the same texts on each run, so a failing round can be reproduced.
    std::mt19937 rng(278);
    const std::string alphabet = "AB \r\n\t.";
    for (int round = 0; round < 2000; ++round) {
        std::string text(rng() % 64, ' ');
        for (char& ch : text) ch = alphabet[rng() % alphabet.size()];
        size_t lines = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            // Counts breaks independently of the function: a "\r" followed by "\n" is left for the
            // "\n" to count. "A\r\nB" has one break and an unended last line, so two entries are
            // expected.
            if (text[i] == '\n' ||
                (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
                ++lines;
            }
        }
        const bool unended = !text.empty() && text.back() != '\n' && text.back() != '\r';
        const Names symbols = SymbolLines(text);
        ASSERT_EQ(symbols.size(), lines + (unended ? 1 : 0)) << text;
        for (const std::string& symbol : symbols) {
            // Tabs are in the alphabet but not in this set, since they may stay inside a symbol.
            ASSERT_EQ(symbol.find_first_of(" \r\n"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace dialogs
