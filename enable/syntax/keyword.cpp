/*
 * Finds the keyword a word spells in any letter case, and the spelling of a keyword. One table,
 * kept sorted by hand, feeds both ways; at compile time it becomes a copy in capitals and, from
 * that, an index of ranges by first letter. A lookup takes the range of the word's first letter
 * and compares only the entries in it, while the way back searches the table itself. A new keyword
 * must go in its sorted place, because a range covers everything between its first and last entry.
 */
#include "enable/syntax/keyword.h"

#include <array>
#include <utility>

#include "enable/text/cp1252.h"

namespace enable {

namespace {

using Entry = std::pair<std::string_view, Keyword>;

// Sorted by spelling in capitals, so that the keywords of one first letter stand together.
constexpr std::array kKeywords = {
    Entry{"And", Keyword::And},
    Entry{"As", Keyword::As},
    Entry{"ByRef", Keyword::ByRef},
    Entry{"ByVal", Keyword::ByVal},
    Entry{"Call", Keyword::Call},
    Entry{"Case", Keyword::Case},
    Entry{"Const", Keyword::Const},
    Entry{"Declare", Keyword::Declare},
    Entry{"Dim", Keyword::Dim},
    Entry{"Do", Keyword::Do},
    Entry{"Each", Keyword::Each},
    Entry{"Else", Keyword::Else},
    Entry{"ElseIf", Keyword::ElseIf},
    Entry{"Empty", Keyword::Empty},
    Entry{"End", Keyword::End},
    Entry{"Eqv", Keyword::Eqv},
    Entry{"Erase", Keyword::Erase},
    Entry{"Exit", Keyword::Exit},
    Entry{"False", Keyword::False},
    Entry{"For", Keyword::For},
    Entry{"Function", Keyword::Function},
    Entry{"Global", Keyword::Global},
    Entry{"GoTo", Keyword::GoTo},
    Entry{"If", Keyword::If},
    Entry{"Imp", Keyword::Imp},
    Entry{"In", Keyword::In},
    Entry{"Is", Keyword::Is},
    Entry{"Like", Keyword::Like},
    Entry{"Loop", Keyword::Loop},
    Entry{"Mod", Keyword::Mod},
    Entry{"Next", Keyword::Next},
    Entry{"Not", Keyword::Not},
    Entry{"Nothing", Keyword::Nothing},
    Entry{"Null", Keyword::Null},
    Entry{"On", Keyword::On},
    Entry{"Option", Keyword::Option},
    Entry{"Optional", Keyword::Optional},
    Entry{"Or", Keyword::Or},
    Entry{"Preserve", Keyword::Preserve},
    Entry{"Private", Keyword::Private},
    Entry{"Public", Keyword::Public},
    Entry{"ReDim", Keyword::ReDim},
    Entry{"Rem", Keyword::Rem},
    Entry{"Resume", Keyword::Resume},
    Entry{"Select", Keyword::Select},
    Entry{"Set", Keyword::Set},
    Entry{"Static", Keyword::Static},
    Entry{"Step", Keyword::Step},
    Entry{"Stop", Keyword::Stop},
    Entry{"Sub", Keyword::Sub},
    Entry{"Then", Keyword::Then},
    Entry{"To", Keyword::To},
    Entry{"True", Keyword::True},
    Entry{"Until", Keyword::Until},
    Entry{"Wend", Keyword::Wend},
    Entry{"While", Keyword::While},
    Entry{"With", Keyword::With},
    Entry{"Xor", Keyword::Xor},
};

// The length of Function, Optional and Preserve. A longer keyword needs a larger value here:
// MakeUpperKeywords would index past letters, which stops the build because it runs at compile
// time.
constexpr std::size_t kLongestKeyword = 8;

// A keyword's spelling in capitals, as words are compared.
struct UpperKeyword {
    std::array<char, kLongestKeyword> letters{};
    std::size_t length = 0;
    Keyword keyword = Keyword::None;
};

constexpr std::array<UpperKeyword, kKeywords.size()> MakeUpperKeywords() {
    std::array<UpperKeyword, kKeywords.size()> upper{};
    for (std::size_t i = 0; i < kKeywords.size(); ++i) {
        const std::string_view spelling = kKeywords[i].first;
        for (std::size_t j = 0; j < spelling.size(); ++j) {
            const char c = spelling[j];
            // Taking off 0x20 makes an ASCII small letter its capital: 'a' (0x61) becomes 'A'
            // (0x41).
            upper[i].letters[j] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
        }
        upper[i].length = spelling.size();
        upper[i].keyword = kKeywords[i].second;
    }
    return upper;
}

constexpr auto kUpperKeywords = MakeUpperKeywords();

// For each capital letter, the range of kUpperKeywords starting with it (the table is sorted).
struct LetterRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

constexpr std::array<LetterRange, 26> MakeLetterRanges() {
    std::array<LetterRange, 26> ranges{};
    // Going backwards, the first entry met for a letter is its last one and sets end, and each
    // further one moves begin down. And and As, at 0 and 1, give begin 0 and end 2. A letter
    // without keywords keeps 0 and 0, an empty range.
    for (std::size_t i = kUpperKeywords.size(); i-- > 0;) {
        LetterRange& range = ranges[kUpperKeywords[i].letters[0] - 'A'];
        // A set end is at least 1, so 0 can mean not set yet.
        if (range.end == 0) range.end = i + 1;
        range.begin = i;
    }
    return ranges;
}

constexpr auto kLetterRanges = MakeLetterRanges();

}  // namespace

Keyword LookupKeyword(std::string_view word) {
    // The shortest keywords have two letters; this also keeps word[0] valid when the word is
    // empty.
    if (word.size() < 2 || word.size() > kLongestKeyword) return Keyword::None;
    const unsigned char first = ToUpper(static_cast<unsigned char>(word[0]));
    // Only A to Z have a range, so an accented letter must not reach the index below.
    if (first < 'A' || first > 'Z') return Keyword::None;
    const LetterRange range = kLetterRanges[first - 'A'];
    for (std::size_t i = range.begin; i < range.end; ++i) {
        const UpperKeyword& candidate = kUpperKeywords[i];
        if (candidate.length != word.size()) continue;
        // The range has already matched the first letter.
        std::size_t j = 1;
        while (j < word.size() && static_cast<unsigned char>(candidate.letters[j]) ==
                                      ToUpper(static_cast<unsigned char>(word[j]))) {
            ++j;
        }
        if (j == word.size()) return candidate.keyword;
    }
    return Keyword::None;
}

std::string_view KeywordSpelling(Keyword keyword) {
    for (const auto& [spelling, k] : kKeywords) {
        if (k == keyword) return spelling;
    }
    return {};
}

}  // namespace enable
