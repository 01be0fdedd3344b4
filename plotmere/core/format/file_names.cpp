#include "plotmere/core/format/file_names.h"

#include <string_view>

namespace {

constexpr std::string_view kToUnderscore = "<>|/\"\\";
constexpr std::string_view kToDash = ":;,";

}  // namespace

// A byte-wise walk is safe for multibyte names: in UTF-8 (and Latin-1) no
// byte of a multibyte character falls in the ASCII range.
void SanitizeFileName(std::string& text) {
    for (char& c : text) {
        if (kToUnderscore.find(c) != std::string_view::npos) {
            c = '_';
        } else if (kToDash.find(c) != std::string_view::npos) {
            c = '-';
        }
    }
}
