#pragma once

#include <string_view>
#include <vector>

#include "enable/syntax/diagnostic.h"
#include "enable/syntax/token.h"

namespace enable {

struct TokenizedText {
    // Ends with one End token. Tokens view the text given to Tokenize, which must outlive them.
    std::vector<Token> tokens;
    // Faults in text order; each refused piece is an Invalid token at the fault's position.
    std::vector<Diagnostic> diagnostics;
};

// Splits a script text into tokens. Words are keywords in any letter case, else names; "'" and a
// Rem at the start of a statement run to the line end; " _" at the end of a line joins the next
// line to it; ':' separates statements on one line. A type suffix (% & ! # @ $) directly after a
// name or number belongs to it unless what follows makes it an operator or a date ("a&b" joins
// two texts). Never fails as a whole: a text over kMaxSourceBytes gives one diagnostic and no
// tokens but End.
TokenizedText Tokenize(std::string_view text, int unit);

}  // namespace enable
