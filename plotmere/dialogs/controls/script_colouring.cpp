/*
 * Splits a line of script into coloured runs by running the script lexer over it and turning token
 * positions into offsets. Tokens are taken in order, and the end of the last one accepted is
 * carried along. That end keeps runs from overlapping and also marks where the search for a
 * trailing comment begins.
 */
#include "plotmere/dialogs/controls/script_colouring.h"

#include <algorithm>
#include <optional>

#include "enable/syntax/lexer.h"
#include "enable/text/cp1252.h"

namespace dialogs {
namespace {

bool IsBlank(char c) {
    // A carriage return counts as blank, so a line cut from CR LF text can end in Rem and still
    // have it seen as a whole word.
    return c == ' ' || c == '\t' || c == '\r';
}

// Where a comment starts in what the lexer left after its last token: an
// apostrophe, or Rem as a word.
int32_t CommentStart(std::string_view line, size_t from) {
    while (from < line.size() && IsBlank(line[from])) ++from;
    if (from >= line.size()) return -1;
    if (line[from] == '\'') return static_cast<int32_t>(from);
    const std::string_view rest = line.substr(from);
    // The character after Rem decides: "rem note" and "REM:" start a comment, but "Remark" does
    // not, because an "a" follows.
    if (rest.size() >= 3 && enable::UpperCase(rest.substr(0, 3)) == "REM" &&
        (rest.size() == 3 || IsBlank(rest[3]) || rest[3] == ':')) {
        return static_cast<int32_t>(from);
    }
    return -1;
}

std::optional<ScriptColourClass> ClassOf(const enable::Token& token) {
    switch (token.kind) {
        case enable::TokenKind::Keyword:
            return ScriptColourClass::kKeyword;
        case enable::TokenKind::String:
        case enable::TokenKind::Date:
            return ScriptColourClass::kString;
        case enable::TokenKind::Number:
            return ScriptColourClass::kNumber;
        default:
            // Other tokens, such as names and operators, get no span and stay plain.
            return std::nullopt;
    }
}

}  // namespace

std::vector<ColourSpan> ColourScriptLine(std::string_view line) {
    std::vector<ColourSpan> spans;
    const enable::TokenizedText tokens = enable::Tokenize(line, 0);
    size_t end = 0;  // the end of the last token in the line
    for (const enable::Token& token : tokens.tokens) {
        if (token.kind == enable::TokenKind::End || token.kind == enable::TokenKind::NewLine)
            continue;
        const char* first = token.text.data();
        // Offsets come from subtracting pointers, which is meaningful just for token text that
        // lies inside this line's buffer; other tokens are skipped.
        if (first < line.data() || first > line.data() + line.size()) continue;
        const auto start = static_cast<size_t>(first - line.data());
        // A token that begins before the previous one ended would produce overlapping spans.
        if (start < end) continue;
        size_t length = std::min(token.text.size(), line.size() - start);
        // A type suffix is counted on top of the token's text, so 2 characters with a suffix give
        // a span of 3. The check against the line's size keeps the extra character inside the
        // line.
        if (token.suffix != 0 && start + length < line.size()) ++length;
        // Uncoloured tokens move the end too; otherwise the comment search would start in the
        // middle of code already read.
        end = start + length;
        const std::optional<ScriptColourClass> kind = ClassOf(token);
        if (!kind || length == 0) continue;
        spans.push_back({static_cast<int32_t>(start), static_cast<int32_t>(length), *kind});
    }
    const int32_t comment = CommentStart(line, end);
    if (comment >= 0) {
        spans.push_back(
            {comment, static_cast<int32_t>(line.size()) - comment, ScriptColourClass::kComment});
    }
    return spans;
}

// The values are laid out as 0xBBGGRR, so 0x800000 is blue and 0x000080 is red.
platform::ui::COLORREF ColourOf(ScriptColourClass kind) {
    switch (kind) {
        case ScriptColourClass::kKeyword:
            return 0x800000;  // dark blue
        case ScriptColourClass::kString:
            return 0x000080;  // maroon
        case ScriptColourClass::kNumber:
            return 0x808000;  // teal
        case ScriptColourClass::kComment:
            return 0x008000;  // green
    }
    return 0;
}

}  // namespace dialogs
