// The sheet on paper: bands of columns, pages of rows, page numbers, copies.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "platform/base/tests/temp_folder.h"
#include "platform/ui/print/application_printer.h"
#include "platform/ui/print/print_dialog.h"
#include "platform/ui/print/recording_print_target.h"
#include "platform/ui/test_support/pdf_print_answers.h"
#include "plotmere/core/format/footer_notice.h"
#include "plotmere/windows/sheet/quote_sheet_commands.h"
#include "plotmere/windows/tests/quote_sheet_test_support.h"

namespace {

using namespace sheet_testing;

// Letter paper at 192 pixels an inch, the printable area 24 pixels in: the
// half-inch margins put the page at 72, 72 and 1440 wide; the sheet's
// pixels print twice as large.
constexpr ui::PrinterCaps kCaps{192, 192, 1632, 2112, 24, 24};
constexpr int32_t kX0 = 72;
constexpr int32_t kY0 = 72;
constexpr int32_t kQuoteSheetPrintWidth = 1440;

// The print dialog's answer: a printer drawing into the test's recorder.
class RecordingPrintDialog final : public ui::PrintDialogService {
public:
    class LentPrinter final : public ui::PrintTarget {
    public:
        explicit LentPrinter(ui::RecordingPrintTarget& target) : m_target(target) {}
        const ui::PrinterCaps& Caps() const override { return m_target.Caps(); }
        int32_t StartDoc(const std::string& name) override { return m_target.StartDoc(name); }
        int32_t StartPage() override { return m_target.StartPage(); }
        ui::DeviceContext& Dc() override { return m_target.Dc(); }
        int32_t EndPage() override { return m_target.EndPage(); }
        int32_t EndDoc() override { return m_target.EndDoc(); }

    private:
        ui::RecordingPrintTarget& m_target;
    };

    ui::PrintJob DoPrintDialog(uint32_t asked) override {
        flags = asked;
        ui::PrintJob job;
        job.printer = std::make_unique<LentPrinter>(recorder);
        return job;
    }
    uint32_t flags = 0;
    ui::RecordingPrintTarget recorder{kCaps};
};

// One printed page: its number, the symbols of its rows (first band only
// shows them) and what it drew.
struct Page {
    std::string number;
    std::vector<std::string> symbols;
    std::vector<std::string> lines;
};

class QuoteSheetPrint : public QuoteSheetTest {
protected:
    static constexpr int kRows = 200;

    void SetUp() override {
        QuoteSheetTest::SetUp();
        FormatFooterNotice(footer);
        std::vector<std::string> symbols;
        for (int i = 0; i < kRows; ++i) symbols.push_back("S" + std::to_string(i));
        sheet->SetSymbols(symbols);
        for (int32_t column = 0; column < sheet->GetColumnCount(); ++column)
            sheet->GetColumnSlot(column)->SetWidth(300);
    }
    // Prints through a recording printer; the pages it got.
    std::vector<Page> Print(int32_t copies = 1, bool collate = true) {
        ui::PrintJob job;
        job.printer = std::make_unique<ui::RecordingPrintTarget>(kCaps);
        job.copies = copies;
        job.collate = collate;
        const auto& printer = static_cast<ui::RecordingPrintTarget&>(*job.printer);
        EXPECT_TRUE(sheet->Print(job));
        log = printer.Log();
        return Pages();
    }
    std::vector<Page> Pages() const {
        std::vector<Page> pages;
        bool inPage = false;
        for (const std::string& line : log) {
            if (line == "StartPage()") {
                pages.emplace_back();
                inPage = true;
            }
            if (!inPage) continue;
            inPage = line != "EndPage()";
            Page& page = pages.back();
            page.lines.push_back(line);
            char text[64] = {};
            int x = 0;
            int y = 0;
            if (std::sscanf(line.c_str(), "TextOut(%d,%d,\"Page %63[0-9]", &x, &y, text) == 3)
                page.number = text;
            if (std::sscanf(line.c_str(), "ExtTextOut(%*d,%*d,%*d,%*d,%*d,%*d,%*d,\"S%63[0-9]\")",
                            text) == 1)
                page.symbols.push_back(std::string("S") + text);
        }
        return pages;
    }
    static bool Has(const Page& page, const std::string& line) {
        return std::find(page.lines.begin(), page.lines.end(), line) != page.lines.end();
    }
    int32_t RowHeight() const { return 2 * sheet->GetRowHeight(); }
    int32_t YLimit() const { return 2112 + kY0 - 192 - 2 * RowHeight(); }

    std::string footer;
    std::vector<std::string> log;
};

TEST_F(QuoteSheetPrint, ColumnsGoInBandsAndRowsInPagesNumberedAcrossBands) {
    sheet->HideColumn(5);
    const std::vector<Page> pages = Print();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "StartDoc(Quote Sheet)");
    EXPECT_EQ(log.back(), "EndDoc()");
    const int32_t rowsTop = kY0 + RowHeight() + 2 * sheet->GetHeaderHeight();
    const int32_t perPage = (YLimit() - rowsTop) / RowHeight();
    ASSERT_GT(perPage, 0);
    ASSERT_LT(perPage, kRows);
    const size_t pagesPerBand = static_cast<size_t>((kRows + perPage - 1) / perPage);
    // Columns of 600 paper pixels: two to a band, the hidden one left out.
    ASSERT_EQ(pages.size(), 3 * pagesPerBand);
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        const Page& page = pages[i];
        EXPECT_EQ(page.number, std::to_string(i + 1));
        EXPECT_TRUE(Has(page, "TextOut(" + std::to_string(kX0) + "," + std::to_string(kY0) +
                                  ",\"Quote Sheet\")"));
        EXPECT_TRUE(Has(page, "TextOut(" + std::to_string(kX0 + kQuoteSheetPrintWidth) + "," +
                                  std::to_string(YLimit()) + ",\"" + footer + "\")"));
        EXPECT_TRUE(Has(page, "TextOut(" + std::to_string(kX0 + kQuoteSheetPrintWidth / 2) + "," +
                                  std::to_string(YLimit()) + ",\"Page " + page.number + "\")"));
        EXPECT_TRUE(Has(page, "SelectPen(0,1,0x00C0C0C0)"));
        EXPECT_EQ(page.lines.back(), "EndPage()");
    }
    // The first band holds the symbols, a page's worth a page, in order.
    std::vector<std::string> printed;
    for (size_t i = 0; i < pagesPerBand; ++i) {
        EXPECT_LE(pages[i].symbols.size(), static_cast<size_t>(perPage));
        printed.insert(printed.end(), pages[i].symbols.begin(), pages[i].symbols.end());
    }
    ASSERT_EQ(printed.size(), static_cast<size_t>(kRows));
    for (int i = 0; i < kRows; ++i)
        EXPECT_EQ(printed[static_cast<size_t>(i)], "S" + std::to_string(i));
    EXPECT_TRUE(pages[pagesPerBand].symbols.empty());
    // The last row's grid line lies above the page number's line.
    const int32_t lastFoot = rowsTop + perPage * RowHeight() - 1;
    EXPECT_LT(lastFoot, YLimit());
    EXPECT_TRUE(Has(pages[0],
                    "LineTo(" + std::to_string(kX0 + 1200) + "," + std::to_string(lastFoot) + ")"));
    // The third band is the fifth column alone, its edge at 600 on paper.
    EXPECT_TRUE(Has(pages.back(), "MoveTo(" + std::to_string(kX0 + 599) + "," +
                                      std::to_string(kY0 + RowHeight()) + ")"));
}

TEST_F(QuoteSheetPrint, CopiesRepeatPagesOrWholeRuns) {
    sheet->SetSymbols({"A"});
    sheet->ClearAllRows();
    sheet->SetSymbols({"A", "B"});
    auto numbers = [](const std::vector<Page>& pages) {
        std::string text;
        for (const Page& page : pages) text += page.number;
        return text;
    };
    EXPECT_EQ(numbers(Print()), "123");
    EXPECT_EQ(numbers(Print(2, false)), "112233");
    EXPECT_EQ(numbers(Print(2, true)), "123123");
    EXPECT_EQ(numbers(Print(0, false)), "123");
}

// A column wider than the page gets a band of its own, cut at the edge; a
// header taller than the page leaves one row a page: printing always ends.
TEST_F(QuoteSheetPrint, OversizedColumnsAndHeadersStillEnd) {
    sheet->ClearAllRows();
    sheet->SetSymbols({"A", "B", "C"});
    sheet->GetColumnSlot(0)->SetWidth(std::numeric_limits<int32_t>::max());
    sheet->GetColumnSlot(1)->SetWidth(5000);
    sheet->SetHeaderHeight(5000);
    const std::vector<Page> pages = Print();
    // Bands: 0, 1, then 2 and 3, then 4 and 5; one row a page.
    ASSERT_EQ(pages.size(), 4u * 3u);
    EXPECT_EQ(pages[0].symbols, std::vector<std::string>{});
    const std::string clip = "IntersectClipRect(" + std::to_string(kX0) + "," +
                             std::to_string(kY0 + RowHeight()) + "," +
                             std::to_string(kX0 + kQuoteSheetPrintWidth) + ",";
    EXPECT_TRUE(std::any_of(pages[0].lines.begin(), pages[0].lines.end(),
                            [&](const std::string& l) { return l.rfind(clip, 0) == 0; }));

    // No shown column at all: a page with the title and the footer.
    for (int32_t column = 0; column < sheet->GetColumnCount(); ++column) sheet->HideColumn(column);
    sheet->ClearAllRows();
    EXPECT_EQ(Print().size(), 1u);
}

TEST_F(QuoteSheetPrint, ThePrintCommandAsksForAPrinter) {
    RecordingPrintDialog dialog;
    ui::SetPrintDialogService(&dialog);
    sheet->SetTitleTemplate("Watch");
    sheet->SendMessage(ui::kWmCommand, quote_sheet_commands::kPrintQuoteSheet);
    ui::SetPrintDialogService(nullptr);
    EXPECT_EQ(dialog.flags, ui::kPdNoSelection | ui::kPdNoPageNums |
                                ui::kPdUseDevModeCopiesAndCollate | ui::kPdHidePrintToFile);
    ASSERT_FALSE(dialog.recorder.Log().empty());
    EXPECT_EQ(dialog.recorder.Log().front(), "StartDoc(Watch)");
    EXPECT_EQ(dialog.recorder.Log().back(), "EndDoc()");
}

// The print command through the toolkit's print dialog into a PDF file: a
// sheet whose columns and rows fit one page prints that page for each copy.
TEST_F(QuoteSheetPrint, ThePrintCommandWritesAPdfFileWithAPageForEachCopy) {
    sheet->ClearAllRows();
    sheet->SetSymbols({"IBM", "MSFT", "INTC"});
    for (int32_t column = 0; column < sheet->GetColumnCount(); ++column)
        sheet->GetColumnSlot(column)->SetWidth(20);
    TempFolder folder("sheet_pdf");
    ui::PdfPrintAnswers answers(folder.PathOf("sheet.pdf"));
    ui::SetDialogService(&answers);
    ui::ApplicationPrinter().setCopyCount(2);
    sheet->SendMessage(ui::kWmCommand, quote_sheet_commands::kPrintQuoteSheet);
    ui::SetDialogService(nullptr);
    EXPECT_EQ(answers.printDialogs, 1);
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(ui::CountPdfPages(folder.PathOf("sheet.pdf")), 2);
}

// A look at the printed page, kept with the test's artifacts.
TEST_F(QuoteSheetPrint, PrintsToPdf) {
    Quote("IBM", 100);
    sheet->SetSymbols({"IBM", "MSFT"});
    for (int32_t column = 0; column < sheet->GetColumnCount(); ++column)
        sheet->GetColumnSlot(column)->SetWidth(90);
    const std::filesystem::path folder =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "artifacts";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "quote_sheet_printed.pdf").string();
    ui::PrintJob job;
    job.printer = ui::CreatePdfPrintTarget(path);
    ASSERT_TRUE(sheet->Print(job));
    job.printer.reset();
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
