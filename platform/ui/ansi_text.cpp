/*
 * Upper-cases single-byte text in place, byte by byte and without consulting a locale.
 */
#include "platform/ui/ansi_text.h"

#include <cstdint>

namespace platform::ui {

char UpperCaseAnsi(char c) {
    const auto u = static_cast<uint8_t>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) {
        // Capitals sit 0x20 lower: 0xE9 becomes 0xC9.
        return static_cast<char>(u - 0x20);
    }
    return c;
}

std::string UpperCaseAnsi(std::string text) {
    for (char& c : text) c = UpperCaseAnsi(c);
    return text;
}

}  // namespace platform::ui
