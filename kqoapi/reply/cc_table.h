#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace kqoapi {

// Condition-code table of the cc-strings feature, kept as the byte block the feature reply
// delivered (network order):
//   int32 level count (1 to 8), then per level {int32 word index, int32 shift, int32 mask};
//   int32 root count, then the nodes depth first, 13 bytes each: int32 child count, 4
//   characters of text, a code byte, int32 count of all nodes below it.
// A tick's level-L bit field is (word[index] >> shift) AND mask; decoding descends through the
// node whose code equals each level's field and joins the nodes' texts with commas.
class CcTable {
public:
    static constexpr std::size_t kMaxText = 45;
    static constexpr int kMaxLevels = 8;

    explicit CcTable(std::span<const unsigned char> block) : m_block(block) {}

    // The text of a tick's words (at most kMaxText characters); 0, or -994 (bad head), -995
    // (a node past the end), -996 (a subtree count past the end) or -997 (a level reading a
    // word the tick doesn't have), with an empty text.
    int Decode(const std::uint32_t* words, int wordCount, std::string& text) const;

private:
    std::span<const unsigned char> m_block;
};

using CcKey = std::array<std::int32_t, 3>;

// The feature's process-wide state: the table, the key each monitor id was registered with, and
// the key of the time series being read.
struct CcState {
    std::vector<unsigned char> table;  // empty: no table delivered
    std::unordered_map<std::int32_t, CcKey> keys;
    std::optional<CcKey> currentKey;
};

CcState& GetCcState();

// The cc text of a monitored tick under its monitor's key: 0, -2002 when there is no key or no
// table, or the table's error.
int CcTextOfTick(std::int32_t monitorId, const std::uint32_t* words, int wordCount,
                 std::string& text);
// The same under the current key of a time series.
int CcTextUnderCurrentKey(const std::uint32_t* words, int wordCount, std::string& text);

}  // namespace kqoapi
