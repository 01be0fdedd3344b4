#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The item last read from a CTaggedFile. Its data (blob bytes, or the
// NUL-terminated text of a string item) belongs to the item and is replaced by
// the next read, so callers copy what they keep.
class CTaggedItem {
public:
    enum Type : uint8_t {
        kNone = 0,
        kBlob = 1,
        kInt = 2,
        kDouble = 3,
        kString = 4,
        kLongString = 5,
    };

    uint8_t GetType() const { return m_type; }
    int32_t GetTag() const { return m_tag; }
    int32_t GetInt() const { return m_int; }
    double GetDouble() const { return m_double; }
    // The text of a string item (types 4 and 5), else null.
    const char* GetText() const;
    // The whole text of a string item, NUL characters included (a text
    // stored with its characters complemented may hold them); empty for any
    // other item.
    std::string_view GetTextBytes() const;
    // The bytes of a blob item and their count, else null and 0.
    const uint8_t* GetBlob(int32_t* length) const;

    void Clear();

private:
    friend class CTaggedFile;

    uint8_t m_type = kNone;
    int32_t m_tag = 0;
    int32_t m_int = 0;
    double m_double = 0.0;
    std::vector<uint8_t> m_data;
};
