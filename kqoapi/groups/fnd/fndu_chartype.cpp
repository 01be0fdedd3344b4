/*
 * Answers character class queries from tables filled at compile time, so a query is a plain array
 * read and does not depend on the process locale. isMember holds the rules, and makeTables runs it
 * for each category and byte value. The counts and names sit in separate arrays indexed by the
 * same enumerators, so a new or moved category must be changed in the enum, the switch and both
 * arrays together. The queries do not check the category, which must be one of the enumerators.
 */
#include "kqoapi/groups/fnd/fndu_chartype.h"

#include <array>

namespace OstraneLP {
namespace {

using Category = fndu_CharType::Category;

// Expects c as a byte value from 0 to 255, which is why CNTRL and ASCII test no lower bound.
constexpr bool isMember(Category category, int c) {
    const bool upper = c >= 'A' && c <= 'Z';
    const bool lower = c >= 'a' && c <= 'z';
    const bool digit = c >= '0' && c <= '9';
    const bool alpha = upper || lower;
    const bool graph = c > 0x20 && c < 0x7F;
    switch (category) {
        case fndu_CharType::UPPER:
            return upper;
        case fndu_CharType::LOWER:
            return lower;
        case fndu_CharType::ALPHA:
            return alpha;
        case fndu_CharType::DIGIT:
            return digit;
        case fndu_CharType::XDIGIT:
            return digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        case fndu_CharType::ALNUM:
            return alpha || digit;
        case fndu_CharType::SPACE:
            // Tab to carriage return is 9 to 13, five characters, and the blank makes six.
            return c == ' ' || (c >= '\t' && c <= '\r');
        case fndu_CharType::PRINT:
            return graph || c == ' ';
        case fndu_CharType::GRAPH:
            return graph;
        case fndu_CharType::PUNCT:
            return graph && !alpha && !digit;
        case fndu_CharType::CNTRL:
            return c < 0x20 || c == 0x7F;
        case fndu_CharType::ASCII:
            return c < 0x80;
        case fndu_CharType::IDENT:
            return alpha || digit || c == '_';
        case fndu_CharType::ALUND:
            return alpha || c == '_';
        case fndu_CharType::ALL:
            return true;
        case fndu_CharType::NONE:
            return false;
    }
    return false;
}

using Tables = std::array<std::array<unsigned char, 256>, fndu_CharType::kNumCategories>;

constexpr Tables makeTables() {
    Tables tables{};
    for (int category = 0; category < fndu_CharType::kNumCategories; ++category) {
        for (int c = 0; c < 256; ++c) {
            tables[category][c] = isMember(static_cast<Category>(category), c) ? 1 : 0;
        }
    }
    return tables;
}

constexpr Tables kTables = makeTables();

// Written by hand, so the counts must follow isMember: PUNCT is 94 graphic characters less 52
// letters and 10 digits, 32.
constexpr int kNumMembers[fndu_CharType::kNumCategories] = {26, 26, 52, 10,  22, 62, 6,   95,
                                                            94, 32, 33, 128, 63, 53, 256, 0};

constexpr const char* kNames[fndu_CharType::kNumCategories] = {
    "UPPER", "LOWER", "ALPHA", "DIGIT", "XDIGIT", "ALNUM", "SPACE", "PRINT",
    "GRAPH", "PUNCT", "CNTRL", "ASCII", "IDENT",  "ALUND", "ALL",   "NONE"};

}  // namespace

bool fndu_CharType::isCategory(char character, Category category) {
    // Where char is signed, byte 0xE9 would index at -23 without the cast.
    return kTables[category][static_cast<unsigned char>(character)] != 0;
}

const unsigned char* fndu_CharType::table(Category category) {
    // Points into static storage, so it stays valid and is not the caller's to free.
    return kTables[category].data();
}

int fndu_CharType::numMembers(Category category) {
    return kNumMembers[category];
}

const char* fndu_CharType::toAscii(Category category) {
    return kNames[category];
}

std::ostream& operator<<(std::ostream& stream, fndu_CharType::Category category) {
    return stream << fndu_CharType::toAscii(category) << std::flush;
}

}  // namespace OstraneLP
