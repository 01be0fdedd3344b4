/*
 * Converts a block to and from its byte form: magic, item count and byte total as network words,
 * then each item as a length and its data. UBlockTotalSize tells how large a buffer UBlockToBuffer
 * needs. For reading, UBlockFromSizedBuffer checks the header, has ReadItems insert the items and
 * rewinds the cursor, while UBlockFromBuffer only derives a size from the header and passes it on.
 * Reading needs an empty block, and a read that fails among the items empties it again.
 */
#include <climits>
#include <cstdint>
#include <cstring>

#include "kqoapi/api/ublock_exports.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/ublock/ublock_items.h"
#include "kqoapi/ublock/ublock_registry.h"

using kqoapi::UBlock;

namespace {

bool IsEmpty(const UBlock& block) {
    return block.count == 0 && block.bytes == 0 && block.cursor == nullptr &&
           block.first == nullptr;
}

// Reads the items of a serialised form whose header was checked; every length is checked
// against the bytes the header declares before it is used.
int ReadItems(UBlock& block, const unsigned char* in, std::int32_t count, std::int32_t bytes) {
    // Computed in 64 bits, since the header size plus a byte count near INT_MAX would overflow an
    // int.
    const std::int64_t end = static_cast<std::int64_t>(kqoapi::kUBlockHeaderSize) + bytes;
    std::int64_t offset = kqoapi::kUBlockHeaderSize;
    for (std::int32_t i = 0; i < count; ++i) {
        if (end - offset < kqoapi::kUBlockItemHeaderSize) return kqoapi::kUBlockMalformed;
        const std::int32_t length = kqoapi::ReadNetworkWord(in + offset);
        offset += kqoapi::kUBlockItemHeaderSize;
        if (length <= 0) return kqoapi::kUBlockBadLength;
        // Compared with what is left rather than added to the offset: with 8 bytes left, a length
        // of 9 is refused before any data is read.
        if (length > end - offset) return kqoapi::kUBlockMalformed;
        if (kqoapi::UBlockInsertItem(block, length, in + offset) != 0) {
            return kqoapi::kUBlockBadLength;
        }
        offset += length;
    }
    // The items must use up the declared bytes exactly, so bytes left over after the last one are
    // an error too.
    return offset == end ? 0 : kqoapi::kUBlockMalformed;
}

}  // namespace

extern "C" int UBlockTotalSize(const UBlock* block) {
    if (!kqoapi::IsValidUBlock(block)) return kqoapi::kUBlockInvalid;
    return block->bytes + kqoapi::kUBlockHeaderSize;
}

extern "C" int UBlockToBuffer(const UBlock* block, void* buffer) {
    if (!kqoapi::IsValidUBlock(block) || buffer == nullptr) return kqoapi::kUBlockInvalid;
    auto* out = static_cast<unsigned char*>(buffer);
    kqoapi::WriteNetworkWord(out, kqoapi::kUBlockMagic);
    kqoapi::WriteNetworkWord(out + 4, block->count);
    kqoapi::WriteNetworkWord(out + 8, block->bytes);
    // Items that no longer add up to the counts are written only as far as the size the caller
    // was given.
    const std::int64_t end = static_cast<std::int64_t>(kqoapi::kUBlockHeaderSize) + block->bytes;
    std::int64_t offset = kqoapi::kUBlockHeaderSize;
    std::int32_t walked = 0;
    for (const kqoapi::UBlockItem* item = block->first; item != nullptr; item = item->next) {
        if (end - offset <
            kqoapi::kUBlockItemHeaderSize + static_cast<std::int64_t>(item->length)) {
            return kqoapi::kUBlockMismatch;
        }
        kqoapi::WriteNetworkWord(out + offset, item->length);
        std::memcpy(out + offset + kqoapi::kUBlockItemHeaderSize, item->Bytes(),
                    static_cast<std::size_t>(item->length));
        offset += kqoapi::kUBlockItemHeaderSize + item->length;
        ++walked;
    }
    // The byte total includes the item headers: items of 5 and 3 bytes must give 2 *
    // kUBlockItemHeaderSize + 8. On a mismatch the buffer has already been partly written.
    return walked == block->count && offset == end ? 0 : kqoapi::kUBlockMismatch;
}

extern "C" int UBlockFromSizedBuffer(UBlock* block, const void* buffer, int size) {
    if (!kqoapi::IsValidUBlock(block) || buffer == nullptr) return kqoapi::kUBlockInvalid;
    if (!IsEmpty(*block)) return kqoapi::kUBlockMismatch;
    const auto* in = static_cast<const unsigned char*>(buffer);
    // The size is tested first, so the header words are read only from a buffer that can hold
    // them.
    if (size < kqoapi::kUBlockHeaderSize || kqoapi::ReadNetworkWord(in) != kqoapi::kUBlockMagic) {
        return kqoapi::kUBlockMalformed;
    }
    const std::int32_t count = kqoapi::ReadNetworkWord(in + 4);
    const std::int32_t bytes = kqoapi::ReadNetworkWord(in + 8);
    // The size is at least the header size here, so the subtraction can't go negative. A byte
    // total below the space available is accepted, and what follows it is ignored.
    if (count < 0 || bytes < 0 || bytes > size - kqoapi::kUBlockHeaderSize) {
        return kqoapi::kUBlockMalformed;
    }
    const int result = ReadItems(*block, in, count, bytes);
    // A block left half filled by a damaged body would carry its items into the next read.
    if (result != 0) {
        kqoapi::UBlockFreeItems(*block);
        return result;
    }
    block->cursor = block->first;
    return 0;
}

extern "C" int UBlockFromBuffer(UBlock* block, const void* buffer) {
    if (!kqoapi::IsValidUBlock(block) || buffer == nullptr) return kqoapi::kUBlockInvalid;
    if (!IsEmpty(*block)) return kqoapi::kUBlockMismatch;
    // Read before any size is known, so the buffer must hold at least the 12 bytes up to the end
    // of this word.
    const std::int32_t declared =
        kqoapi::ReadNetworkWord(static_cast<const unsigned char*>(buffer) + 8);
    int size = kqoapi::kUBlockHeaderSize;
    // Avoids overflowing the sum. A total too large for an int size, or a negative one, still gets
    // a valid size here, and the sized reader then refuses it as malformed.
    if (declared > INT_MAX - kqoapi::kUBlockHeaderSize)
        size = INT_MAX;
    else if (declared > 0)
        size += declared;
    return UBlockFromSizedBuffer(block, buffer, size);
}
