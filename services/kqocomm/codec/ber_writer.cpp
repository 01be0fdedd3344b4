#include "services/kqocomm/codec/ber_writer.h"

namespace kqocomm {
namespace {

constexpr uint8_t kContextPrimitive = 0x80;
constexpr uint8_t kContextConstructed = 0xA0;
constexpr uint8_t kUniversalSequence = 0x30;
constexpr uint8_t kIndefinite = 0x80;

}  // namespace

void BerWriter::Length(size_t length) {
    if (length < 0x80) {
        m_out.push_back(static_cast<uint8_t>(length));
        return;
    }
    std::vector<uint8_t> octets;
    for (; length != 0; length >>= 8) octets.push_back(static_cast<uint8_t>(length));
    m_out.push_back(static_cast<uint8_t>(0x80 | octets.size()));
    m_out.insert(m_out.end(), octets.rbegin(), octets.rend());
}

void BerWriter::IntegerContents(int64_t value) {
    // The fewest octets whose top bit still tells the value's sign.
    size_t count = 8;
    while (count > 1) {
        const int64_t rest = value >> (8 * (count - 1) - 1);
        if (rest != 0 && rest != -1) break;
        --count;
    }
    m_out.push_back(static_cast<uint8_t>(count));
    for (size_t i = count; i-- > 0;)
        m_out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
}

void BerWriter::BeginSequence() {
    m_out.push_back(kUniversalSequence);
    m_out.push_back(kIndefinite);
}

void BerWriter::BeginMember(int id) {
    m_out.push_back(static_cast<uint8_t>(kContextConstructed | id));
    m_out.push_back(kIndefinite);
}

void BerWriter::End() {
    m_out.push_back(0);
    m_out.push_back(0);
}

void BerWriter::IntegerMember(int id, int64_t value) {
    m_out.push_back(static_cast<uint8_t>(kContextPrimitive | id));
    IntegerContents(value);
}

void BerWriter::TextMember(int id, std::string_view text) {
    m_out.push_back(static_cast<uint8_t>(kContextPrimitive | id));
    Length(text.size());
    m_out.insert(m_out.end(), text.begin(), text.end());
}

}  // namespace kqocomm
