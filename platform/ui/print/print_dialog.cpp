#include "platform/ui/print/print_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <optional>

#include "platform/base/folders.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/print/application_printer.h"
#include "platform/ui/print/qt_print_target.h"

namespace platform::ui {
namespace {

PrintDialogService* g_service = nullptr;
bool g_chosen = false;

// Pages are drawn as pictures at the printer's resolution. A file's
// resolution is ours to choose: the toolkit's high-resolution one (1200 dpi)
// would make a picture of over half a gigabyte of every A4 page.
constexpr int kPdfDotsPerInch = 150;

QPrintDialog::PrintDialogOptions OptionsOf(uint32_t flags) {
    QPrintDialog::PrintDialogOptions options = QPrintDialog::PrintShowPageSize;
    if (!(flags & kPdNoSelection)) options |= QPrintDialog::PrintSelection;
    if (!(flags & kPdNoPageNums)) options |= QPrintDialog::PrintPageRange;
    // The hidden choice was a file in the printer's own language. A PDF file
    // is how a machine without a printer prints at all, so it always stays.
    options |= QPrintDialog::PrintToFile;
    return options;
}

QString DefaultPdfPath() {
    return QDir(QString::fromStdString(platform::UserDataFolder())).filePath(kDefaultPdfFileName);
}

// Without a printer on the system the toolkit's printer prints to a file of
// its own accord, proposed in the working folder; ours goes to the user's.
void ProposePdfFile(QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        printer.setOutputFileName(DefaultPdfPath());
    }
}

std::optional<QString> ChoosePdfFile(const QPrinter& printer) {
    const QString last = printer.outputFileName();
    const QFileInfo proposed(last.isEmpty() ? DefaultPdfPath() : last);
    FileDialogRequest request;
    request.save = true;
    request.path = proposed.fileName().toStdString();
    request.initialFolder = proposed.absolutePath().toStdString();
    request.filter = "PDF Files (*.pdf)|*.pdf||";
    request.defaultExtension = "pdf";
    if (GetDialogService().PromptFileName(nullptr, request) != kIdOk) return std::nullopt;
    return QString::fromStdString(request.path);
}

// The application's printer, chosen, for a job the caller prints copy by
// copy: the printer itself must not multiply them again.
PrintJob JobOn(QPrinter& printer, int32_t copies, bool collate) {
    if (printer.outputFormat() == QPrinter::PdfFormat) printer.setResolution(kPdfDotsPerInch);
    printer.setCopyCount(1);
    printer.setCollateCopies(collate);
    MarkApplicationPrinterChosen();
    PrintJob job;
    job.copies = std::max(1, copies);
    job.collate = collate;
    job.printer = std::make_unique<QtPrintTarget>(printer);
    return job;
}

}  // namespace

PrintJob PrintDialogService::DoPrintDialog(uint32_t flags) {
    QPrinter& printer = ApplicationPrinter();
    ProposePdfFile(printer);
    QPrintDialog dialog(&printer);
    dialog.setOptions(OptionsOf(flags));
    if (GetDialogService().RunModal(dialog) != QDialog::Accepted) return {};
    return JobOn(printer, printer.copyCount(), printer.collateCopies());
}

std::vector<std::string> PrintDialogService::PrinterNames() {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) {
        names.push_back(name.toStdString());
    }
    names.push_back(kPrintToPdfName);
    return names;
}

std::string PrintDialogService::CurrentPrinterName() {
    const QPrinter& printer = ApplicationPrinter();
    if (printer.outputFormat() == QPrinter::PdfFormat) return kPrintToPdfName;
    const QString name = printer.printerName();
    return (name.isEmpty() ? QPrinterInfo::defaultPrinterName() : name).toStdString();
}

PrintJob PrintDialogService::OpenPrinter(const std::string& name, int32_t copies, bool collate) {
    QPrinter& printer = ApplicationPrinter();
    if (name == kPrintToPdfName) {
        const std::optional<QString> file = ChoosePdfFile(printer);
        if (!file) return {};
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*file);
        return JobOn(printer, copies, collate);
    }
    if (!QPrinterInfo::availablePrinterNames().contains(QString::fromStdString(name))) return {};
    // Leaving a file for a printer: an empty file name is the toolkit's way back.
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(QString::fromStdString(name));
    if (!printer.isValid()) return {};
    return JobOn(printer, copies, collate);
}

// The settings the user chose last, kept for the next print as the
// application object keeps its printer settings.
QPrinter& ApplicationPrinter() {
    static QPrinter* const printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

void MarkApplicationPrinterChosen() {
    g_chosen = true;
}

bool IsApplicationPrinterChosen() {
    return g_chosen;
}

PrintDialogService& GetPrintDialogService() {
    static PrintDialogService fallback;
    return g_service ? *g_service : fallback;
}

void SetPrintDialogService(PrintDialogService* service) {
    g_service = service;
}

}  // namespace platform::ui
