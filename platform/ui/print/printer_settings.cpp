/*
 * Turns the application's printer into two byte blocks and back. ModeOf and NamesOf write the
 * blocks; SelectPrinterSettings checks both before it touches the printer, then applies them and
 * marks the printer as chosen, which is what lets GetPrinterSettings answer. All calls work on the
 * one QPrinter behind ApplicationPrinter, and each makes sure of the GUI application first,
 * because the toolkit needs one before a QPrinter is built.
 */
#include "platform/ui/print/printer_settings.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>
#include <array>

#include "platform/base/little_endian.h"
#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/print/application_printer.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {
namespace {

// The mode block: a mark, its version, then the page set-up as
// little-endian integers.
constexpr std::array<uint8_t, 4> kModeMark = {'P', 'M', 'D', 'M'};
// ValidMode accepts this number alone, so raising it when ModeField changes makes older blocks
// refused instead of misread.
constexpr int32_t kModeVersion = 1;
enum ModeField { kVersion, kOrientation, kPageSize, kColorMode, kDuplex, kCopies, kFieldCount };
// Four mark bytes and six 4-byte fields make 28 bytes; kPageSize, field 2, starts at 4 + 4 * 2 =
// 12.
constexpr size_t kModeSize = kModeMark.size() + 4 * kFieldCount;

// The values below must stand in ModeField order. JobOn sets the copy count to 1, so after an
// accepted print dialog 1 is stored, not the number the user asked for.
std::vector<uint8_t> ModeOf(QPrinter& printer) {
    std::vector<uint8_t> block(kModeSize);
    std::copy(kModeMark.begin(), kModeMark.end(), block.begin());
    const int32_t fields[kFieldCount] = {
        kModeVersion,
        printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0,
        static_cast<int32_t>(printer.pageLayout().pageSize().id()),
        printer.colorMode() == QPrinter::Color ? 1 : 0,
        static_cast<int32_t>(printer.duplex()),
        printer.copyCount()};
    for (int32_t i = 0; i < kFieldCount; ++i) {
        WriteLittleInt32(block.data() + kModeMark.size() + 4 * i, fields[i]);
    }
    return block;
}

// "printer name\0output file\0".
std::vector<uint8_t> NamesOf(QPrinter& printer) {
    std::string text = TextFromQt(printer.printerName());
    text.push_back('\0');
    text += TextFromQt(printer.outputFileName());
    text.push_back('\0');
    return {text.begin(), text.end()};
}

struct Names {
    std::string printer;
    std::string outputFile;
};

// Takes exactly two zero-terminated texts: "A\0b.pdf\0" loses its last zero and splits at index 1
// into "A" and "b.pdf". Either may be empty, but a missing or a third terminator gives nullopt.
std::optional<Names> ParseNames(const std::vector<uint8_t>& block) {
    if (block.empty() || block.back() != '\0') return std::nullopt;
    const std::string text(block.begin(), block.end() - 1);
    const size_t split = text.find('\0');
    if (split == std::string::npos || text.find('\0', split + 1) != std::string::npos) {
        return std::nullopt;
    }
    return Names{text.substr(0, split), text.substr(split + 1)};
}

bool ValidMode(const std::vector<uint8_t>& block) {
    // The size is compared first, so that reading the mark and the version can't run past a short
    // block.
    return block.size() == kModeSize &&
           std::equal(kModeMark.begin(), kModeMark.end(), block.begin()) &&
           ReadLittleInt32(block.data() + kModeMark.size()) == kModeVersion;
}

}  // namespace

std::optional<PrinterSettingsBlocks> GetPrinterSettings() {
    EnsureGuiApplication();
    if (!IsApplicationPrinterChosen()) return std::nullopt;
    QPrinter& printer = ApplicationPrinter();
    return PrinterSettingsBlocks{ModeOf(printer), NamesOf(printer)};
}

bool SelectPrinterSettings(const PrinterSettingsBlocks& blocks) {
    EnsureGuiApplication();
    const std::optional<Names> names = ParseNames(blocks.names);
    if (!names || !ValidMode(blocks.mode)) return false;
    const auto field = [&](ModeField f) {
        return ReadLittleInt32(blocks.mode.data() + kModeMark.size() + 4 * f);
    };
    QPrinter& printer = ApplicationPrinter();
    printer.setPrinterName(TextToQt(names->printer));
    if (!names->outputFile.empty()) printer.setOutputFileName(TextToQt(names->outputFile));
    const auto pageSize = static_cast<QPageSize::PageSizeId>(field(kPageSize));
    // A number outside the toolkit's page sizes keeps the printer's current size; the other fields
    // are still applied.
    if (pageSize >= QPageSize::Letter && pageSize <= QPageSize::LastPageSize) {
        printer.setPageSize(QPageSize(pageSize));
    }
    printer.setPageOrientation(field(kOrientation) != 0 ? QPageLayout::Landscape
                                                        : QPageLayout::Portrait);
    printer.setColorMode(field(kColorMode) != 0 ? QPrinter::Color : QPrinter::GrayScale);
    const int32_t duplex = field(kDuplex);
    // Stored as the toolkit's own enum number; one out of range leaves the duplex mode alone.
    if (duplex >= QPrinter::DuplexNone && duplex <= QPrinter::DuplexShortSide) {
        printer.setDuplex(static_cast<QPrinter::DuplexMode>(duplex));
    }
    printer.setCopyCount(std::max(1, field(kCopies)));
    MarkApplicationPrinterChosen();
    return true;
}

// The name is empty when the system has no default printer; the printer is marked as chosen all
// the same.
void SelectDefaultPrinterLandscape() {
    EnsureGuiApplication();
    QPrinter& printer = ApplicationPrinter();
    printer.setPrinterName(QPrinterInfo::defaultPrinterName());
    printer.setPageOrientation(QPageLayout::Landscape);
    MarkApplicationPrinterChosen();
}

// Like GetPrinterName, this reads the printer even when none was chosen yet, and doesn't mark it.
bool IsPrinterLandscape() {
    EnsureGuiApplication();
    return ApplicationPrinter().pageLayout().orientation() == QPageLayout::Landscape;
}

std::string GetPrinterName() {
    EnsureGuiApplication();
    return TextFromQt(ApplicationPrinter().printerName());
}

}  // namespace platform::ui
