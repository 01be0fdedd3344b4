/*
 * Builds browser addresses from URL formats, and builds such formats from typed text. A '%' that
 * CustomUrlFormat doubles comes back from FormatUrl as a single '%', so typed "%20" is kept as
 * "%%20" and reaches the address as "%20".
 */
#include "plotmere/shell/browser/url_format.h"

#include <cctype>

namespace {

bool IsSymbolMark(char c) {
    return c == 's' || c == 'S';
}

}  // namespace

std::string EncodeQueryValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        // std::isalnum needs a non-negative value and the shift below needs a plain 0 to 255 byte,
        // so a signed char can't be used directly; '&' (0x26) becomes "%26".
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string FormatUrl(std::string_view format, std::string_view symbol) {
    std::string url;
    bool symbolPlaced = false;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        // Tested before the symbol mark, so "%%s" gives a literal "%s" and leaves the symbol for a
        // later mark.
        if (c == '%' && next == '%') {
            url += '%';
            ++i;
        } else if (c == '%' && IsSymbolMark(next) && !symbolPlaced) {
            url += EncodeQueryValue(symbol);
            symbolPlaced = true;
            ++i;
        } else {
            url += c;
        }
    }
    return url;
}

std::string CustomUrlFormat(std::string_view text) {
    std::string format;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 1 < text.size() && IsSymbolMark(text[i + 1])) {
                format += text.substr(i, 2);
                ++i;
            } else {
                format += "%%";
            }
        } else if (c == '\\') {
            format += "\\\\";
        } else {
            format += c;
        }
    }
    return format;
}
