#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/dialog_service.h"

namespace platform::ui {

// Answers the toolkit's print dialog as a user printing to a PDF file does:
// the dialog is shown (so it fills in its entries), what it offered is kept,
// the PDF entry is chosen, the file's name typed in and the dialog accepted.
// A file dialog is answered with the same file. Other modal dialogs are
// cancelled; message boxes are kept and answered with their first button.
class PdfPrintAnswers final : public DialogService {
public:
    explicit PdfPrintAnswers(std::string pdfPath) : m_pdfPath(std::move(pdfPath)) {}

    int32_t RunModal(QDialog& dialog) override;
    int32_t MessageBox(QWidget* parent, const std::string& text, const std::string& caption,
                       uint32_t style) override;
    int32_t RunFileDialog(QWidget* parent, FileDialogRequest& request) override;

    // What the last print dialog showed before it was answered.
    std::vector<std::string> offeredPrinters;
    std::string chosenPrinter;
    std::string proposedFile;
    int32_t printDialogs = 0;
    // What the last file dialog was asked to propose.
    FileDialogRequest fileRequest;
    std::vector<std::string> messages;

private:
    std::string m_pdfPath;
};

// The pages of a PDF file (its page objects, not its page trees); -1 when
// the file can't be read or does not start as a PDF file does.
int32_t CountPdfPages(const std::string& path);

}  // namespace platform::ui
