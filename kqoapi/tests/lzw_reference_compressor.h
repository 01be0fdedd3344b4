#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kqoapi::testing {

// Packs codes least significant bit first; the last byte is padded with zero bits.
class CodePacker {
public:
    void Put(int code, int width) {
        m_bits |= static_cast<std::uint64_t>(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            m_bytes.push_back(static_cast<unsigned char>(m_bits));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    void Align() {
        if (m_count > 0) m_bytes.push_back(static_cast<unsigned char>(m_bits));
        m_bits = 0;
        m_count = 0;
    }
    std::vector<unsigned char> Finish() {
        Align();
        return m_bytes;
    }

private:
    std::vector<unsigned char> m_bytes;
    std::uint64_t m_bits = 0;
    int m_count = 0;
};

// Codes of one fixed width, packed.
inline std::vector<unsigned char> PackCodes(const std::vector<int>& codes, int width = 9) {
    CodePacker packer;
    for (int code : codes) packer.Put(code, width);
    return packer.Finish();
}

struct LzwOptions {
    int maxWidth = 12;
    bool leadingClear = false;
    int clearEvery = 0;  // codes between clear codes; 0: never
};

// A greedy LZW compressor for the reply-body format, written from the format's rules rather
// than from the decoder: it mirrors what the reading side will have in its table when each
// code arrives (an entry for every code after the first of a table, the width growing after
// the entry that reaches the width's mask, the table starting over after the entry that
// reaches the mask of the maximum width).
class LzwReferenceCompressor {
public:
    explicit LzwReferenceCompressor(LzwOptions options) : m_options(options) {}

    std::vector<unsigned char> Compress(const std::vector<unsigned char>& data) {
        std::size_t i = 0;
        if (m_options.leadingClear && !data.empty()) {
            m_packer.Put(256, 9);
            m_packer.Align();
            Literal(data[i++]);
        }
        int current = -1;
        for (; i < data.size(); ++i) {
            const unsigned char byte = data[i];
            if (current < 0) {
                if (m_pendingPrefix >= 0) m_dictionary[Key(m_pendingPrefix, byte)] = m_nextFree;
                m_pendingPrefix = -1;
                current = byte;
                continue;
            }
            const auto found = m_dictionary.find(Key(current, byte));
            if (found != m_dictionary.end()) {
                current = found->second;
                continue;
            }
            const bool startedOver = Emit(current);
            if (m_options.clearEvery > 0 && m_emitted % m_options.clearEvery == 0) {
                m_packer.Put(256, m_width);
                StartOver();
                Literal(byte);
                current = -1;
                continue;
            }
            // The entry that spans a table start-over names a code of the old table; this
            // compressor never matches through it but counts its number.
            if (!startedOver) m_dictionary[Key(current, byte)] = m_nextFree;
            current = byte;
        }
        if (current >= 0) Emit(current);
        return m_packer.Finish();
    }

private:
    static std::uint32_t Key(int prefix, unsigned char byte) {
        return static_cast<std::uint32_t>(prefix) << 8 | byte;
    }

    void StartOver() {
        m_width = 9;
        m_nextFree = 257;
        m_dictionary.clear();
    }

    // A literal right after a clear code: it adds no entry, and the next string extends it.
    void Literal(unsigned char byte) {
        m_packer.Put(byte, 9);
        m_readerHasPrevious = true;
        m_pendingPrefix = byte;
    }

    // True when the reading side starts its table over after this code.
    bool Emit(int code) {
        m_packer.Put(code, m_width);
        ++m_emitted;
        const bool hadPrevious = m_readerHasPrevious;
        m_readerHasPrevious = true;
        if (!hadPrevious) return false;
        const int entry = m_nextFree;
        if (entry >= (1 << m_width) - 1) {
            if (m_width == m_options.maxWidth) {
                StartOver();
                return true;
            }
            ++m_width;
        }
        m_nextFree = entry + 1;
        return false;
    }

    LzwOptions m_options;
    CodePacker m_packer;
    std::unordered_map<std::uint32_t, int> m_dictionary;
    int m_width = 9;
    int m_nextFree = 257;
    bool m_readerHasPrevious = false;
    int m_pendingPrefix = -1;
    long m_emitted = 0;
};

inline std::vector<unsigned char> LzwCompress(const std::vector<unsigned char>& data,
                                              LzwOptions options = {}) {
    return LzwReferenceCompressor(options).Compress(data);
}

}  // namespace kqoapi::testing
