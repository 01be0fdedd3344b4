/*
 * Capitalizes and compares cp1252 text byte by byte through ToUpper's table; a capital is also one
 * byte, so lengths never change and texts of unequal size differ at once.
 */
#include "enable/text/cp1252.h"

namespace enable {

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(ToUpper(static_cast<unsigned char>(c)));
    return upper;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToUpper(static_cast<unsigned char>(a[i])) != ToUpper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace enable
