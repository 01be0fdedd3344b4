// Printing on a machine that may have no printer: every print dialog offers a
// PDF file, and a print that can't start says why.
#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/folders.h"
#include "platform/base/tests/temp_folder.h"
#include "platform/ui/print/print_dialog.h"
#include "platform/ui/print/recording_print_target.h"
#include "platform/ui/print/start_print_document.h"
#include "platform/ui/test_support/pdf_print_answers.h"

namespace platform::ui {
namespace {

constexpr uint32_t kWindowFlags =
    kPdNoSelection | kPdNoPageNums | kPdUseDevModeCopiesAndCollate | kPdHidePrintToFile;

// Each case runs in a process of its own (a ProcessWide suite): the application's printer keeps
// the file it last printed to for the rest of the process, and these cases start from none.
class PrintDialogProcessWide : public ::testing::Test {
protected:
    void SetUp() override { SetDialogService(&answers); }
    void TearDown() override { SetDialogService(nullptr); }

    std::string File(const std::string& name) const { return folder.PathOf(name); }
    static bool Offers(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // One page per copy with a line of text on each.
    static void PrintPages(PrintTarget& printer, int32_t pages) {
        ASSERT_TRUE(StartPrintDocument(printer, "Doc"));
        for (int32_t page = 0; page < pages; ++page) {
            ASSERT_GT(printer.StartPage(), 0);
            printer.Dc().TextOut(10, 10, "page");
            ASSERT_GT(printer.EndPage(), 0);
        }
        ASSERT_GT(printer.EndDoc(), 0);
    }

    TempFolder folder{"print_dialog"};
    platform::ScopedUserDataFolder userData{folder.Path().string()};
    PdfPrintAnswers answers{File("chart.pdf")};
};

// The flags ask to hide printing to a file; a PDF file is offered all the
// same, chosen when there is no printer, proposed in the user's folder, and
// remembered for the next print.
TEST_F(PrintDialogProcessWide, AlwaysOffersAPdfFileInTheUserFolder) {
    PrintJob job = GetPrintDialogService().DoPrintDialog(kWindowFlags);
    EXPECT_EQ(answers.printDialogs, 1);
    EXPECT_TRUE(Offers(answers.offeredPrinters, kPrintToPdfName));
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_EQ(answers.chosenPrinter, kPrintToPdfName);
        EXPECT_EQ(answers.proposedFile, File(kDefaultPdfFileName));
    }
    ASSERT_NE(job.printer, nullptr);
    // A file's pages are pictures at a resolution a page's memory allows.
    EXPECT_EQ(job.printer->GetDeviceCaps(kLogPixelsX), 150);
    PrintPages(*job.printer, 2);
    EXPECT_EQ(CountPdfPages(File("chart.pdf")), 2);

    GetPrintDialogService().DoPrintDialog(kWindowFlags);
    EXPECT_EQ(answers.chosenPrinter, kPrintToPdfName);
    EXPECT_EQ(answers.proposedFile, File("chart.pdf"));
}

// The program's own print dialogs list the PDF entry after the printers; it
// asks for the file, proposed in the user's folder, and prints there.
TEST_F(PrintDialogProcessWide, ThePdfEntryOfAnOwnDialogAsksForTheFile) {
    PrintDialogService& service = GetPrintDialogService();
    ASSERT_FALSE(service.PrinterNames().empty());
    EXPECT_EQ(service.PrinterNames().back(), kPrintToPdfName);

    PrintJob job = service.OpenPrinter(kPrintToPdfName, 2, true);
    EXPECT_TRUE(answers.fileRequest.save);
    EXPECT_EQ(answers.fileRequest.initialFolder, folder.Path().string());
    EXPECT_EQ(answers.fileRequest.path, kDefaultPdfFileName);
    EXPECT_EQ(answers.fileRequest.defaultExtension, "pdf");
    ASSERT_NE(job.printer, nullptr);
    EXPECT_EQ(job.copies, 2);
    EXPECT_TRUE(job.collate);
    EXPECT_EQ(service.CurrentPrinterName(), kPrintToPdfName);
    PrintPages(*job.printer, 1);
    EXPECT_EQ(CountPdfPages(File("chart.pdf")), 1);

    // The file not given: nothing to print on.
    SetDialogService(nullptr);
    EXPECT_EQ(service.OpenPrinter(kPrintToPdfName, 1, false).printer, nullptr);
}

// A document that can't start is never printed quietly: the user reads why.
TEST_F(PrintDialogProcessWide, APrintThatCannotStartSaysWhy) {
    const std::string unwritable = File("no such folder/chart.pdf");
    auto pdf = CreatePdfPrintTarget(unwritable);
    EXPECT_FALSE(StartPrintDocument(*pdf, "Doc"));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_NE(answers.messages[0].find("\"" + unwritable + "\" can't be written"),
              std::string::npos)
        << answers.messages[0];
    EXPECT_FALSE(std::filesystem::exists(unwritable));

    // A printer that can't tell why still gets a message.
    RecordingPrintTarget busy({96, 96, 816, 1056, 12, 12});
    ASSERT_GT(busy.StartDoc("First"), 0);
    EXPECT_FALSE(StartPrintDocument(busy, "Second"));
    ASSERT_EQ(answers.messages.size(), 2u);
    EXPECT_FALSE(answers.messages[1].empty());
}

}  // namespace
}  // namespace platform::ui
