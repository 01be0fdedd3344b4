/*
 * Turns the condition bits of a tick into short text by walking a depth-first node table straight
 * from its delivered bytes. The two lookup functions only check that a table and a key exist, then
 * build a CcTable view over the shared state's bytes, so the table must stay unchanged while a
 * decode runs.
 */
#include "kqoapi/reply/cc_table.h"

#include <algorithm>

#include "kqoapi/monitor/wire_words.h"

namespace kqoapi {
namespace {

constexpr int kBadHead = -994;
constexpr int kNodePastEnd = -995;
constexpr int kSubtreePastEnd = -996;
constexpr int kBadWord = -997;
constexpr int kNoKeyOrTable = -2002;
constexpr std::size_t kNodeSize = 13;

struct Level {
    std::int32_t word;
    std::int32_t shift;
    std::uint32_t mask;
};

// Text ends at the first space or NUL, and a blank node adds no comma: "AB" after "X" gives
// "X,AB".
void AppendText(const unsigned char* node, std::string& text) {
    std::string part;
    for (int i = 4; i < 8 && node[i] != ' ' && node[i] != 0; ++i)
        part.push_back(static_cast<char>(node[i]));
    if (part.empty()) return;
    if (!text.empty()) part.insert(part.begin(), ',');
    text += part;
    if (text.size() > CcTable::kMaxText) text.resize(CcTable::kMaxText);
}

}  // namespace

int CcTable::Decode(const std::uint32_t* words, int wordCount, std::string& text) const {
    text.clear();
    const unsigned char* p = m_block.data();
    const std::size_t size = m_block.size();
    if (size < 4) return kBadHead;
    const std::int32_t levelCount = ReadNetworkWord(p);
    if (levelCount < 1 || levelCount > kMaxLevels) return kBadHead;
    // With 2 levels the root count sits at 4 + 24 = 28, so at least 32 bytes are needed.
    std::size_t at = 4 + 12 * static_cast<std::size_t>(levelCount);
    if (size < at + 4) return kBadHead;
    Level levels[kMaxLevels];
    for (int i = 0; i < levelCount; ++i) {
        const unsigned char* l = p + 4 + 12 * i;
        levels[i] = {ReadNetworkWord(l), ReadNetworkWord(l + 4),
                     static_cast<std::uint32_t>(ReadNetworkWord(l + 8))};
        if (levels[i].shift < 0 || levels[i].shift > 31) return kBadHead;
    }
    std::int64_t siblings = ReadNetworkWord(p + at);
    at += 4;
    for (int level = 0; level < levelCount && siblings > 0; ++level) {
        const Level& l = levels[level];
        if (l.word < 0 || l.word >= wordCount) {
            text.clear();
            return kBadWord;
        }
        // For example, word 0x230 with shift 4 and mask 0xF gives field 3.
        const std::uint32_t field = (words[l.word] >> l.shift) & l.mask;
        bool found = false;
        for (; siblings > 0; --siblings) {
            // Both ways of advancing keep at within size, so this unsigned subtraction can't wrap.
            if (size - at < kNodeSize) {
                text.clear();
                return kNodePastEnd;
            }
            const unsigned char* node = p + at;
            const std::int32_t below = ReadNetworkWord(node + 9);
            // The quotient is at least 1 after the check above. With 65 bytes left 5 nodes fit, so
            // at most 4 may lie below this one.
            if (below < 0 || static_cast<std::uint64_t>(below) > (size - at) / kNodeSize - 1) {
                text.clear();
                return kSubtreePastEnd;
            }
            if (node[8] == field) {
                AppendText(node, text);
                // Children follow their parent directly, so the next level starts right behind
                // this node.
                siblings = ReadNetworkWord(node);
                at += kNodeSize;
                found = true;
                break;
            }
            // Skips the node with its whole subtree: 2 nodes below mean 39 bytes.
            at += kNodeSize * (1 + static_cast<std::size_t>(below));
        }
        // An unmatched field is no error; the text gathered so far stands.
        if (!found) break;
    }
    return 0;
}

CcState& GetCcState() {
    static CcState state;
    return state;
}

int CcTextOfTick(std::int32_t monitorId, const std::uint32_t* words, int wordCount,
                 std::string& text) {
    text.clear();
    const CcState& state = GetCcState();
    if (state.table.empty() || !state.keys.contains(monitorId)) return kNoKeyOrTable;
    return CcTable(state.table).Decode(words, wordCount, text);
}

int CcTextUnderCurrentKey(const std::uint32_t* words, int wordCount, std::string& text) {
    text.clear();
    const CcState& state = GetCcState();
    if (state.table.empty() || !state.currentKey) return kNoKeyOrTable;
    return CcTable(state.table).Decode(words, wordCount, text);
}

}  // namespace kqoapi
