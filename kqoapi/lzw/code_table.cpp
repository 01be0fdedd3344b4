#include "kqoapi/lzw/code_table.h"

#include <new>

namespace kqoapi {
namespace {

int Mask(int width) {
    return (1 << width) - 1;
}

}  // namespace

CodeTable::CodeTable(int maxWidth)
    : m_maxWidth(maxWidth),
      m_maxCode(Mask(maxWidth)),
      m_textSize(static_cast<std::size_t>(m_maxCode) + 1) {}

const char* CodeTable::Allocate() {
    const auto entries = static_cast<std::size_t>(m_maxCode) + 1;
    m_suffix.reset(new (std::nothrow) unsigned char[entries]());
    if (!m_suffix) return "cde->suffix";
    m_prefix.reset(new (std::nothrow) std::uint16_t[entries]());
    if (!m_prefix) return "cde->prefix";
    m_text.reset(new (std::nothrow) unsigned char[m_textSize]);
    if (!m_text) return "cde->text";
    return nullptr;
}

void CodeTable::Reset() {
    m_nextFree = kLzwFirstFreeCode;
    m_width = kLzwFirstWidth;
}

bool CodeTable::Expand(int code, int previous, unsigned char lastFirst, const unsigned char*& text,
                       std::size_t& length) {
    if (code > m_nextFree) return false;
    std::size_t start = m_textSize;
    if (code == m_nextFree) {
        if (previous < 0) return false;
        m_text[--start] = lastFirst;
        code = previous;
    }
    // An acyclic chain visits each code above 255 at most once. Long runs of one byte spell
    // strings of thousands of bytes, so the chain is bounded by the table, not by a fixed depth.
    int stepsLeft = m_maxCode - 255;
    while (code > 255) {
        if (stepsLeft-- == 0) return false;
        m_text[--start] = m_suffix[code];
        code = m_prefix[code];
    }
    m_text[--start] = static_cast<unsigned char>(code);
    text = m_text.get() + start;
    length = m_textSize - start;
    return true;
}

void CodeTable::Add(int previous, unsigned char suffix) {
    const int entry = m_nextFree;
    m_prefix[entry] = static_cast<std::uint16_t>(previous);
    m_suffix[entry] = suffix;
    if (entry >= Mask(m_width)) {
        if (m_width == m_maxWidth) {
            Reset();
            return;
        }
        ++m_width;
    }
    m_nextFree = entry + 1;
}

}  // namespace kqoapi
