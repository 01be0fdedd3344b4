#pragma once

#include <string_view>

namespace enable {

// The reserved words of the language. Type names (Long, String, Date ...) are not reserved: they
// are names that mean a type after As, and built-in functions elsewhere (String(3, "x")).
enum class Keyword : unsigned char {
    None,
    And,
    As,
    ByRef,
    ByVal,
    Call,
    Case,
    Const,
    Declare,
    Dim,
    Do,
    Each,
    Else,
    ElseIf,
    Empty,
    End,
    Eqv,
    Erase,
    Exit,
    False,
    For,
    Function,
    Global,
    GoTo,
    If,
    Imp,
    In,
    Is,
    Like,
    Loop,
    Mod,
    Next,
    Not,
    Nothing,
    Null,
    On,
    Option,
    Optional,
    Or,
    Preserve,
    Private,
    Public,
    ReDim,
    Rem,
    Resume,
    Select,
    Set,
    Static,
    Step,
    Stop,
    Sub,
    Then,
    To,
    True,
    Until,
    Wend,
    While,
    With,
    Xor,
};

// The keyword a word spells in any letter case, or None.
Keyword LookupKeyword(std::string_view word);

// The keyword's own spelling ("ElseIf"); "" for None.
std::string_view KeywordSpelling(Keyword keyword);

}  // namespace enable
