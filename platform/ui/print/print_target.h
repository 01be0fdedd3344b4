#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/gdi/device_context.h"

namespace platform::ui {

// GetDeviceCaps indexes that printing reads.
inline constexpr int32_t kLogPixelsX = 88;
inline constexpr int32_t kLogPixelsY = 90;
inline constexpr int32_t kPhysicalWidth = 110;
inline constexpr int32_t kPhysicalHeight = 111;
inline constexpr int32_t kPhysicalOffsetX = 112;
inline constexpr int32_t kPhysicalOffsetY = 113;

// What a printer reports: pixels per inch, the whole sheet and the offset of
// the printable area on it, all in device pixels. Device coordinates start at
// the printable area's corner.
struct PrinterCaps {
    int32_t logPixelsX = 0;
    int32_t logPixelsY = 0;
    int32_t physicalWidth = 0;
    int32_t physicalHeight = 0;
    int32_t physicalOffsetX = 0;
    int32_t physicalOffsetY = 0;

    int32_t Get(int32_t index) const;
};

// A printer device context: a document of pages, each drawn through Dc()
// between StartPage and EndPage. Results follow the window system: positive
// for success, 0 or less for failure.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;

    virtual const PrinterCaps& Caps() const = 0;
    int32_t GetDeviceCaps(int32_t index) const { return Caps().Get(index); }

    virtual int32_t StartDoc(const std::string& documentName) = 0;
    virtual int32_t StartPage() = 0;
    // The page being drawn; its drawing state starts afresh on every page.
    virtual DeviceContext& Dc() = 0;
    virtual int32_t EndPage() = 0;
    virtual int32_t EndDoc() = 0;

    // Why the last StartDoc failed, in words the user can act on; empty when
    // it did not fail or the printer can't tell.
    virtual std::string StartDocFailure() const { return {}; }
};

// Prints to a PDF file at the given resolution on A4 paper.
std::unique_ptr<PrintTarget> CreatePdfPrintTarget(const std::string& path,
                                                  int32_t dotsPerInch = 150);

}  // namespace platform::ui
