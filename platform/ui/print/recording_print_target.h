#pragma once

#include "platform/ui/gdi/recording_context.h"
#include "platform/ui/print/print_target.h"

namespace platform::ui {

// A printer that logs: StartDoc, StartPage, EndPage and EndDoc go into the
// same log as the drawing, so tests see the page loop and what each page got.
class RecordingPrintTarget final : public PrintTarget {
public:
    explicit RecordingPrintTarget(const PrinterCaps& caps) : m_caps(caps) {}

    const PrinterCaps& Caps() const override { return m_caps; }
    int32_t StartDoc(const std::string& documentName) override;
    int32_t StartPage() override;
    DeviceContext& Dc() override { return *m_dc; }
    int32_t EndPage() override;
    int32_t EndDoc() override;

    const std::vector<std::string>& Log() const { return m_log; }

private:
    PrinterCaps m_caps;
    std::unique_ptr<RecordingContext> m_dc = std::make_unique<RecordingContext>();
    std::vector<std::string> m_log;
    bool m_inDoc = false;
    bool m_inPage = false;

    void Flush();
};

}  // namespace platform::ui
