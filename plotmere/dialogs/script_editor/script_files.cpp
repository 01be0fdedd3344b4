/*
 * Reads script files with CR LF turned into LF, and writes text back byte for byte.
 */
#include "plotmere/dialogs/script_editor/script_files.h"

#include <cstdint>
#include <span>
#include <vector>

#include "enable/syntax/limits.h"
#include "plotmere/core/files/whole_file.h"

namespace dialogs {

bool ReadScriptLines(const std::string& path, std::string& text) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, enable::kMaxSourceBytes)) return false;
    // Cleared only after the read succeeds, so a failure leaves the caller's text alone.
    text.clear();
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<char>(bytes[i]);
        // Only a CR right before LF goes: "a\r\nb\rc" becomes "a\nb\rc".
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text.push_back(c);
    }
    return true;
}

bool WriteScriptText(const std::string& path, const std::string& text) {
    return ReplaceWholeFile(path,
                            std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace dialogs
