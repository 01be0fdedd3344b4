#pragma once

#include <cstdint>
#include <string_view>

#include "enable/syntax/keyword.h"
#include "enable/syntax/source_position.h"

namespace enable {

enum class TokenKind : unsigned char {
    Name,     // text holds the name without its type suffix
    Keyword,  // keyword says which
    Number,   // numberType and integer or real hold the value
    String,   // text holds the literal with its quotes and doubled quotes, as written
    Date,     // real holds the date value
    LeftParen,
    RightParen,
    Comma,
    Dot,
    Semicolon,
    Colon,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Plus,
    Minus,
    Star,
    Slash,
    Backslash,
    Caret,
    Ampersand,
    NewLine,  // the end of a logical line (continuations are not ends)
    End,      // the end of the text
    Invalid,  // a piece the lexer refused; it reported a diagnostic for it
};

// The type a number literal has: by its suffix, else by its size and form.
enum class NumberType : unsigned char { Integer, Long, Single, Double, Currency };

// The type-declaration characters that may follow a name or a number.
inline constexpr std::string_view kTypeSuffixes = "%&!#@$";

struct Token {
    TokenKind kind = TokenKind::End;
    Keyword keyword = Keyword::None;
    NumberType numberType = NumberType::Integer;
    char suffix = 0;                 // a type suffix of a name or number, else 0
    bool spaceBefore = false;        // blanks (or a continuation) separate it from the token before
    bool lineStart = false;          // first token of a physical line
    bool afterContinuation = false;  // first token after a " _" line continuation
    std::string_view text;           // the token as written in the source (without a suffix)
    std::int64_t integer = 0;        // Integer and Long numbers; Currency scaled by 10,000
    double real = 0.0;               // Single and Double numbers, dates
    SourcePosition position;

    bool Is(TokenKind k) const { return kind == k; }
    bool Is(Keyword k) const { return kind == TokenKind::Keyword && keyword == k; }
};

}  // namespace enable
