/*
 * Feeds short texts to Tokenize and compares the kinds, values, suffixes and positions of the
 * tokens with expected ones, and checks LookupKeyword on its own. Texts that must read cleanly go
 * through TokensOf, which also fails on any diagnostic, or through OnlyToken, which further
 * requires a single token before End. Faulty texts call Tokenize directly, since there the
 * diagnostics are the result. The second argument of Tokenize comes back as the first field of
 * each reported position, followed by line and column, both counted from 1.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <limits>
#include <string>

#include "enable/syntax/lexer.h"
#include "enable/syntax/limits.h"

namespace enable {
namespace {

// A diagnostic is a non-fatal failure here, so the tokens are returned anyway and the caller's own
// checks still run.
std::vector<Token> TokensOf(std::string_view text) {
    TokenizedText tokenized = Tokenize(text, 1);
    // The streamed message is evaluated only when the check fails, so diagnostics[0] is not
    // touched while the list is empty.
    EXPECT_TRUE(tokenized.diagnostics.empty()) << text << ": " << tokenized.diagnostics[0].message;
    return tokenized.tokens;
}

// The first token of a text that should hold exactly one, and nothing else.
Token OnlyToken(std::string_view text) {
    // The count is two because Tokenize closes the list with an End token.
    const std::vector<Token> tokens = TokensOf(text);
    EXPECT_EQ(tokens.size(), 2u) << text;
    return tokens.front();
}

TEST(KeywordTest, EveryKeywordReadsInAnyCaseAndTypeNamesAreNames) {
    // Walks the numeric values from 1 up to Xor, so a keyword numbered after Xor would go
    // untested. Each spelling is tried as stored, then in lower and in upper case.
    for (int k = 1; k <= static_cast<int>(Keyword::Xor); ++k) {
        const auto keyword = static_cast<Keyword>(k);
        std::string spelling(KeywordSpelling(keyword));
        ASSERT_FALSE(spelling.empty());
        EXPECT_EQ(LookupKeyword(spelling), keyword) << spelling;
        for (char& c : spelling) c = static_cast<char>(std::tolower(c));
        EXPECT_EQ(LookupKeyword(spelling), keyword) << spelling;
        for (char& c : spelling) c = static_cast<char>(std::toupper(c));
        EXPECT_EQ(LookupKeyword(spelling), keyword) << spelling;
    }
    // Nothings and ElseIfs end in a surplus letter, so a lookup satisfied with a matching
    // beginning would fail here. The empty name must give None as well.
    for (const char* name : {"Long", "String", "Date", "Print", "Debug", "Error", "App", "Remark",
                             "Explicit", "Nothings", "", "ElseIfs"}) {
        EXPECT_EQ(LookupKeyword(name), Keyword::None) << name;
    }
}

// Only one of the two values is compared: integer for Integer, Long and Currency, real for Double
// and Single. The other is a filler 0. A Currency value is held in ten-thousandths, so 5@ is
// 50000.
struct NumberCase {
    const char* text;
    NumberType type;
    std::int64_t integer;
    double real;
};

TEST(LexerTest, NumbersAreTypedBySuffixElseBySizeAndForm) {
    // Decimal literals widen by size: 32767 is Integer, 32768 Long, 2147483648 Double. Hex
    // literals go by bit pattern instead: &HFFFF fits 16 bits and reads as -1, while &HFFFF& is a
    // Long and stays 65535. Currency rounds at the fourth decimal: 1.00005@ is 10000.5 units, a
    // tie that goes to the even 10000, but 1.000051@ lies past the tie and gives 10001. An
    // underflow such as 1e-400 becomes 0 with no diagnostic.
    const NumberCase cases[] = {
        {"0", NumberType::Integer, 0, 0},
        {"32767", NumberType::Integer, 32767, 0},
        {"32768", NumberType::Long, 32768, 0},
        {"2147483647", NumberType::Long, 2147483647, 0},
        {"2147483648", NumberType::Double, 0, 2147483648.0},
        {"4294967295", NumberType::Double, 0, 4294967295.0},
        {"99999999999999999999", NumberType::Double, 0, 1e20},
        {"&HFFFF", NumberType::Integer, -1, 0},
        {"&h8000", NumberType::Integer, -32768, 0},
        {"&H7FFF", NumberType::Integer, 32767, 0},
        {"&HFFFF&", NumberType::Long, 65535, 0},
        {"&H10000", NumberType::Long, 65536, 0},
        {"&HFFFFFFFF", NumberType::Long, -1, 0},
        {"&O17", NumberType::Integer, 15, 0},
        {"&HFF#", NumberType::Double, 0, 255.0},
        {"12%", NumberType::Integer, 12, 0},
        {"12&", NumberType::Long, 12, 0},
        {"1.5", NumberType::Double, 0, 1.5},
        {".5", NumberType::Double, 0, 0.5},
        {"5.", NumberType::Double, 0, 5.0},
        {"1e3", NumberType::Double, 0, 1000.0},
        {"1.5E-2", NumberType::Double, 0, 0.015},
        {"2.5!", NumberType::Single, 0, 2.5},
        {"0.1!", NumberType::Single, 0, static_cast<double>(0.1f)},
        {"5#", NumberType::Double, 0, 5.0},
        {"1e-400", NumberType::Double, 0, 0.0},
        {"5@", NumberType::Currency, 50000, 0},
        {"1.23456@", NumberType::Currency, 12346, 0},
        {"1.00005@", NumberType::Currency, 10000, 0},  // half to even
        {"1.00015@", NumberType::Currency, 10002, 0},
        {"1.000051@", NumberType::Currency, 10001, 0},
        {"922337203685477.5807@", NumberType::Currency, std::numeric_limits<std::int64_t>::max(),
         0},
    };
    for (const NumberCase& c : cases) {
        const Token token = OnlyToken(c.text);
        ASSERT_EQ(token.kind, TokenKind::Number) << c.text;
        EXPECT_EQ(token.numberType, c.type) << c.text;
        if (c.type == NumberType::Integer || c.type == NumberType::Long ||
            c.type == NumberType::Currency) {
            EXPECT_EQ(token.integer, c.integer) << c.text;
        } else {
            // Compared exactly, not within a tolerance: the lexer must round 1.5E-2 to the same
            // double as the C++ literal 0.015.
            EXPECT_EQ(token.real, c.real) << c.text;
        }
    }
}

// Both ends of the normal double range must survive conversion; a result one bit off, or a tiny
// value flushed to zero, fails.
TEST(LexerTest, SmallestNormalDoubleReadsBitForBit) {
    const Token token = OnlyToken("2.2250738585072014e-308");
    const double expected = std::numeric_limits<double>::min();
    EXPECT_EQ(std::memcmp(&token.real, &expected, sizeof expected), 0);
    EXPECT_EQ(OnlyToken("1.7976931348623157e308").real, std::numeric_limits<double>::max());
}

TEST(LexerTest, NumbersOutOfTheirTypeAreRefusedWithTheirPosition) {
    // Most cases lie just past a bound: &H100000000 needs 33 bits, and 922337203685477.5808@
    // scales to one more than the largest int64. 1.5% is in range but has a fraction its type
    // can't hold, hence the other message.
    const std::pair<const char*, const char*> cases[] = {
        {"32768%", "Overflow"},
        {"2147483648&", "Overflow"},
        {"&H100000000", "Overflow"},
        {"&H10000%", "Overflow"},
        {"1e400", "Overflow"},
        {"3.5e38!", "Overflow"},
        {"922337203685477.5808@", "Overflow"},
        {"1.5%", "Invalid number"},
    };
    for (const auto& [text, message] : cases) {
        // The four characters of the prefix put the literal at column 5, which shows that the
        // position is that of the literal and not of the line.
        const TokenizedText tokenized = Tokenize(std::string("x = ") + text, 2);
        ASSERT_EQ(tokenized.diagnostics.size(), 1u) << text;
        EXPECT_EQ(tokenized.diagnostics[0].message, message) << text;
        EXPECT_EQ(tokenized.diagnostics[0].position, (SourcePosition{2, 1, 5})) << text;
        // Tokens 0 and 1 are x and the equals sign; the refused number still takes its place in
        // the list as an Invalid token.
        EXPECT_EQ(tokenized.tokens[2].kind, TokenKind::Invalid) << text;
    }
}

TEST(LexerTest, DateLiteralsReadAlikeInEveryForm) {
    // Values are days from 12/30/1899 with the time as a fraction. Before that day the fraction
    // counts away from zero: 12/29/1899 6:00 is -1 and a quarter, so -1.25, not -0.75. Two-digit
    // years split between 29 and 30: 1/1/29 is in 2029, 1/1/30 in 1930. A time alone gives just
    // the fraction.
    const std::pair<const char*, double> cases[] = {
        {"#1/1/2000#", 36526},
        {"#2000-01-01#", 36526},
        {"#2000/1/1#", 36526},
        {"#1-1-2000#", 36526},
        {"# 1/1/2000 #", 36526},
        {"#12/30/1899#", 0},
        {"#12/29/1899 6:00#", -1.25},
        {"#1/1/2000 12:00 PM#", 36526.5},
        {"#1/1/2000 6:00:00 pm#", 36526.75},
        {"#12:00 AM#", 0},
        {"#6:00#", 0.25},
        {"#6 PM#", 0.75},
        {"#1/1/30#", 10959},
        {"#1/1/29#", 47119},
        {"#2/29/2000#", 36585},
        {"#12/31/9999#", 2958465},
        {"#1/1/100#", -657434},
    };
    for (const auto& [text, value] : cases) {
        const Token token = OnlyToken(text);
        ASSERT_EQ(token.kind, TokenKind::Date) << text;
        EXPECT_DOUBLE_EQ(token.real, value) << text;
    }
    // Near misses of the accepted forms: 1900 was no leap year, #6# lacks the PM that makes #6 PM#
    // a time, #1/1# has no year, and one text never closes its #.
    for (const char* text : {"#2/29/1900#", "#2/30/2000#", "#13/1/2000#", "#1/1/2000 25:00#",
                             "#1/1/2000 13:00 PM#", "#10:60#", "#abc#", "##", "#1/1#", "#6#",
                             "#1/1/2000", "#1/1/10000#", "#1/1/99 12:00 XM#"}) {
        const TokenizedText tokenized = Tokenize(text, 0);
        ASSERT_EQ(tokenized.diagnostics.size(), 1u) << text;
        EXPECT_EQ(tokenized.diagnostics[0].message, "Invalid date") << text;
    }
}

TEST(LexerTest, TypeSuffixBelongsToTheNameUnlessAnOperandFollows) {
    // Renders names by their text and everything else as a bar, each followed by its suffix if it
    // has one. A character taken as suffix thus sticks to its name, while one taken as operator
    // shows up as a bar of its own.
    auto kinds = [](std::string_view text) {
        std::string out;
        for (const Token& token : TokensOf(text)) {
            if (token.Is(TokenKind::End)) break;
            out += token.kind == TokenKind::Name ? std::string(token.text) : std::string("|");
            if (token.suffix) out += token.suffix;
            out += ' ';
        }
        return out;
    };
    // In a&b an operand follows directly, so & joins; in n& & m the first & is followed by a blank
    // and belongs to n. The # in the date case stands apart from x and opens a literal.
    EXPECT_EQ(kinds("a&b"), "a | b ");
    EXPECT_EQ(kinds("a&\"x\""), "a | | ");
    EXPECT_EQ(kinds("x& = n& & m"), "x& | n& | m ");
    EXPECT_EQ(kinds("Left$(s, 1)"), "Left$ | s | | | ");
    EXPECT_EQ(kinds("f(Offset&, Value#)"), "f | Offset& | Value# | ");
    EXPECT_EQ(kinds("i% + c@ - s! * d#"), "i% | c@ | s! | d# ");
    EXPECT_EQ(kinds("d = x #1/1/2000#"), "d | x | ");
    EXPECT_EQ(kinds("Data(\"X\").GetField"), "Data | | | | GetField ");
}

TEST(LexerTest, StringsUndoubleNothingAndRefuseAnOpenEnd) {
    // The token's text is the source spelling, with outer quotes and doubled inner quotes kept, so
    // whoever needs the value must undouble it.
    const Token token = OnlyToken("\"say \"\"hi\"\"\"");
    EXPECT_EQ(token.kind, TokenKind::String);
    EXPECT_EQ(token.text, "\"say \"\"hi\"\"\"");

    const TokenizedText open = Tokenize("x = \"abc\ny = 1", 0);
    ASSERT_EQ(open.diagnostics.size(), 1u);
    EXPECT_EQ(open.diagnostics[0], (Diagnostic{"Unterminated string", {0, 1, 5}}));
    EXPECT_EQ(open.tokens[3].kind, TokenKind::NewLine);  // the next line still reads
    EXPECT_EQ(open.tokens[4].text, "y");
}

TEST(LexerTest, LinesCountEveryKindOfLineEndAndContinuations) {
    const std::vector<Token> tokens =
        TokensOf("a\r\nb\rc\nd _\r\n  e _\n\tf ' note _\ng: Rem x = 1\nREM all\nh\n");
    std::string seen;
    for (const Token& token : tokens) {
        if (token.Is(TokenKind::End)) break;
        seen += token.Is(TokenKind::NewLine)
                    ? std::string("/")
                    : std::string(token.text) + "@" + std::to_string(token.position.line) + ":" +
                          std::to_string(token.position.column);
        seen += ' ';
    }
    EXPECT_EQ(seen, "a@1:1 / b@2:1 / c@3:1 / d@4:1 e@5:3 f@6:2 / g@7:1 :@7:2 / h@9:1 / ");
    EXPECT_TRUE(tokens[0].lineStart);
    EXPECT_FALSE(tokens[7].lineStart);  // e, after a continuation
    EXPECT_TRUE(tokens[7].afterContinuation);
    EXPECT_EQ(tokens.back().kind, TokenKind::End);
    EXPECT_EQ(tokens.back().position, (SourcePosition{1, 10, 1}));
}

TEST(LexerTest, StrayCharactersAreRefusedOneByOne) {
    // The ! before b is neither suffix nor operator, and an underscore followed by more text on
    // its line is no continuation. Four diagnostics show that reading goes on after each.
    const TokenizedText tokenized = Tokenize("x = 1 ? 2\ny = a!b\nz = _ 1\n\x01", 0);
    ASSERT_EQ(tokenized.diagnostics.size(), 4u);
    EXPECT_EQ(tokenized.diagnostics[0], (Diagnostic{"Invalid character", {0, 1, 7}}));
    EXPECT_EQ(tokenized.diagnostics[1], (Diagnostic{"Invalid character", {0, 2, 6}}));
    EXPECT_EQ(tokenized.diagnostics[2], (Diagnostic{"Invalid character", {0, 3, 5}}));
    EXPECT_EQ(tokenized.diagnostics[3], (Diagnostic{"Invalid character", {0, 4, 1}}));
}

TEST(LexerTest, NamesOfCp1252LettersAndTheirLengthLimit) {
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the e
    // would become part of \xDF.
    const Token token = OnlyToken(
        "Gr\xF6\xDF"
        "e_1");
    EXPECT_EQ(token.kind, TokenKind::Name);
    EXPECT_EQ(token.text,
              "Gr\xF6\xDF"
              "e_1");

    // The limit is inclusive: a name of exactly kMaxNameLength letters passes, one more is
    // refused.
    const TokenizedText longName = Tokenize(std::string(kMaxNameLength + 1, 'a'), 0);
    ASSERT_EQ(longName.diagnostics.size(), 1u);
    EXPECT_EQ(longName.diagnostics[0].message, "Name too long");
    EXPECT_EQ(Tokenize(std::string(kMaxNameLength, 'a'), 0).diagnostics.size(), 0u);
}

TEST(LexerTest, TooLongATextIsRefusedWhole) {
    // Blanks alone hold no other fault, so the length by itself must cause the refusal. The only
    // token left is End, so a caller still finds a terminated list.
    const TokenizedText tokenized = Tokenize(std::string(kMaxSourceBytes + 1, ' '), 3);
    ASSERT_EQ(tokenized.diagnostics.size(), 1u);
    EXPECT_EQ(tokenized.diagnostics[0], (Diagnostic{"Script text too long", {3, 1, 1}}));
    ASSERT_EQ(tokenized.tokens.size(), 1u);
    EXPECT_EQ(tokenized.tokens[0].kind, TokenKind::End);
}

}  // namespace
}  // namespace enable
