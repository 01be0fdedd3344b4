#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

// The application's printer as the program stores it: how its pages are set
// up (`mode`) and which printer it is (`names`), two blocks the program keeps
// without looking inside.
struct PrinterSettingsBlocks {
    std::vector<uint8_t> mode;
    std::vector<uint8_t> names;
};

// Nothing until a printer is chosen (a print dialog accepted, or one of the
// selections below).
std::optional<PrinterSettingsBlocks> GetPrinterSettings();
// Chooses the printer and page set-up the blocks describe; false, and nothing
// changes, for blocks of another size or form than GetPrinterSettings makes.
bool SelectPrinterSettings(const PrinterSettingsBlocks& blocks);
// Chooses the system's default printer with its pages in landscape.
void SelectDefaultPrinterLandscape();

bool IsPrinterLandscape();
std::string GetPrinterName();

}  // namespace platform::ui
