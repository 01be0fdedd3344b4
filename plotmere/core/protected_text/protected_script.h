#pragma once

#include <string>
#include <string_view>

// A script saved so that it opens only with a password, and the masking of a
// protected script's text where workspaces and layouts store it.

// A comment line to the script language; a script text is protected when it
// begins with it.
inline constexpr std::string_view kProtectedMarker = "' PROTECTED\n";

bool IsProtectedText(std::string_view text);

// Writes text (the caller puts the marker first) and its terminating NUL as
// one RC4 stream under the password's 40-bit key. False when the file can't
// be written; nothing is left behind then, and the text is never written in
// the clear.
bool EncryptScriptToFile(const std::string& path, std::string_view text, std::string_view password);

// The deciphered text up to its terminating NUL, or up to the end of the
// bytes when there is none. Tries the 40-bit key, and the 128-bit key of the
// same password when the first result does not begin with the marker, since
// the desktop platform wrote with either. False (and an empty text) when the
// file can't be read; a wrong password reads as text that fails the marker
// test.
bool DecryptScriptFromFile(const std::string& path, std::string_view password, std::string& text);

// Complements every character after the prefix when the text begins with it;
// applied twice it gives the text back.
void InvertAfterPrefix(std::string& text, std::string_view prefix);

// The script editor's names for the two file routines.
inline bool WriteProtectedScript(const std::string& path, std::string_view text,
                                 std::string_view password) {
    return EncryptScriptToFile(path, text, password);
}
inline bool ReadProtectedScript(const std::string& path, std::string_view password,
                                std::string& text) {
    return DecryptScriptFromFile(path, password, text);
}
