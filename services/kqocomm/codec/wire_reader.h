#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kqocomm {

// Reads network-order numbers and texts from a body without ever passing its
// end; a read that does not fit sets the failed mark and yields zero.
class WireReader {
public:
    explicit WireReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    int32_t I32();
    uint32_t U32() { return static_cast<uint32_t>(I32()); }
    // count words; none and the failed mark when fewer remain, so a count off the wire is
    // never trusted further than the body reaches.
    std::vector<int32_t> I32s(size_t count);
    // A NUL-terminated text of at most maxLength characters.
    std::string CText(size_t maxLength);
    // A NUL-padded text in a slot of width bytes.
    std::string FixedText(size_t width);
    // count NUL-terminated texts of at most maxLength characters each.
    std::vector<std::string> CTexts(size_t count, size_t maxLength);

    size_t Remaining() const { return m_bytes.size() - m_position; }
    bool Ok() const { return m_ok; }

private:
    void Fail();

    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
    bool m_ok = true;
};

}  // namespace kqocomm
