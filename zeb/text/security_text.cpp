/*
 * Builds the security text from a symbol, then fits it into the fixed slot through CopyBounded,
 * which does the padding and cutting.
 */
#include "zeb/text/security_text.h"

#include "zeb/text/bounded_copy.h"

namespace zeb {
namespace {

// Unlike toupper, independent of the C locale.
char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string SecurityText(std::string_view symbol) {
    // The last blank decides, so a trailing one leaves no word to rewrite and the text returns
    // unchanged. A leading '$' is dropped only without a blank: "$PMX index" becomes "$PMX Index".
    const std::size_t blank = symbol.rfind(' ');
    if (blank == std::string_view::npos) {
        if (!symbol.empty() && symbol.front() == '$')
            return std::string(symbol.substr(1)) + " Index";
        return std::string(symbol) + " Stock";
    }
    std::string text(symbol);
    for (std::size_t i = blank + 1; i < text.size(); ++i)
        text[i] = i == blank + 1 ? AsciiUpper(text[i]) : AsciiLower(text[i]);
    return text;
}

std::array<char, 32> SecuritySlot(std::string_view symbol) {
    std::array<char, 32> slot{};
    CopyBounded(SecurityText(symbol), slot.data(), static_cast<std::int32_t>(slot.size()));
    return slot;
}

}  // namespace zeb
