/*
 * Exercises the PDF and recording print targets and the service that opens printers. Both targets
 * go through one loop: StartDoc, then StartPage, drawing on Dc() and EndPage for each page, then
 * EndDoc. StartPage or EndDoc without an open document is expected to return 0. Where the service
 * can open nothing, the tests expect a null printer.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/print/print_dialog.h"
#include "platform/ui/print/print_target.h"
#include "platform/ui/print/recording_print_target.h"

namespace platform::ui {
namespace {

TEST(PrintTargets, PdfPagesAndDeviceCaps) {
    EnsureGuiApplication();
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/out.pdf").toStdString();
    auto printer = CreatePdfPrintTarget(path, 100);
    EXPECT_EQ(printer->GetDeviceCaps(kLogPixelsX), 100);
    EXPECT_EQ(printer->GetDeviceCaps(kLogPixelsY), 100);
    // 595 points at 100 dots per inch are 595 * 100 / 72 = 826.4, cut to 826; 842 points give
    // 1169.4, cut to 1169.
    EXPECT_EQ(printer->GetDeviceCaps(kPhysicalWidth), 826);  // A4: 595 x 842 points
    EXPECT_EQ(printer->GetDeviceCaps(kPhysicalHeight), 1169);
    EXPECT_GE(printer->GetDeviceCaps(kPhysicalOffsetX), 0);
    EXPECT_EQ(printer->StartPage(), 0);  // no document yet
    ASSERT_GT(printer->StartDoc("Doc"), 0);
    for (int page = 0; page < 3; ++page) {
        ASSERT_GT(printer->StartPage(), 0);
        printer->Dc().TextOut(10, 10, "page");
        ASSERT_GT(printer->EndPage(), 0);
    }
    ASSERT_GT(printer->EndDoc(), 0);
    // The target is still alive here, so EndDoc itself must have written the file out.
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The line end in the pattern keeps the page tree's "/Type /Pages" out of the count.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"), 3);
}

TEST(PrintTargets, RecordingPrinterLogsThePageLoop) {
    RecordingPrintTarget printer({96, 96, 816, 1056, 12, 12});
    // Refused without a document, and the refused call must leave no entry in the log compared
    // below.
    EXPECT_EQ(printer.EndDoc(), 0);
    printer.StartDoc("Doc");
    printer.StartPage();
    printer.Dc().SetMapMode(kMmAnisotropic);
    printer.Dc().MoveTo(1, 2);
    printer.EndPage();
    printer.EndDoc();
    EXPECT_EQ(printer.Log(),
              (std::vector<std::string>{"StartDoc(Doc)", "StartPage()", "SetMapMode(8)",
                                        "MoveTo(1,2)", "EndPage()", "EndDoc()"}));
}

TEST(PrintTargets, HeadlessPrintDialogCancels) {
    EnsureGuiApplication();
    EXPECT_EQ(GetPrintDialogService().DoPrintDialog(kPdNoSelection).printer, nullptr);
}

TEST(PrintTargets, APrinterTheSystemDoesNotKnowOpensNothing) {
    EnsureGuiApplication();
    const std::vector<std::string> names = GetPrintDialogService().PrinterNames();
    // With a printer of this name installed, the null result below would prove nothing.
    ASSERT_EQ(std::count(names.begin(), names.end(), "No Such Printer"), 0);
    const PrintJob job = GetPrintDialogService().OpenPrinter("No Such Printer", 2, true);
    EXPECT_EQ(job.printer, nullptr);
}

}  // namespace
}  // namespace platform::ui
