#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace kqoapi {

inline constexpr int kLzwClearCode = 256;
inline constexpr int kLzwFirstFreeCode = 257;
inline constexpr int kLzwFirstWidth = 9;
inline constexpr int kLzwMaxWidth = 15;

// The decoder's string table: entry n is the string of its prefix entry followed by its suffix
// byte; codes below 256 stand for themselves.
class CodeTable {
public:
    explicit CodeTable(int maxWidth);

    // Null when the tables are in place, else the name of the one that could not be allocated.
    const char* Allocate();

    void Reset();
    int Width() const { return m_width; }

    // Spells code into the table's own buffer. The next free code is the string of previous
    // followed by lastFirst, the first byte of that string. False for a code beyond the table,
    // for the next free code without a previous code, and for a chain that loops (only a
    // damaged stream makes one).
    bool Expand(int code, int previous, unsigned char lastFirst, const unsigned char*& text,
                std::size_t& length);

    // Adds previous + suffix at the next free code. The width grows once the entry reaches the
    // mask of the current width; past the maximum width the table starts over without a clear
    // code.
    void Add(int previous, unsigned char suffix);

private:
    int m_maxWidth;
    int m_maxCode;
    int m_nextFree = kLzwFirstFreeCode;
    int m_width = kLzwFirstWidth;
    std::unique_ptr<unsigned char[]> m_suffix;
    std::unique_ptr<std::uint16_t[]> m_prefix;
    // Holds the longest string a table can spell: every entry once, the first byte and the
    // repeated first byte of the next-free case.
    std::unique_ptr<unsigned char[]> m_text;
    std::size_t m_textSize;
};

}  // namespace kqoapi
