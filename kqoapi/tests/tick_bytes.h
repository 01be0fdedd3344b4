/*
 * Builds the octets of tick records as they travel on the wire, for tests to feed to the reply
 * reader. TickBytes starts as a basic 20-octet record; Extra turns it into an extended one, and
 * Smart lays out typed fields and hands them to Extra. Concat then joins finished records into one
 * message body.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "kqoapi/tests/reply_bytes.h"

namespace kqoapi::testing {

// IBM hexadecimal float of a value that has an exact 24-bit fraction.
inline std::uint32_t ToIbm(double value) {
    // Zero has no leading digit, so the scaling loop below would never end for it.
    if (value == 0.0) return 0;
    std::uint32_t sign = value < 0 ? 0x80000000u : 0;
    double m = std::fabs(value);
    int exponent = 64;
    // Scales by 16 until the fraction lies in [1/16, 1), with the exponent kept in excess 64. For
    // 12.5 one division gives 0.78125 and exponent 65, so the result is 0x41C80000; 0.03125 is
    // multiplied once, giving 0x3F800000.
    while (m >= 1.0) {
        m /= 16.0;
        ++exponent;
    }
    while (m < 1.0 / 16.0) {
        m *= 16.0;
        --exponent;
    }
    return sign | static_cast<std::uint32_t>(exponent) << 24 |
           static_cast<std::uint32_t>(std::lround(m * 16777216.0));
}

// Goes out as form, body length, two octets of id and the body, so form and length must each fit
// one octet. Form 1, id 300 and a 4-octet body start 01 04 01 2C.
struct SmartFieldBytes {
    int form;
    int id;
    std::vector<unsigned char> body;
};

// A wire tick record: the basic 20 bytes, or an extended record with its extra words.
struct TickBytes {
    WireRecord r{20};

    TickBytes(std::int32_t id, int type, double price, std::int32_t size, std::int32_t time) {
        r.Word(0, id).Word(4, ToIbm(price)).Word(8, size).Byte(14, static_cast<unsigned>(type));
        r.Word(16, time);
    }
    // Makes the record extended with the given extra bytes (padded to whole words).
    TickBytes& Extra(std::vector<unsigned char> extra, bool smart) {
        while (extra.size() % 4 != 0) extra.push_back(0);
        // Also drops what an earlier call appended, so a second call replaces the extra octets
        // instead of adding to them.
        r.bytes.resize(24);
        // Bit 27 of the id word marks the record extended: id 42 becomes 0x0800002A.
        r.Word(0, (static_cast<std::uint32_t>(r.bytes[0]) << 24 | r.bytes[1] << 16 |
                   r.bytes[2] << 8 | r.bytes[3]) |
                      0x8000000);
        // The count is in words and has one octet, which limits the extra part to 255 words, or
        // 1020 octets.
        r.Byte(21, static_cast<unsigned>(extra.size() / 4)).Byte(22, smart ? 0x80 : 0);
        r.bytes.insert(r.bytes.end(), extra.begin(), extra.end());
        return *this;
    }
    // Extended with one leading word and then the smart fields.
    TickBytes& Smart(std::uint32_t firstWord, std::initializer_list<SmartFieldBytes> fields) {
        std::vector<unsigned char> extra = {static_cast<unsigned char>(firstWord >> 24),
                                            static_cast<unsigned char>(firstWord >> 16),
                                            static_cast<unsigned char>(firstWord >> 8),
                                            static_cast<unsigned char>(firstWord)};
        // Fields follow each other unpadded; only the end is padded, by Extra. The first word and
        // one field with a 3-octet body make 11 octets, sent as 12 and counted as 3 words.
        for (const auto& f : fields) {
            extra.push_back(static_cast<unsigned char>(f.form));
            extra.push_back(static_cast<unsigned char>(f.body.size()));
            extra.push_back(static_cast<unsigned char>(f.id >> 8));
            extra.push_back(static_cast<unsigned char>(f.id));
            extra.insert(extra.end(), f.body.begin(), f.body.end());
        }
        return Extra(extra, true);
    }
};

inline std::vector<unsigned char> Concat(std::initializer_list<TickBytes> ticks) {
    std::vector<unsigned char> out;
    for (const auto& t : ticks) out.insert(out.end(), t.r.bytes.begin(), t.r.bytes.end());
    return out;
}

// Most significant octet first whatever the host's order: 0x01020304 becomes 01 02 03 04.
inline std::vector<unsigned char> NetBytes(std::initializer_list<std::uint32_t> words) {
    std::vector<unsigned char> out;
    for (auto w : words) {
        out.insert(out.end(),
                   {static_cast<unsigned char>(w >> 24), static_cast<unsigned char>(w >> 16),
                    static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w)});
    }
    return out;
}

}  // namespace kqoapi::testing
