/*
 * Turns dates and numbers into nibbles and packs them into bytes. ValueText first settles a
 * value's text within the size limit, and Value then codes it character by character and adds the
 * end mark. Nibbles stay unpacked until Bytes, so Append can join writers at an odd count without
 * shifting anything.
 */
#include "services/ownserver/protocol/nibble_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ownserver {
namespace {

constexpr int kMostFractionDigits = 6;

std::string Fixed(double value, int places) {
    // The largest double has 309 integer digits, so sign, point and six places still fit.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    std::string out = text;
    if (out.find('.') != std::string::npos) {
        // Zeros are cut only behind a point; without that test "100" would become "1".
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.') out.pop_back();
    }
    // A tiny negative such as -0.0000001 rounds to "-0.000000", which the trimming leaves as "-0".
    if (out == "-0") out = "0";
    return out;
}

// The largest value that fits, all nines.
std::string Largest(bool negative, size_t digits) {
    std::string text(digits, '9');
    if (negative) text.insert(text.begin(), '-');
    return text;
}

}  // namespace

std::string ValueText(double value) {
    if (std::isnan(value)) return {};
    const bool negative = value < 0;
    // The minus sign uses one of the 16 nibbles, so a negative value has room for 15 digits.
    const size_t integerRoom = kMostValueNibbles - (negative ? 1 : 0);
    const double largest = std::pow(10.0, static_cast<double>(integerRoom)) - 1;
    // Infinities end here too, so Fixed gets finite numbers only.
    if (std::fabs(value) >= largest) return Largest(negative, integerRoom);
    // Fewer places until the text fits; rounding may still carry into a
    // longer integer part, which the next round handles.
    for (int places = kMostFractionDigits; places >= 0; --places) {
        // 1234567890.123456 has 17 characters at six places, so it goes out as 1234567890.12346.
        const std::string text = Fixed(value, places);
        if (text.size() <= kMostValueNibbles) return text;
    }
    return Largest(negative, integerRoom);
}

void NibbleWriter::PutByte(uint32_t value) {
    Put(static_cast<uint8_t>(value >> 4 & 0xF));
    Put(static_cast<uint8_t>(value & 0xF));
}

// 20240315 at 00:00 gives the bytes 03 0F 07 E8 00 00.
void NibbleWriter::Stamp(int32_t yyyymmdd, int hour, int minute) {
    PutByte(static_cast<uint32_t>(yyyymmdd / 100 % 100));
    PutByte(static_cast<uint32_t>(yyyymmdd % 100));
    const auto year = static_cast<uint32_t>(yyyymmdd / 10000);
    PutByte(year >> 8 & 0xFF);
    PutByte(year & 0xFF);
    PutByte(static_cast<uint32_t>(hour));
    PutByte(static_cast<uint32_t>(minute));
}

void NibbleWriter::Value(double value, bool lastOfRecord) {
    // Not-a-number adds no digits, but its end mark is still written, so later values keep their
    // position.
    for (const char c : ValueText(value)) {
        if (c == '-')
            Put(kNibbleMinus);
        else if (c == '.')
            Put(kNibblePoint);
        else
            Put(static_cast<uint8_t>(c - '0'));
    }
    Put(lastOfRecord ? kNibbleEndRecord : kNibbleEndValue);
}

void NibbleWriter::Append(const NibbleWriter& other) {
    m_nibbles.insert(m_nibbles.end(), other.m_nibbles.begin(), other.m_nibbles.end());
}

std::vector<uint8_t> NibbleWriter::Bytes() const {
    std::vector<uint8_t> bytes((m_nibbles.size() + 1) / 2, 0);
    for (size_t i = 0; i < m_nibbles.size(); ++i)
        bytes[i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? m_nibbles[i] << 4 : m_nibbles[i]);
    // The nibbles 1, 2, C become the bytes 12 CF.
    if (m_nibbles.size() % 2 == 1) bytes.back() |= kNibbleFiller;
    return bytes;
}

}  // namespace ownserver
