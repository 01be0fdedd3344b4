/*
 * Turns a script's text into a list of tokens and diagnostics in one pass from front to back. Step
 * looks at the current character and picks the reader for that kind of piece, which moves m_at
 * past what it takes and emits at most one token. Blanks, continuations and line starts are kept
 * as flags that Start copies into the next token and Emit then clears. A refused piece becomes a
 * diagnostic and an Invalid token and reading goes on behind it, so one pass can report several
 * faults.
 */
#include "enable/syntax/lexer.h"

#include "enable/syntax/date_literal.h"
#include "enable/syntax/limits.h"
#include "enable/syntax/number_literal.h"
#include "enable/text/cp1252.h"

namespace enable {

namespace {

// What may follow the first character of a name; Step asks IsLetter for the first one, so a name
// can't begin with a digit or an underscore.
bool IsNameChar(unsigned char c) {
    return IsLetter(c) || IsDigit(c) || c == '_';
}

bool IsBlank(unsigned char c) {
    // 0xA0 is the no-break space of Windows-1252.
    return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == 0xA0;
}

bool IsLineEnd(unsigned char c) {
    return c == '\n' || c == '\r';
}

// Whether a type character after a name or number is its suffix, given the character after it.
// '&' before an operand joins texts ("a&b", "n&\"x\""); '#' before a digit or letter starts a
// date; '!' before a letter would be a member access the language doesn't have.
bool TakesSuffix(unsigned char suffix, unsigned char next) {
    switch (suffix) {
        case '%':
        case '$':
        case '@':
            return true;
        case '&':
            // In "a& + b" a blank follows, so '&' is the suffix of a; in "a&b" it is left for
            // ReadPunctuation.
            return !(IsNameChar(next) || next == '"' || next == '&' || next == '(' || next == '.');
        case '#':
            return !(IsLetter(next) || IsDigit(next));
        case '!':
            return !IsNameChar(next);
        default:
            return false;
    }
}

class Lexer {
public:
    Lexer(std::string_view text, int unit) : m_text(text), m_unit(unit) {}

    TokenizedText Run() {
        if (m_text.size() > kMaxSourceBytes) {
            Report("Script text too long", Here());
            m_at = m_text.size();
        } else {
            m_result.tokens.reserve(m_text.size() / 4 + 16);  // about one token in four bytes
        }
        while (m_at < m_text.size()) Step();
        Token end = Start(TokenKind::End, Here());
        end.text = m_text.substr(m_text.size());
        Emit(end);
        // A member is not moved by a plain return, so std::move saves copying the lists. The Lexer
        // is spent afterwards and can't run again.
        return std::move(m_result);
    }

private:
    unsigned char CharAt(std::size_t i) const {
        // Past the end this gives a zero byte, so looking ahead needs no bounds check. A zero byte
        // in the text looks the same, which is why loops that skip over any character also compare
        // m_at with the size.
        return i < m_text.size() ? static_cast<unsigned char>(m_text[i]) : '\0';
    }
    unsigned char Current() const { return CharAt(m_at); }

    SourcePosition Here() const {
        // Columns count bytes from 1: two bytes into a line, the column is 3.
        return {m_unit, m_line, static_cast<int>(m_at - m_lineBegin) + 1};
    }

    // A token of the kind at the position, with the blanks and line state seen before it.
    Token Start(TokenKind kind, SourcePosition position) const {
        Token token;
        token.kind = kind;
        token.position = position;
        token.spaceBefore = m_spaceBefore;
        token.lineStart = m_atLineStart;
        token.afterContinuation = m_afterContinuation;
        return token;
    }

    // The flags describe what stood before one token, so they are cleared once it is stored. Code
    // that skips text without emitting leaves them for the next token.
    void Emit(const Token& token) {
        m_result.tokens.push_back(token);
        m_spaceBefore = false;
        m_atLineStart = false;
        m_afterContinuation = false;
    }

    void Report(const char* message, SourcePosition position) {
        m_result.diagnostics.push_back({message, position});
    }

    // A refused piece from begin to the current position.
    void EmitInvalid(std::size_t begin, SourcePosition position, const char* message) {
        Report(message, position);
        Token token = Start(TokenKind::Invalid, position);
        token.text = m_text.substr(begin, m_at - begin);
        Emit(token);
    }

    // Points into the token list, so it must not be kept across an Emit, which may move the list.
    const Token* Last() const {
        return m_result.tokens.empty() ? nullptr : &m_result.tokens.back();
    }

    bool AtStatementStart() const {
        const Token* last = Last();
        return last == nullptr || last->Is(TokenKind::NewLine) || last->Is(TokenKind::Colon);
    }

    // Stops at the line end without consuming it, so that a line closed by a comment still gets
    // its NewLine token.
    void SkipToLineEnd() {
        while (m_at < m_text.size() && !IsLineEnd(Current())) ++m_at;
    }

    // Consumes LF, CRLF or a lone CR and starts counting the next line.
    void ConsumeLineEnd() {
        // Passes only the CR of a CRLF; the next line passes the LF, and the pair counts as one
        // line.
        if (Current() == '\r' && CharAt(m_at + 1) == '\n') ++m_at;
        ++m_at;
        ++m_line;
        m_lineBegin = m_at;
    }

    // " _" followed by nothing but blanks up to the line end.
    bool AtContinuation() const {
        std::size_t i = m_at + 1;
        while (i < m_text.size() && IsBlank(CharAt(i))) ++i;
        // An underscore at the very end of the text counts too, and then there is no line end for
        // Step to consume.
        return i == m_text.size() || IsLineEnd(CharAt(i));
    }

    // The order of the tests matters: ReadPunctuation comes last because it refuses a '_' and
    // would split ".5" into a dot and a number. Each branch has to move m_at forward, or the loop
    // in Run would not end.
    void Step() {
        const unsigned char c = Current();
        if (IsBlank(c)) {
            ++m_at;
            m_spaceBefore = true;
        } else if (IsLineEnd(c)) {
            EndLine();
        } else if (c == '\'') {
            SkipToLineEnd();
        } else if (c == '_' && AtContinuation()) {
            SkipToLineEnd();
            if (m_at < m_text.size()) ConsumeLineEnd();
            // No NewLine token is made and lineStart stays unset, so the statement goes on. The
            // break counts as a blank: ".5" beginning the next line is a number even after a name.
            m_spaceBefore = true;
            m_afterContinuation = true;
        } else if (IsLetter(c)) {
            ReadWord();
        } else if (StartsNumber()) {
            ReadNumber();
        } else if (c == '"') {
            ReadString();
        } else if (c == '#') {
            ReadDate();
        } else {
            ReadPunctuation();
        }
    }

    void EndLine() {
        const Token* last = Last();
        // Empty lines and comment lines add no further NewLine, and the list never begins with
        // one: "a", three line ends and "b" give a, one NewLine and b.
        if (last != nullptr && !last->Is(TokenKind::NewLine)) {
            Token token = Start(TokenKind::NewLine, Here());
            token.text = m_text.substr(m_at, 1);
            Emit(token);
        }
        ConsumeLineEnd();
        // Set after Emit, which would clear it again.
        m_atLineStart = true;
        // Matters on a line of blanks only, where no token was emitted to clear the flag.
        m_spaceBefore = false;
    }

    bool StartsNumber() const {
        const unsigned char c = Current();
        if (IsDigit(c)) return true;
        // A length of 0 means no number begins here, and the '&' becomes an operator in
        // ReadPunctuation.
        if (c == '&') return NumberLiteralLength(m_text.substr(m_at)) != 0;
        if (c != '.' || !IsDigit(CharAt(m_at + 1))) return false;
        // "a.5" or "f(1).5" would be a member, not a fraction.
        const Token* last = Last();
        // A blank decides for the fraction, so "a .5" is a name and a number.
        return m_spaceBefore || last == nullptr ||
               !(last->Is(TokenKind::Name) || last->Is(TokenKind::RightParen));
    }

    void ReadWord() {
        const std::size_t begin = m_at;
        const SourcePosition position = Here();
        while (IsNameChar(Current())) ++m_at;
        const std::string_view word = m_text.substr(begin, m_at - begin);
        if (word.size() > kMaxNameLength) {
            EmitInvalid(begin, position, "Name too long");
            return;
        }
        const Keyword keyword = LookupKeyword(word);
        // Rem opens a comment only where a statement can begin; elsewhere it goes on as an
        // ordinary Keyword token.
        if (keyword == Keyword::Rem && AtStatementStart()) {
            SkipToLineEnd();
            return;
        }
        Token token =
            Start(keyword == Keyword::None ? TokenKind::Name : TokenKind::Keyword, position);
        token.keyword = keyword;
        token.text = word;
        if (keyword == Keyword::None) token.suffix = TakeSuffix(kTypeSuffixes);
        Emit(token);
    }

    char TakeSuffix(std::string_view allowed) {
        const unsigned char c = Current();
        // 0 is the answer for no suffix, so the zero byte at the end of the text is turned away
        // first.
        if (c == 0 || allowed.find(static_cast<char>(c)) == std::string_view::npos) return 0;
        if (!TakesSuffix(c, CharAt(m_at + 1))) return 0;
        ++m_at;
        return static_cast<char>(c);
    }

    void ReadNumber() {
        const std::size_t begin = m_at;
        const SourcePosition position = Here();
        m_at += NumberLiteralLength(m_text.substr(m_at));
        const std::string_view digits = m_text.substr(begin, m_at - begin);
        // '$' is not offered, since it marks a String: in "5$" it is left over and refused as an
        // invalid character.
        const char suffix = TakeSuffix("%&!#@");
        const NumberLiteral literal = ReadNumberLiteral(digits, suffix);
        if (literal.error != nullptr) {
            // m_at is already past the suffix, so the Invalid token covers it, while the text of a
            // good number is its digits alone.
            EmitInvalid(begin, position, literal.error);
            return;
        }
        Token token = Start(TokenKind::Number, position);
        token.text = digits;
        token.suffix = suffix;
        token.numberType = literal.type;
        token.integer = literal.integer;
        token.real = literal.real;
        Emit(token);
    }

    void ReadString() {
        const std::size_t begin = m_at;
        const SourcePosition position = Here();
        ++m_at;
        for (;;) {
            if (m_at >= m_text.size() || IsLineEnd(Current())) {
                // The line end is left in place, so the next line is read as usual.
                EmitInvalid(begin, position, "Unterminated string");
                return;
            }
            if (Current() == '"') {
                ++m_at;
                // Another quote right after this one makes a doubled quote, which belongs to the
                // string and is passed below; otherwise the string has ended.
                if (Current() != '"') break;
            }
            ++m_at;
        }
        Token token = Start(TokenKind::String, position);
        // Keeps the outer quotes and the doubled ones as written.
        token.text = m_text.substr(begin, m_at - begin);
        Emit(token);
    }

    void ReadDate() {
        const std::size_t begin = m_at;
        const SourcePosition position = Here();
        ++m_at;
        while (m_at < m_text.size() && Current() != '#' && !IsLineEnd(Current())) ++m_at;
        // Reached at a '#', at a line end or at the end of the text, where Current gives zero;
        // only the first closes the date.
        if (Current() != '#') {
            EmitInvalid(begin, position, "Invalid date");
            return;
        }
        ++m_at;
        // m_at is past the closing mark, so this cuts off both: "#1/5/2000#" at 0 leaves m_at at
        // 10 and gives the 8 characters from 1.
        const auto value = ParseDateLiteral(m_text.substr(begin + 1, m_at - begin - 2));
        if (!value) {
            EmitInvalid(begin, position, "Invalid date");
            return;
        }
        Token token = Start(TokenKind::Date, position);
        token.text = m_text.substr(begin, m_at - begin);
        token.real = *value;
        Emit(token);
    }

    void ReadPunctuation() {
        const std::size_t begin = m_at;
        const unsigned char c = Current();
        const unsigned char next = CharAt(m_at + 1);
        TokenKind kind = TokenKind::Invalid;
        std::size_t length = 1;
        switch (c) {
            case '(':
                kind = TokenKind::LeftParen;
                break;
            case ')':
                kind = TokenKind::RightParen;
                break;
            case ',':
                kind = TokenKind::Comma;
                break;
            case '.':
                kind = TokenKind::Dot;
                break;
            case ';':
                kind = TokenKind::Semicolon;
                break;
            case ':':
                kind = TokenKind::Colon;
                break;
            case '=':
                kind = TokenKind::Equal;
                break;
            case '+':
                kind = TokenKind::Plus;
                break;
            case '-':
                kind = TokenKind::Minus;
                break;
            case '*':
                kind = TokenKind::Star;
                break;
            case '/':
                kind = TokenKind::Slash;
                break;
            case '\\':
                kind = TokenKind::Backslash;
                break;
            case '^':
                kind = TokenKind::Caret;
                break;
            case '&':
                kind = TokenKind::Ampersand;
                break;
            case '<':
                // Two characters are taken when they form one operator: "<>" is one NotEqual, but
                // "<-" is a Less and then a Minus.
                kind = next == '>'   ? TokenKind::NotEqual
                       : next == '=' ? TokenKind::LessEqual
                                     : TokenKind::Less;
                length = kind == TokenKind::Less ? 1 : 2;
                break;
            case '>':
                kind = next == '=' ? TokenKind::GreaterEqual : TokenKind::Greater;
                length = kind == TokenKind::Greater ? 1 : 2;
                break;
            default:
                break;
        }
        // Taken before m_at moves, to point at the first character; EmitInvalid needs m_at past
        // the piece to cut its text.
        const SourcePosition position = Here();
        m_at += length;
        if (kind == TokenKind::Invalid) {
            EmitInvalid(begin, position, "Invalid character");
            return;
        }
        Token token = Start(kind, position);
        token.text = m_text.substr(begin, length);
        Emit(token);
    }

    std::string_view m_text;
    int m_unit;
    std::size_t m_at = 0;
    std::size_t m_lineBegin = 0;
    int m_line = 1;
    bool m_spaceBefore = false;
    // The first token of the text begins a line without a line end before it.
    bool m_atLineStart = true;
    bool m_afterContinuation = false;
    TokenizedText m_result;
};

}  // namespace

TokenizedText Tokenize(std::string_view text, int unit) {
    return Lexer(text, unit).Run();
}

}  // namespace enable
