/*
 * Carries the chosen printer from one run to the next through two binary profile values. Saving
 * and restoring must agree on the key names and on the size kept beside each block, because the
 * size is what the block is checked against when read.
 */
#include "plotmere/shell/app/printer_profile.h"

#include <optional>
#include <vector>

#include "platform/ui/print/printer_settings.h"
#include "plotmere/shell/app/profile_binary.h"

namespace {

constexpr const char* kSection = "PRINTER";

// The size is there twice, under its own key and as the prefix of the block's text, and both must
// agree. A size of zero or less counts as missing.
std::optional<std::vector<uint8_t>> ReadBlock(const platform::ProfileStore& profile,
                                              const char* sizeKey, const char* key) {
    const std::optional<int64_t> size = profile.GetInt(kSection, sizeKey);
    if (!size || *size <= 0) return std::nullopt;
    return ReadProfileBinary(profile, kSection, key, static_cast<size_t>(*size));
}

}  // namespace

void SavePrinterSettings(platform::ProfileStore& profile) {
    const std::optional<platform::ui::PrinterSettingsBlocks> blocks =
        platform::ui::GetPrinterSettings();
    if (!blocks) return;
    profile.SetInt(kSection, "DEVMODESIZE", static_cast<int64_t>(blocks->mode.size()));
    WriteProfileBinary(profile, kSection, "DEVMODE", blocks->mode);
    profile.SetInt(kSection, "DEVNAMESSIZE", static_cast<int64_t>(blocks->names.size()));
    WriteProfileBinary(profile, kSection, "DEVNAMES", blocks->names);
}

bool RestorePrinterSettings(const platform::ProfileStore& profile) {
    std::optional<std::vector<uint8_t>> mode = ReadBlock(profile, "DEVMODESIZE", "DEVMODE");
    std::optional<std::vector<uint8_t>> names = ReadBlock(profile, "DEVNAMESSIZE", "DEVNAMES");
    // Both blocks are needed; one alone is not tried.
    if (mode && names &&
        platform::ui::SelectPrinterSettings({std::move(*mode), std::move(*names)})) {
        return true;
    }
    platform::ui::SelectDefaultPrinterLandscape();
    return false;
}
