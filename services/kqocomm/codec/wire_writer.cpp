/*
 * Appends integers, floats and texts to a vector the caller owns. Floating-point values become bit
 * patterns first and then take the same path as integers, most significant octet first.
 */
#include "services/kqocomm/codec/wire_writer.h"

#include "services/kqocomm/codec/number_encoding.h"

namespace kqocomm {

void WireWriter::U16(uint16_t value) {
    m_out.push_back(static_cast<uint8_t>(value >> 8));
    m_out.push_back(static_cast<uint8_t>(value));
}

void WireWriter::U32(uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        m_out.push_back(static_cast<uint8_t>(value >> shift));
}

void WireWriter::Bytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_out.insert(m_out.end(), bytes, bytes + size);
}

void WireWriter::CText(std::string_view text) {
    Bytes(text.data(), text.size());
    U8(0);
}

void WireWriter::IeeeFloat(float value) {
    U32(IeeeBits(value));
}

void WireWriter::IeeeDouble(double value) {
    const uint64_t bits = IeeeBits(value);
    // The high half goes first, which keeps all eight octets in network order.
    U32(static_cast<uint32_t>(bits >> 32));
    U32(static_cast<uint32_t>(bits));
}

void WireWriter::IbmFloat(float value) {
    U32(IbmFromFloat(value));
}

// The four octets must already exist in out, since nothing is appended or checked here.
void PutU32At(std::vector<uint8_t>& out, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Needs four readable octets, which WireReader::I32 checks before calling. The casts keep a top
// octet of 0x80 or more from being shifted as a signed int.
uint32_t GetU32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

}  // namespace kqocomm
