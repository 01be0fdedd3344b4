#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kqocomm {

// Writes BER elements the way the VWAP responses travel: records and arrays as constructed
// elements of indefinite length closed by end-of-contents, members with context-specific tags
// equal to their ids (all below 31, so one identifier octet each), integers in their shortest
// two's-complement form, texts with definite lengths.
class BerWriter {
public:
    // A universal SEQUENCE (30 80), a record of its own or an element of an array.
    void BeginSequence();
    // A constructed member [id] (A0+id 80): an array, or a record inside a record, whose
    // members follow directly.
    void BeginMember(int id);
    // Closes the innermost of the two above (00 00).
    void End();

    void IntegerMember(int id, int64_t value);
    void TextMember(int id, std::string_view text);

    const std::vector<uint8_t>& Bytes() const { return m_out; }

private:
    void Length(size_t length);
    void IntegerContents(int64_t value);

    std::vector<uint8_t> m_out;
};

}  // namespace kqocomm
