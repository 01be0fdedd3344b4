#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kqoapi {

// Decoded smart tick: int32 field id, value type, value length, reserved word, then the value.
inline constexpr int kSmartTickHeadSize = 16;
// The smart tick that stands in for none: id 0, type 0, length 1 and a NUL.
inline constexpr int kEmptySmartTickSize = kSmartTickHeadSize + 1;

enum SmartValueType : std::int32_t {
    kSmartNone = 0,
    kSmartText = 1,
    kSmartInt = 2,
    kSmartDouble = 3,
    kSmartDateText = 5,
    kSmartTime = 6,
    kSmartWord = 10,
};

// A tagged field inside a tick record: form byte, body length byte, int16 field id, body.
struct SmartField {
    std::int8_t form;
    std::int32_t fieldId;
    const unsigned char* body;
    int bodyLength;
};

inline constexpr int kSmartFieldHeadSize = 4;

// Reads the field at element; false when its head or its body would run past end.
bool ReadSmartField(const unsigned char* element, const unsigned char* end, SmartField& field);

// One smart-tick block under construction: the count, then the ticks back to back.
struct SmartTickBlock {
    std::int32_t count = 0;
    std::vector<unsigned char> ticks;

    void Append(std::int32_t fieldId, std::int32_t valueType, const void* value,
                std::int32_t length, std::int32_t reserved = 0);
    // A text smart tick of `size` bytes and the NUL they lack.
    void AppendText(std::int32_t fieldId, const unsigned char* text, std::int32_t size);
    void AppendEmpty() { Append(0, kSmartNone, "", 1); }
    void Clear() {
        count = 0;
        ticks.clear();
    }
    // Bytes of the block as the reply record holds it; a block without ticks carries one empty
    // tick.
    long WrittenSize() const;
    // Writes the block's WrittenSize() bytes at `out`.
    void WriteAt(unsigned char* out) const;
    bool Holds(std::int32_t fieldId) const;

private:
    // Appends a smart tick's head and room for its value; where the value goes.
    unsigned char* AppendHead(std::int32_t fieldId, std::int32_t valueType, std::int32_t length,
                              std::int32_t reserved);
};

// Decodes a field by its form into one smart tick; forms of 64 and above give the empty tick, a
// body too short for its form gives a tick without value.
void AppendSmartField(const SmartField& field, std::int32_t tzOffset, SmartTickBlock& block);

}  // namespace kqoapi
