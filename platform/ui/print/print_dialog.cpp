#include "platform/ui/print/print_dialog.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "platform/ui/dialog_service.h"
#include "platform/ui/print/application_printer.h"
#include "platform/ui/print/qt_print_target.h"

namespace platform::ui {
namespace {

PrintDialogService* g_service = nullptr;
bool g_chosen = false;

QPrintDialog::PrintDialogOptions OptionsOf(uint32_t flags) {
    QPrintDialog::PrintDialogOptions options;
    if (!(flags & kPdNoSelection)) options |= QPrintDialog::PrintSelection;
    if (!(flags & kPdNoPageNums)) options |= QPrintDialog::PrintPageRange;
    if (!(flags & kPdHidePrintToFile)) options |= QPrintDialog::PrintToFile;
    options |= QPrintDialog::PrintShowPageSize;
    return options;
}

}  // namespace

PrintJob PrintDialogService::DoPrintDialog(uint32_t flags) {
    if (IsHeadless()) return {};
    QPrintDialog dialog(&ApplicationPrinter());
    dialog.setOptions(OptionsOf(flags));
    if (dialog.exec() != QDialog::Accepted) return {};
    MarkApplicationPrinterChosen();
    PrintJob job;
    // The caller prints each copy as a page of its own, so the printer must
    // not multiply them again.
    job.copies = std::max(1, ApplicationPrinter().copyCount());
    job.collate = ApplicationPrinter().collateCopies();
    ApplicationPrinter().setCopyCount(1);
    job.printer = std::make_unique<QtPrintTarget>(ApplicationPrinter());
    return job;
}

std::vector<std::string> PrintDialogService::PrinterNames() {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) {
        names.push_back(name.toStdString());
    }
    return names;
}

std::string PrintDialogService::CurrentPrinterName() {
    const QString name = ApplicationPrinter().printerName();
    return (name.isEmpty() ? QPrinterInfo::defaultPrinterName() : name).toStdString();
}

PrintJob PrintDialogService::OpenPrinter(const std::string& name, int32_t copies, bool collate) {
    if (!QPrinterInfo::availablePrinterNames().contains(QString::fromStdString(name))) return {};
    QPrinter& printer = ApplicationPrinter();
    printer.setPrinterName(QString::fromStdString(name));
    if (!printer.isValid()) return {};
    printer.setCollateCopies(collate);
    // The caller prints each copy itself, as after the toolkit's dialog.
    printer.setCopyCount(1);
    MarkApplicationPrinterChosen();
    PrintJob job;
    job.copies = std::max(1, copies);
    job.collate = collate;
    job.printer = std::make_unique<QtPrintTarget>(printer);
    return job;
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
