#pragma once

#include <QPainter>
#include <QPrinter>
#include <memory>
#include <string>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/print/print_target.h"

namespace platform::ui {

// Prints through a toolkit printer (a real one or a PDF file). Each page is
// drawn with the window system's pixel rules onto a picture of the printable
// area at the printer's resolution, which goes onto the sheet at EndPage.
class QtPrintTarget final : public PrintTarget {
public:
    // Prints on the given printer, owning it when `owned` holds it.
    explicit QtPrintTarget(QPrinter& printer, std::unique_ptr<QPrinter> owned = nullptr);
    ~QtPrintTarget() override;

    const PrinterCaps& Caps() const override { return m_caps; }
    int32_t StartDoc(const std::string& documentName) override;
    int32_t StartPage() override;
    DeviceContext& Dc() override { return *m_page; }
    int32_t EndPage() override;
    int32_t EndDoc() override;
    std::string StartDocFailure() const override { return m_startFailure; }

private:
    std::unique_ptr<QPrinter> m_owned;
    QPrinter* m_printer;
    PrinterCaps m_caps;
    QPainter m_painter;
    std::unique_ptr<ImageContext> m_page;
    int32_t m_pages = 0;
    bool m_inPage = false;
    std::string m_startFailure;
};

}  // namespace platform::ui
