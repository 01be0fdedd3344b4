#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kqocomm {

// Appends numbers in network byte order, one byte at a time, so the output
// is the same on every host.
class WireWriter {
public:
    explicit WireWriter(std::vector<uint8_t>& out) : m_out(out) {}

    void U8(uint8_t value) { m_out.push_back(value); }
    void U16(uint16_t value);
    void U32(uint32_t value);
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Bytes(const void* data, size_t size);
    void Zeros(size_t count) { m_out.insert(m_out.end(), count, 0); }
    // text followed by its NUL.
    void CText(std::string_view text);
    void IeeeFloat(float value);
    void IeeeDouble(double value);
    void IbmFloat(float value);

private:
    std::vector<uint8_t>& m_out;
};

// Overwrites a 32-bit network-order word at offset.
void PutU32At(std::vector<uint8_t>& out, size_t offset, uint32_t value);

uint32_t GetU32(const uint8_t* bytes);
inline int32_t GetI32(const uint8_t* bytes) {
    return static_cast<int32_t>(GetU32(bytes));
}

}  // namespace kqocomm
