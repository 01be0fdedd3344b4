// Symbols and custom data from files; symbols, cells and lists to files;
// Auto Chart.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/base/folders.h"
#include "platform/base/tests/temp_folder.h"
#include "platform/ui/dialog_service.h"
#include "plotmere/dialogs/other/status_line.h"
#include "plotmere/windows/quotes/user_column.h"
#include "plotmere/windows/sheet/quote_sheet_commands.h"
#include "plotmere/windows/tests/quote_sheet_test_support.h"

namespace {

using namespace sheet_testing;
namespace cmd = quote_sheet_commands;

// Answers file dialogs with one file (none: cancelled) and the check box as
// set; records what was asked and every message.
class FileAnswers final : public ui::DialogService {
public:
    int32_t RunFileDialog(QWidget*, ui::FileDialogRequest& request) override {
        // Copied before the answer is filled in, so a recorded path is the name the sheet proposed
        // and not the file the test chose.
        asked.push_back(request);
        if (!answer) return ui::kIdCancel;
        request.path = *answer;
        request.checked = check;
        return ui::kIdOk;
    }
    int32_t MessageBox(QWidget*, const std::string& text, const std::string&, uint32_t) override {
        messages.push_back(text);
        return ui::kIdOk;
    }

    std::optional<std::string> answer;
    bool check = false;
    std::vector<ui::FileDialogRequest> asked;
    std::vector<std::string> messages;
};

class RecordingStatus final : public StatusLine {
public:
    void SetText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// Sets up a sheet with IBM, MSFT, an empty row and DELL; only the first two are given prices. File
// dialogs, messages and the last folder are answered by the fixture, so the tests run the sheet's
// own commands without a window waiting for input.
class QuoteSheetFiles : public QuoteSheetTest {
protected:
    void SetUp() override {
        QuoteSheetTest::SetUp();
        ui::SetDialogService(&dialogs);
        GetMarketServices().lastFolder = [] { return std::string("/last/folder"); };
        GetMarketServices().setLastFolder = [this](const std::string& path) {
            remembered.push_back(path);
        };
        Quote("IBM", 100);
        Quote("MSFT", 30);
        sheet->SetSymbols({"IBM", "MSFT", "", "DELL"});
    }
    void TearDown() override {
        // The dialogs belong to this fixture, so the service must let go of them before they are
        // destroyed.
        ui::SetDialogService(nullptr);
        QuoteSheetTest::TearDown();
    }
    void Command(uint32_t id) { sheet->SendMessage(ui::kWmCommand, id); }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = temp.PathOf(name);
        // Binary mode keeps "\r\n" and "\n" as the test wrote them. The stream is a temporary and
        // closes at the end of the statement, so the file is complete before its path is used.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> Symbols(int32_t from, int32_t count) const {
        std::vector<std::string> symbols;
        for (int32_t row = from; row < from + count; ++row) symbols.push_back(Symbol(row));
        return symbols;
    }
    std::string Cell(int32_t row, int32_t column) const {
        std::string text;
        const CQuoteColumn* shown = sheet->GetColumnSlot(column)->GetColumn();
        if (shown != nullptr) shown->GetText(*sheet->GetRowItem(row), text);
        return text;
    }
    int32_t ColumnTitled(const std::string& title) const {
        int32_t found = -1;
        // Goes on after a match to catch a second column with the same title. EXPECT is used
        // because ASSERT needs a void function.
        for (int32_t column = 0; column < sheet->GetColumnCount(); ++column) {
            const CQuoteColumn* shown = sheet->GetColumnSlot(column)->GetColumn();
            if (shown == nullptr || shown->GetTitle() != title) continue;
            EXPECT_EQ(found, -1) << "two columns titled " << title;
            found = column;
        }
        return found;
    }

    TempFolder temp{"quote_sheet_files"};
    FileAnswers dialogs;
    std::vector<std::string> remembered;
};

// Each line is one row, even an empty one. The symbol starts after leading blanks, ends at a
// comma, tab, hyphen or colon, and is put in capitals: "brk-b" gives BRK and "x:y;z" gives X.
constexpr const char* kSymbolList = "ibm, International\n\n  msft\t30\nbrk-b\r\nx:y;z\n";

TEST_F(QuoteSheetFiles, ImportSymbolsAddsAfterTheLastSymbolOrReplacesTheRows) {
    dialogs.answer = Write("list.txt", kSymbolList);
    Command(cmd::kImportSymbols);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_FALSE(dialogs.asked[0].save);
    EXPECT_EQ(dialogs.asked[0].initialFolder, "/last/folder");
    EXPECT_EQ(dialogs.asked[0].checkText, "Replace Contents");
    EXPECT_EQ(remembered, std::vector<std::string>{*dialogs.answer});
    // The last symbol is DELL in row 3, so the five rows go in from row 4; the empty row 2 is not
    // used up.
    EXPECT_EQ(Symbols(0, 10), (std::vector<std::string>{"IBM", "MSFT", "", "DELL", "IBM", "",
                                                        "MSFT", "BRK", "X", ""}));
    EXPECT_GT(modified, 0);

    // Replacing drops the spare empty rows as well, leaving just the five rows of the file.
    dialogs.check = true;
    Command(cmd::kImportSymbols);
    EXPECT_EQ(sheet->GetRowCount(), 5);
    EXPECT_EQ(Symbols(0, 5), (std::vector<std::string>{"IBM", "", "MSFT", "BRK", "X"}));

    // A cancelled dialog and a file that can't be read end quietly.
    dialogs.answer.reset();
    Command(cmd::kImportSymbols);
    dialogs.answer = temp.PathOf("missing.txt");
    Command(cmd::kImportSymbols);
    EXPECT_EQ(sheet->GetRowCount(), 5);
    EXPECT_TRUE(dialogs.messages.empty());
    // One for each import that read a file; neither the cancel nor the missing file changed the
    // last folder.
    EXPECT_EQ(remembered.size(), 2u);
}

// Lines are read whole, however long.
TEST_F(QuoteSheetFiles, ImportSymbolsReadsLongLinesWhole) {
    // A line read in pieces could break the symbol up or turn the ",b" into a row of its own; here
    // the comma still ends the symbol and only two rows come out.
    const std::string path = Write("long.txt", std::string(5000, 'a') + ",b\nc");
    ASSERT_TRUE(sheet->ImportSymbolsFile(path, true));
    EXPECT_EQ(sheet->GetRowCount(), 2);
    EXPECT_EQ(Symbol(0), std::string(5000, 'A'));
    EXPECT_EQ(Symbol(1), "C");
}

TEST_F(QuoteSheetFiles, CustomDataFillsTextColumnsByTitle) {
    // Note exists before the import and Sector doesn't, so the test covers both filling a column
    // and creating one.
    sheet->ReplaceOrAppendColumn(-1, CQuoteSheetWnd::kUserColumnType, "Note", 0, 75);
    // The first field names the row, with blanks trimmed and letters made capitals, so "msft "
    // finds MSFT. Fields beyond the titles are dropped, and lines without a symbol are skipped,
    // here ",orphan" and the empty one.
    const std::string path = Write("custom.csv",
                                   "Symbol,Sector,Note,Sector\r\n"
                                   "IBM,Tech,good,Hardware\r\n"
                                   "msft ,NULL,n2,x,extra,more\r\n"
                                   ",orphan\r\n"
                                   "\r\n"
                                   "NEW,a\r\n");
    RecordingStatus status;
    ASSERT_TRUE(sheet->ImportCustomDataFile(path, status));
    const int32_t sector = ColumnTitled("Sector");
    const int32_t note = ColumnTitled("Note");
    ASSERT_GE(sector, 0);
    ASSERT_GE(note, 0);
    EXPECT_EQ(sheet->GetColumnSlot(sector)->GetWidth(), CQuoteSheetWnd::kDefaultColumnWidth);
    EXPECT_EQ(status.texts, (std::vector<std::string>{"IBM", "MSFT", "NEW"}));
    // A title named twice feeds its column twice: the later field stays.
    EXPECT_EQ(Cell(0, sector), "Hardware");
    EXPECT_EQ(Cell(0, note), "good");
    EXPECT_EQ(Cell(1, sector), "x");
    EXPECT_EQ(Cell(1, note), "n2");
    // NEW goes after the very last row, not into one of the empty rows behind DELL, where a symbol
    // import would start.
    const int32_t added = CQuoteSheetWnd::kFactoryRows;
    EXPECT_EQ(sheet->GetRowCount(), added + 1);
    EXPECT_EQ(Symbol(added), "NEW");
    EXPECT_EQ(Cell(added, sector), "a");
    EXPECT_EQ(Cell(added, note), "");
    EXPECT_EQ(remembered, std::vector<std::string>{path});
    EXPECT_GT(modified, 0);

    // "NULL" empties a cell that had a text; the command shows its progress
    // in the status window while it reads.
    dialogs.answer = Write("null.csv", "S,Note\nIBM,null\n");
    Command(cmd::kImportCustomData);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_FALSE(dialogs.asked[0].save);
    EXPECT_EQ(dialogs.asked[0].initialFolder, "/last/folder");
    EXPECT_EQ(Cell(0, note), "");
}

// A sheet whose rows are all empty loses them before the rows come in.
TEST_F(QuoteSheetFiles, CustomDataIntoAnEmptySheetStartsAtTheFirstRow) {
    sheet->ClearAllRows();
    sheet->InsertEmptyRow(9);
    RecordingStatus status;
    ASSERT_TRUE(sheet->ImportCustomDataFile(Write("c.csv", "S,Note\nA,1\nB,2\n"), status));
    EXPECT_EQ(sheet->GetRowCount(), 2);
    EXPECT_EQ(Symbols(0, 2), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(sheet->ImportCustomDataFile(temp.PathOf("none.csv"), status));
}

TEST_F(QuoteSheetFiles, ExportSymbolsWritesOneALine) {
    dialogs.answer = temp.PathOf("out.txt");
    Command(cmd::kExportSymbols);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(dialogs.asked[0].save);
    EXPECT_EQ(dialogs.asked[0].initialFolder, "/last/folder");
    EXPECT_EQ(Read(*dialogs.answer), "IBM\nMSFT\nDELL\n");
    EXPECT_EQ(remembered, std::vector<std::string>{*dialogs.answer});

    // A file that can't be written is reported; a cancel is not.
    dialogs.answer = temp.PathOf("no/such/folder/out.txt");
    Command(cmd::kExportSymbols);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("no/such/folder/out.txt"), std::string::npos);
    dialogs.answer.reset();
    Command(cmd::kExportSymbols);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    // Neither the failed nor the cancelled export changed the last folder.
    EXPECT_EQ(remembered.size(), 1u);
}

TEST_F(QuoteSheetFiles, ExportDataWritesTitlesAndTheCellsOfRowsWithAQuote) {
    CQuoteColumn* typed =
        sheet->ReplaceOrAppendColumn(-1, CQuoteSheetWnd::kUserColumnType, "Say, \"what\"", 0, 75);
    dynamic_cast<CQuoteColumnUser&>(*typed).SetText(*sheet->GetRowItem(0), "a,b");
    dynamic_cast<CQuoteColumnUser&>(*typed).SetText(*sheet->GetRowItem(1), "line\nbreak");
    sheet->InsertEmptyColumn(1);
    // With the empty column now at 1, column 2 is High. It is hidden and still exported, as the
    // titles below show, and the empty column keeps its place as an empty field.
    sheet->HideColumn(2);
    sheet->SetTitleTemplate("Sheet %d");
    dialogs.answer = temp.PathOf("data.csv");
    Command(cmd::kExportData);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(dialogs.asked[0].save);
    EXPECT_EQ(dialogs.asked[0].defaultExtension, "csv");
    EXPECT_EQ(dialogs.asked[0].filter.rfind("Comma Separated Values (*.csv)", 0), 0u);
    // The proposed path is a bare file name made from the sheet's title.
    EXPECT_EQ(dialogs.asked[0].path.find('/'), std::string::npos);
    EXPECT_EQ(dialogs.asked[0].path.rfind("Sheet ", 0), 0u);
    // A field with a comma, a quote or a line break is put in quotes and its own quotes are
    // doubled. DELL has no prices and gives a line with just the symbol, while rows without a
    // symbol give none. MSFT's 1.69% is 0.50 over 29.50, the price before the change.
    EXPECT_EQ(Read(*dialogs.answer),
              "Symbol,,High,Low,Trade,Change,Net%,\"Say, \"\"what\"\"\"\n"
              "IBM,,101.00,99.00,100.00,0.50,0.50%,\"a,b\"\n"
              "MSFT,,31.00,29.00,30.00,0.50,1.69%,\"line\nbreak\"\n"
              "DELL,,,,,,,\n");
    EXPECT_EQ(remembered, std::vector<std::string>{*dialogs.answer});

    sheet->ClearAllRows();
    sheet->InsertEmptyRow(3);
    EXPECT_EQ(sheet->DataAsCsv(), "Symbol,,High,Low,Trade,Change,Net%,\"Say, \"\"what\"\"\"\n");
    EXPECT_FALSE(sheet->ExportDataFile(temp.PathOf("missing/data.csv")));
}

TEST_F(QuoteSheetFiles, ToMyListsWritesTheNextFreeListAndRefreshesMyLists) {
    // Sends the user's folder to the temporary one until the end of the test, so the real lists
    // stay untouched and the numbering starts at 1.
    platform::ScopedUserDataFolder userData(temp.PathOf("user"));
    int refreshed = 0;
    GetMarketServices().refreshMyLists = [&refreshed] { ++refreshed; };
    Command(cmd::kToMyLists);
    const std::string first = temp.PathOf("user") + "/Lists/List1.pml";
    EXPECT_EQ(Read(first), "Quote Sheet\nIBM\nMSFT\nDELL\n");
    EXPECT_EQ(refreshed, 1);
    // The title becomes the file's first line; List1.pml exists by now, so the next number is 2.
    sheet->SetTitleTemplate("Mine");
    EXPECT_EQ(sheet->SaveToMyLists(), temp.PathOf("user") + "/Lists/List2.pml");
    EXPECT_EQ(Read(temp.PathOf("user") + "/Lists/List2.pml"), "Mine\nIBM\nMSFT\nDELL\n");
    EXPECT_EQ(refreshed, 2);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(QuoteSheetFiles, AutoChartRunsThroughTheSheetsSymbols) {
    std::vector<std::string> symbols;
    // The callback gets the sheet itself and asks it for the symbols; the empty row is not among
    // them.
    GetMarketServices().startAutoChart = [&symbols](CQuoteSheetWnd& from) {
        from.GetSymbols(symbols);
    };
    Command(cmd::kAutoChart);
    EXPECT_EQ(symbols, (std::vector<std::string>{"IBM", "MSFT", "DELL"}));
}

// What "Export Data" writes comes back into the same columns: titles and
// values with commas, quotes and line ends.
TEST_F(QuoteSheetFiles, ExportedDataImportsBackIntoTheSameColumns) {
    const std::string title = "Say, \"what\"";
    auto* typed = dynamic_cast<CQuoteColumnUser*>(
        sheet->ReplaceOrAppendColumn(-1, CQuoteSheetWnd::kUserColumnType, title, 0, 75));
    ASSERT_NE(typed, nullptr);
    typed->SetText(*sheet->GetRowItem(0), "a,b");
    typed->SetText(*sheet->GetRowItem(1), "\"q\", and\nmore");
    const std::string path = temp.PathOf("round.csv");
    ASSERT_TRUE(sheet->ExportDataFile(path));
    // Blanked after the export, so the texts checked below can only come from the file.
    typed->SetText(*sheet->GetRowItem(0), "");
    typed->SetText(*sheet->GetRowItem(1), "");
    const int32_t columns = sheet->GetColumnCount();

    RecordingStatus status;
    ASSERT_TRUE(sheet->ImportCustomDataFile(path, status));
    const int32_t column = ColumnTitled(title);
    ASSERT_GE(column, 0);
    // The quoted title was matched to the column that was there; an appended one would be at index
    // columns or later.
    EXPECT_LT(column, columns);
    EXPECT_EQ(Cell(0, column), "a,b");
    EXPECT_EQ(Cell(1, column), "\"q\", and\nmore");
    EXPECT_EQ(status.texts, (std::vector<std::string>{"IBM", "MSFT", "DELL"}));
    EXPECT_EQ(Symbols(0, 4), (std::vector<std::string>{"IBM", "MSFT", "", "DELL"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

// Rows and columns past the bounds are left out, and the user is told.
TEST_F(QuoteSheetFiles, CustomDataBeyondTheBoundsIsCutWithAMessage) {
    struct Case {
        const char* name;
        int32_t titles;
        int32_t rows;
        const char* limits;
    };
    // The first file has 50 titles too many, the second 3 rows too many, so each meets one bound
    // alone.
    const Case cases[] = {
        {"columns", 150, 1, "100 columns"},
        {"rows", 0, 5003, "5000 rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet->ClearAllRows();
        dialogs.messages.clear();
        std::string text = "Symbol";
        for (int32_t i = 0; i < c.titles; ++i) text += ",T" + std::to_string(i);
        text += '\n';
        for (int32_t i = 0; i < c.rows; ++i) text += "S" + std::to_string(i) + ",v\n";
        // Columns added by the first case stay, which is why the count before the import is taken
        // anew each time.
        const int32_t before = sheet->GetColumnCount();
        RecordingStatus status;
        const std::string path = Write(std::string(c.name) + ".csv", text);
        ASSERT_TRUE(sheet->ImportCustomDataFile(path, status));
        EXPECT_EQ(sheet->GetColumnCount(), before + std::min(c.titles, 100));
        EXPECT_EQ(sheet->GetRowCount(), std::min(c.rows, 5000));
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0], "The custom data in \"" + path +
                                           "\" goes beyond what a quote sheet takes.\nOnly "
                                           "the first " +
                                           std::string(c.limits) + " were imported.");
    }
}

// Random bytes into both imports: no crash, every line a row at most.
TEST_F(QuoteSheetFiles, RandomFilesImportSafely) {
    std::mt19937 random(5);
    // N, U and L can spell NULL, quotes can open a field that runs over line ends, and the rest
    // brings in separators and bytes outside plain text.
    const std::string alphabet = "ab,NUL\t-:; \r\n\x01\xfe\"";
    RecordingStatus status;
    for (int round = 0; round < 30; ++round) {
        std::string text;
        const size_t length = random() % 200;
        for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        const std::string path = Write("random.txt", text);
        ASSERT_TRUE(sheet->ImportSymbolsFile(path, round % 2 == 0));
        ASSERT_TRUE(sheet->ImportCustomDataFile(path, status));
        // No round removes columns, so the ones created pile up over all the files; the sheet
        // starts with 6 and may grow by 100.
        EXPECT_LE(sheet->GetColumnCount(), 6 + 100);
    }
    Paint();
}

}  // namespace
