#pragma once

#include <string>
#include <vector>

// The user's own symbol list for automatic printing, kept in "AutoCustom.cfg"
// in the user data folder: one symbol a line, anything after a line's first
// space ignored ("IBM 100" gives IBM).
class CCustomAutoPrintList {
public:
    static constexpr const char* kFileName = "AutoCustom.cfg";
    // A bigger file is not a symbol list; it is taken as missing.
    static constexpr size_t kMaxFileBytes = 16u << 20;

    // The list becomes the file's lines, empty ones included; a file that
    // can't be read leaves it empty. Not modified afterwards; false when the
    // file couldn't be read.
    bool Load(const std::string& path);
    // Only when modified: the symbols, each followed by a line feed, through a
    // temporary file renamed over the old one, so a failure leaves the old
    // file as it was (and the list modified). False on a failure.
    bool Save(const std::string& path);

    std::vector<std::string>& Symbols() { return m_symbols; }
    const std::vector<std::string>& Symbols() const { return m_symbols; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified = true) { m_modified = modified; }

private:
    std::vector<std::string> m_symbols;
    bool m_modified = false;
};
