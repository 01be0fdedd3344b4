#include "services/kqocomm/codec/lzw_compressor.h"

#include <algorithm>

namespace kqocomm {
namespace {

constexpr uint32_t kClearCode = 256;
constexpr uint32_t kFirstFreeCode = 257;
constexpr int kFirstWidth = 9;
// A reader keeps at most this many bytes of one code's string.
constexpr size_t kLongestString = 1024;

// Codes packed least significant bit first.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : m_out(out) {}

    void Write(uint32_t code, int width) {
        m_bits |= static_cast<uint64_t>(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            m_out.push_back(static_cast<uint8_t>(m_bits));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    // The rest of a started byte is left empty.
    void ToByteBoundary() {
        if (m_count == 0) return;
        m_out.push_back(static_cast<uint8_t>(m_bits));
        m_bits = 0;
        m_count = 0;
    }

private:
    std::vector<uint8_t>& m_out;
    uint64_t m_bits = 0;
    int m_count = 0;
};

// Strings of the table by (code of the string without its last byte, last byte), in an open
// hash table twice as large as the codes it can hold.
class StringTable {
public:
    explicit StringTable(int maxBits) : m_slots(size_t{2} << maxBits), m_mask(m_slots.size() - 1) {
        Clear();
    }

    void Clear() { std::fill(m_slots.begin(), m_slots.end(), Slot{}); }

    // The code of prefix + byte, or 0 when the table lacks it (0 is never a string's code).
    uint32_t Find(uint32_t prefix, uint8_t byte) const {
        const uint32_t key = Key(prefix, byte);
        for (size_t at = Hash(key);; at = (at + 1) & m_mask) {
            if (m_slots[at].code == 0) return 0;
            if (m_slots[at].key == key) return m_slots[at].code;
        }
    }

    void Add(uint32_t prefix, uint8_t byte, uint32_t code) {
        const uint32_t key = Key(prefix, byte);
        size_t at = Hash(key);
        while (m_slots[at].code != 0) at = (at + 1) & m_mask;
        m_slots[at] = {key, code};
    }

private:
    struct Slot {
        uint32_t key = 0;
        uint32_t code = 0;
    };
    static uint32_t Key(uint32_t prefix, uint8_t byte) { return prefix << 8 | byte; }
    size_t Hash(uint32_t key) const { return (key * 2654435761u >> 7) & m_mask; }

    std::vector<Slot> m_slots;
    size_t m_mask;
};

class Compressor {
public:
    Compressor(int maxBits, std::vector<uint8_t>& out)
        : m_maxBits(maxBits), m_table(maxBits), m_writer(out) {}

    void WriteClear() {
        m_writer.Write(kClearCode, kFirstWidth);
        m_writer.ToByteBoundary();
    }

    void Compress(std::span<const uint8_t> input) {
        if (input.empty()) return;
        uint32_t string = input[0];
        size_t length = 1;
        for (const uint8_t byte : input.subspan(1)) {
            if (length < kLongestString) {
                if (const uint32_t longer = m_table.Find(string, byte); longer != 0) {
                    string = longer;
                    ++length;
                    continue;
                }
            }
            const bool newTable = Emit(string);
            if (newTable) {
                m_table.Clear();
                m_nextCode = kFirstFreeCode;
            }
            // After a new table, the reader's first entry joins a code of the old table to
            // this byte: it holds its number but is never used, as its meaning would change
            // once the old code's number is given again.
            if (!newTable) m_table.Add(string, byte, m_nextCode);
            ++m_nextCode;
            string = byte;
            length = 1;
        }
        Emit(string);
        m_writer.ToByteBoundary();
    }

private:
    // Writes a code at the reader's width, then does what the reader does on reading it: from
    // its second code on it adds an entry, widens after the entry at its width's mask, and
    // starts a new table when that would pass the widest code. True when it did.
    bool Emit(uint32_t code) {
        m_writer.Write(code, m_readerWidth);
        if (m_emitted++ == 0) return false;
        const uint32_t entry = m_readerNext++;
        if (entry < (1u << m_readerWidth) - 1) return false;
        if (++m_readerWidth <= m_maxBits) return false;
        m_readerWidth = kFirstWidth;
        m_readerNext = kFirstFreeCode;
        return true;
    }

    int m_maxBits;
    StringTable m_table;
    BitWriter m_writer;
    uint32_t m_nextCode = kFirstFreeCode;
    uint64_t m_emitted = 0;
    int m_readerWidth = kFirstWidth;
    uint32_t m_readerNext = kFirstFreeCode;
};

}  // namespace

std::vector<uint8_t> LzwCompress(std::span<const uint8_t> input, LzwOptions options) {
    std::vector<uint8_t> out;
    if (input.empty()) return out;
    out.reserve(input.size() / 2 + 16);
    Compressor compressor(std::clamp(options.maxBits, kFirstWidth, 15), out);
    if (options.leadingClear) compressor.WriteClear();
    compressor.Compress(input);
    return out;
}

}  // namespace kqocomm
