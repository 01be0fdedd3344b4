/*
 * Compares character category tables with <cctype> for all 256 byte values. classicMember()
 * supplies the expected answer, and the test holds it against the table. The table in turn must
 * agree with the query by char and with the stated number of members.
 */
#include "kqoapi/groups/fnd/fndu_chartype.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

namespace OstraneLP {
namespace {

using CharType = fndu_CharType;

// The program never calls setlocale, so <cctype> answers for the "C" locale.
bool classicMember(CharType::Category category, int c) {
    // c must lie in 0 to 255, since <cctype> is undefined for other negative values than EOF. Its
    // functions may return any non-zero int, which the bool return type turns into true.
    switch (category) {
        case CharType::UPPER:
            return std::isupper(c);
        case CharType::LOWER:
            return std::islower(c);
        case CharType::ALPHA:
            return std::isalpha(c);
        case CharType::DIGIT:
            return std::isdigit(c);
        case CharType::XDIGIT:
            return std::isxdigit(c);
        case CharType::ALNUM:
            return std::isalnum(c);
        case CharType::SPACE:
            return std::isspace(c);
        case CharType::PRINT:
            return std::isprint(c);
        case CharType::GRAPH:
            return std::isgraph(c);
        case CharType::PUNCT:
            return std::ispunct(c);
        case CharType::CNTRL:
            return std::iscntrl(c);
        // The categories from here on are spelled out, as standard <cctype> has no function for
        // them.
        case CharType::ASCII:
            return c < 0x80;
        case CharType::IDENT:
            return std::isalnum(c) || c == '_';
        case CharType::ALUND:
            return std::isalpha(c) || c == '_';
        case CharType::ALL:
            return true;
        case CharType::NONE:
            return false;
    }
    return false;
}

TEST(FnduCharType, TablesMatchTheClassicLocale) {
    // Indexed by category value, so the order must follow the enum, and a new category needs a
    // name here and a case above.
    const char* names[] = {"UPPER", "LOWER", "ALPHA", "DIGIT", "XDIGIT", "ALNUM", "SPACE", "PRINT",
                           "GRAPH", "PUNCT", "CNTRL", "ASCII", "IDENT",  "ALUND", "ALL",   "NONE"};
    for (int index = 0; index < CharType::kNumCategories; ++index) {
        const auto category = static_cast<CharType::Category>(index);
        const unsigned char* table = CharType::table(category);
        int members = 0;
        for (int c = 0; c < 256; ++c) {
            // An entry must be exactly 1 or 0, because the sum below counts members by adding
            // entries.
            EXPECT_EQ(classicMember(category, c) ? 1 : 0, table[c]) << names[index] << " " << c;
            // Where char is signed, bytes from 128 up arrive as negative values and must still
            // find their entry.
            EXPECT_EQ(table[c] != 0, CharType::isCategory(static_cast<char>(c), category));
            members += table[c];
        }
        EXPECT_EQ(CharType::numMembers(category), members) << names[index];
        std::ostringstream stream;
        stream << category;
        EXPECT_EQ(names[index], stream.str());
    }
}

}  // namespace
}  // namespace OstraneLP
