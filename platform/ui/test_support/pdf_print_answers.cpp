/*
 * Plays the user in print tests: print dialogs, file dialogs and message boxes arrive through the
 * DialogService overrides, which record what was offered and then answer with the PDF path given
 * at construction. CountPdfPages then lets a test check the file that was printed.
 */
#include "platform/ui/test_support/pdf_print_answers.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>

#include "platform/ui/print/print_dialog.h"

namespace platform::ui {

int32_t PdfPrintAnswers::RunModal(QDialog& dialog) {
    auto* print = qobject_cast<QPrintDialog*>(&dialog);
    if (print == nullptr) return kIdCancel;
    ++printDialogs;
    print->show();
    // The toolkit's own names of the dialog's printer list and file name.
    auto* printers = print->findChild<QComboBox*>("printers");
    auto* file = print->findChild<QLineEdit*>("filename");
    // Without these two fields the dialog can't be answered, so it is rejected; it still counts in
    // printDialogs.
    if (printers == nullptr || file == nullptr) {
        print->reject();
        return print->result();
    }
    // What the dialog offered is read before the choices below overwrite it.
    offeredPrinters.clear();
    for (int i = 0; i < printers->count(); ++i) {
        if (!printers->itemText(i).isEmpty()) {
            offeredPrinters.push_back(printers->itemText(i).toStdString());
        }
    }
    chosenPrinter = printers->currentText().toStdString();
    proposedFile = file->text().toStdString();
    printers->setCurrentIndex(printers->findText(kPrintToPdfName));
    file->setText(QString::fromStdString(m_pdfPath));
    print->accept();
    print->hide();
    return print->result();
}

int32_t PdfPrintAnswers::MessageBox(QWidget* /*parent*/, const std::string& text,
                                    const std::string& /*caption*/, uint32_t style) {
    messages.push_back(text);
    return DialogService::MessageBox(nullptr, text, {}, style);
}

int32_t PdfPrintAnswers::RunFileDialog(QWidget* /*parent*/, FileDialogRequest& request) {
    // The request is kept before its path is replaced, so fileRequest holds what the program
    // proposed.
    fileRequest = request;
    request.path = m_pdfPath;
    return kIdOk;
}

int32_t CountPdfPages(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray pdf = file.readAll();
    if (!pdf.startsWith("%PDF-")) return -1;
    const QByteArray mark = "/Type /Page";
    int32_t pages = 0;
    for (qsizetype at = pdf.indexOf(mark); at >= 0; at = pdf.indexOf(mark, at + 1)) {
        const qsizetype next = at + mark.size();
        // The mark also begins "/Type /Pages", the page tree's entry, so a match followed by 's'
        // isn't counted.
        if (next >= pdf.size() || pdf[next] != 's') ++pages;
    }
    return pages;
}

}  // namespace platform::ui
