#pragma once

#include <ostream>

namespace OstraneLP {

// Character classes of the classic "C" locale over all 256 byte values, with
// IDENT (letters, digits, underscore) and ALUND (letters, underscore) added.
class fndu_CharType {
public:
    enum Category {
        UPPER,
        LOWER,
        ALPHA,
        DIGIT,
        XDIGIT,
        ALNUM,
        SPACE,
        PRINT,
        GRAPH,
        PUNCT,
        CNTRL,
        ASCII,
        IDENT,
        ALUND,
        ALL,
        NONE
    };
    static constexpr int kNumCategories = NONE + 1;

    static bool isCategory(char character, Category category);
    // The 256-entry membership table: 1 member, 0 not.
    static const unsigned char* table(Category category);
    static int numMembers(Category category);
    static const char* toAscii(Category category);
};

// Writes the category's name, then flushes.
std::ostream& operator<<(std::ostream& stream, fndu_CharType::Category category);

}  // namespace OstraneLP
