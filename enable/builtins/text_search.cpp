#include "enable/builtins/text_search.h"

#include <cstring>
#include <iterator>

#include "enable/text/cp1252.h"

namespace enable::builtins {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The C library's memmem is linear (the two-way algorithm), and needs no table beside the texts.
std::size_t FirstAt(std::string_view haystack, std::string_view needle, std::size_t from) {
    if (from > haystack.size()) return kNone;
    if (needle.empty()) return from;
    const void* found =
        memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - haystack.data())
                 : kNone;
}

}  // namespace

TextSearch::TextSearch(std::string_view haystack, std::string_view needle, bool ignoreCase)
    : m_haystack(haystack), m_needle(needle) {
    if (!ignoreCase) return;
    m_capitalHaystack = UpperCase(haystack);
    m_capitalNeedle = UpperCase(needle);
    m_haystack = m_capitalHaystack;
    m_needle = m_capitalNeedle;
}

std::size_t TextSearch::Find(std::size_t from) const {
    return FirstAt(m_haystack, m_needle, from);
}

// The last occurrence is the first one in both texts read backwards.
std::size_t TextSearch::FindLast(std::size_t end) const {
    if (end > m_haystack.size() || m_needle.size() > end) return kNone;
    const std::string haystack(std::make_reverse_iterator(m_haystack.begin() + end),
                               m_haystack.rend());
    const std::string needle(m_needle.rbegin(), m_needle.rend());
    const std::size_t at = FirstAt(haystack, needle, 0);
    return at == kNone ? kNone : end - at - needle.size();
}

}  // namespace enable::builtins
