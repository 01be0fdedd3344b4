/*
 * Splits and trims NUL-terminated texts in place; results point into the caller's buffer, which
 * must outlive them and, for splitting and cutting, be writable.
 */
#include "plotmere/core/format/text_tokens.h"

#include <cctype>

namespace {

thread_local char* t_position = nullptr;

bool IsTokenSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

char* StrTokCharAt(char** position, char delimiter) {
    char* token = *position;
    // An empty rest ends the split, so a trailing delimiter adds no empty field: "a,,b," gives
    // "a", "" and "b".
    if (token == nullptr || *token == '\0') return nullptr;
    char* p = token;
    while (*p != '\0' && *p != delimiter) ++p;
    // At the final NUL the position stays there, so the next call returns null.
    if (*p != '\0') *p++ = '\0';
    *position = p;
    return token;
}

char* StrTokChar(char* text, char delimiter) {
    if (text != nullptr) t_position = text;
    return StrTokCharAt(&t_position, delimiter);
}

void CutAtWhiteSpace(char* text) {
    while (*text != '\0' && !IsTokenSpace(*text)) ++text;
    *text = '\0';
}

const char* SkipWhiteSpace(const char* text) {
    while (IsTokenSpace(*text)) ++text;
    return text;
}

char* SkipWhiteSpace(char* text) {
    while (IsTokenSpace(*text)) ++text;
    return text;
}
