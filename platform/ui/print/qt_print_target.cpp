/*
 * Runs a document as one QPainter session on the printer: StartDoc begins it, EndDoc ends it, and
 * between them each page is drawn on an ImageContext that EndPage paints onto the sheet. The
 * active painter and m_inPage keep the order: a call out of turn returns 0 and changes nothing.
 */
#include "platform/ui/print/qt_print_target.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>

#include "platform/ui/gdi/image_context_qt.h"
#include "platform/ui/print/print_dialog.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {
namespace {

// The offsets are the printable area's corner measured from the sheet's: a page at 50 on paper at
// 0 gives 50.
PrinterCaps CapsOf(QPrinter& printer) {
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    PrinterCaps caps;
    caps.logPixelsX = printer.logicalDpiX();
    caps.logPixelsY = printer.logicalDpiY();
    caps.physicalWidth = qRound(paper.width());
    caps.physicalHeight = qRound(paper.height());
    caps.physicalOffsetX = qRound(page.left() - paper.left());
    caps.physicalOffsetY = qRound(page.top() - paper.top());
    return caps;
}

// Why the toolkit's printer would not begin a document.
std::string WhyNotStarted(const QPrinter& printer) {
    // A PDF is looked at first, since it needs no printer name.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString file = printer.outputFileName();
        if (file.isEmpty()) return "Printing could not start: no file was chosen for the PDF.";
        return "Printing could not start: the file \"" +
               TextFromQt(QDir::toNativeSeparators(file)) + "\" can't be written.";
    }
    const QString name = printer.printerName();
    if (name.isEmpty() || !printer.isValid()) {
        return std::string("Printing could not start: there is no printer. Choose \"") +
               kPrintToPdfName + "\" to print to a PDF file.";
    }
    return "Printing could not start on the printer \"" + TextFromQt(name) + "\".";
}

}  // namespace

// The capabilities are measured once, here, so the resolution must be set on the printer before
// the target is built, as JobOn does. The 1 x 1 picture gives Dc() something to return before the
// first StartPage.
QtPrintTarget::QtPrintTarget(QPrinter& printer, std::unique_ptr<QPrinter> owned)
    : m_owned(std::move(owned)),
      m_printer(&printer),
      m_caps(CapsOf(*m_printer)),
      m_page(std::make_unique<ImageContext>(1, 1)) {}

QtPrintTarget::~QtPrintTarget() {
    // Ends a document left open while the printer still exists; m_owned, declared first, is
    // destroyed last.
    if (m_painter.isActive()) m_painter.end();
}

int32_t QtPrintTarget::StartDoc(const std::string& documentName) {
    if (m_painter.isActive()) return 0;
    m_printer->setDocName(QString::fromLatin1(documentName.c_str()));
    m_pages = 0;
    m_startFailure.clear();
    // A file that can't be written fails here as a missing printer does.
    if (m_painter.begin(m_printer)) return 1;
    m_startFailure = WhyNotStarted(*m_printer);
    return 0;
}

int32_t QtPrintTarget::StartPage() {
    if (!m_painter.isActive() || m_inPage) return 0;
    // Beginning the painter already opened the first sheet, so only later pages ask for a new one.
    if (m_pages > 0 && !m_printer->newPage()) return 0;
    const QRectF page = m_printer->pageRect(QPrinter::DevicePixel);
    // Replaces the last page's picture, so a reference kept from an earlier Dc() is no longer
    // valid.
    m_page = std::make_unique<ImageContext>(static_cast<int32_t>(page.width()),
                                            static_cast<int32_t>(page.height()));
    m_inPage = true;
    return 1;
}

int32_t QtPrintTarget::EndPage() {
    if (!m_inPage) return 0;
    m_painter.drawImage(0, 0, ImageOf(*m_page));
    m_inPage = false;
    ++m_pages;
    return 1;
}

int32_t QtPrintTarget::EndDoc() {
    if (!m_painter.isActive() || m_inPage) return 0;
    return m_painter.end() ? 1 : 0;
}

std::unique_ptr<PrintTarget> CreatePdfPrintTarget(const std::string& path, int32_t dotsPerInch) {
    auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
    printer->setResolution(dotsPerInch);
    printer->setPageSize(QPageSize(QPageSize::A4));
    // The printer object stays in place when its ownership moves, so this reference remains good
    // for the target's life.
    QPrinter& target = *printer;
    return std::make_unique<QtPrintTarget>(target, std::move(printer));
}

}  // namespace platform::ui
