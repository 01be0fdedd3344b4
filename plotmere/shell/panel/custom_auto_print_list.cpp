/*
 * Moves the symbol list between memory and its text file; the modified flag, cleared by a load or
 * a successful save, decides whether Save writes.
 */
#include "plotmere/shell/panel/custom_auto_print_list.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "plotmere/core/files/whole_file.h"
#include "plotmere/dialogs/printing/symbol_lines.h"

bool CCustomAutoPrintList::Load(const std::string& path) {
    m_symbols.clear();
    m_modified = false;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, kMaxFileBytes)) return false;
    m_symbols =
        SymbolLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return true;
}

bool CCustomAutoPrintList::Save(const std::string& path) {
    if (!m_modified) return true;
    const std::string text = SymbolListText(m_symbols);
    if (!ReplaceWholeFile(path,
                          std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()))) {
        return false;
    }
    // Reached only once the file is replaced, so after a failure another Save call tries again.
    m_modified = false;
    return true;
}
