/*
 * Stores password-protected scripts as enciphered files, reads them back, and masks script text in
 * memory. The marker at the start of the text is the only sign that deciphering worked.
 */
#include "plotmere/core/protected_text/protected_script.h"

#include <cstdint>
#include <vector>

#include "plotmere/core/files/whole_file.h"
#include "plotmere/core/protected_text/script_cipher.h"

bool IsProtectedText(std::string_view text) {
    return text.starts_with(kProtectedMarker);
}

bool EncryptScriptToFile(const std::string& path, std::string_view text,
                         std::string_view password) {
    return WriteWholeFile(path, EncipherScript(text, password, ScriptKeyLength::k40Bits));
}

bool DecryptScriptFromFile(const std::string& path, std::string_view password, std::string& text) {
    text.clear();
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    text = DecipherScript(bytes, password, ScriptKeyLength::k40Bits);
    if (IsProtectedText(text)) return true;
    std::string wide = DecipherScript(bytes, password, ScriptKeyLength::k128Bits);
    // If this fails too, the 40-bit result stays in `text` and the call still returns true, so the
    // caller must test for the marker.
    if (IsProtectedText(wide)) text = std::move(wide);
    return true;
}

void InvertAfterPrefix(std::string& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return;
    // The prefix stays readable, so a second call recognises the text and restores it.
    for (size_t i = prefix.size(); i < text.size(); ++i) text[i] = static_cast<char>(~text[i]);
}
