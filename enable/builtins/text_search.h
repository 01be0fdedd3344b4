#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace enable::builtins {

// Finds one text in another, for InStr, InStrRev, Replace and Split, in time linear in their
// lengths whatever they hold: a search that compares at every position takes the product of the
// lengths on texts such as "aaa...a" and "aa...ab", hours for the texts a script may make.
// Without regard to case both texts are taken in capitals once, when the search is made, so a
// loop of finds reads them once. The texts must outlive the search.
class TextSearch {
public:
    TextSearch(std::string_view haystack, std::string_view needle, bool ignoreCase);
    // The search may look at texts of its own.
    TextSearch(const TextSearch&) = delete;
    TextSearch& operator=(const TextSearch&) = delete;

    // Where the needle first occurs at or after from (0-based): from itself for an empty needle;
    // npos when it doesn't occur or from lies past the haystack's end.
    std::size_t Find(std::size_t from) const;
    // Where the last occurrence of the needle that lies wholly within the haystack's first end
    // characters begins: end for an empty needle; npos when there is none or end lies past the
    // haystack's end.
    std::size_t FindLast(std::size_t end) const;

private:
    std::string m_capitalHaystack;  // the texts in capitals, when case is ignored
    std::string m_capitalNeedle;
    std::string_view m_haystack;
    std::string_view m_needle;
};

}  // namespace enable::builtins
