/*
 * Steps through the records of a payload that may be split over several blob buffers. The
 * constructor reads the 8-octet head and caps the record count; next() then checks the record at
 * d_next and leaves a pointer to it, into the blob when it lies in one buffer, otherwise into
 * d_scratch. key(), word() and code() read through that pointer without a check, so they need a
 * next() that returned true, and a later step may overwrite d_scratch.
 */
#include "kqoapi/vwap/subscription_data_iterator.h"

#include <algorithm>
#include <cstring>

namespace kqoapi {
namespace {

std::uint32_t Load32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Length in words of a record, from its head.
std::int64_t RecordWords(const unsigned char* head) {
    std::int64_t words = head[13];
    // The extension supplies the two upper bytes: octets 13, 16 and 17 of 5, 0 and 1 give 256 + 5
    // = 261 words, so 1044 octets.
    if ((head[12] & 1) != 0) words |= std::int64_t{head[16]} << 16 | std::int64_t{head[17]} << 8;
    return words;
}

}  // namespace

SubscriptionDataIterator::SubscriptionDataIterator(const OstraneLP::ctqma_Blob& blob)
    : d_blob(blob) {
    unsigned char head[k_HEAD_SIZE];
    if (!copyOut(0, k_HEAD_SIZE, head)) return;
    d_headWord = Load32(head);
    const std::int64_t announced = Load32(head + 4);
    // A payload of 40 octets has room for (40 - 8) / 16 = 2 record heads, so an announced 1000
    // becomes 2.
    d_recordCount =
        std::min<std::int64_t>(announced, (d_blob.length() - k_HEAD_SIZE) / k_RECORD_HEAD_SIZE);
}

const unsigned char* SubscriptionDataIterator::contiguous(std::int64_t offset, int count) const {
    std::int64_t start = 0;
    for (int i = 0; i < d_blob.numBuffers(); ++i) {
        const OstraneLP::ctqma_BlobBuffer& buffer = d_blob.buffer(i);
        const std::int64_t end = start + buffer.size();
        if (offset < end) {
            // The first buffer ending after the offset holds the first octet; a range that runs
            // past this buffer can't be in one piece.
            if (offset + count > end) return nullptr;
            return reinterpret_cast<const unsigned char*>(buffer.data()) + (offset - start);
        }
        start = end;
    }
    return nullptr;
}

bool SubscriptionDataIterator::copyOut(std::int64_t offset, int count, unsigned char* out) const {
    if (offset < 0 || count < 0 || offset + count > d_blob.length()) return false;
    std::int64_t start = 0;
    for (int i = 0; i < d_blob.numBuffers() && count > 0; ++i) {
        const OstraneLP::ctqma_BlobBuffer& buffer = d_blob.buffer(i);
        const std::int64_t end = start + buffer.size();
        if (offset < end) {
            const auto take = static_cast<int>(std::min<std::int64_t>(count, end - offset));
            std::memcpy(out, buffer.data() + (offset - start), static_cast<std::size_t>(take));
            out += take;
            offset += take;
            count -= take;
        }
        start = end;
    }
    return count == 0;
}

bool SubscriptionDataIterator::next() {
    d_record_p = nullptr;
    if (d_taken >= d_recordCount) return false;
    const std::int64_t at = d_next;
    const std::int64_t payload = d_blob.length();
    unsigned char head[k_EXTENDED_RECORD_HEAD_SIZE];
    if (!copyOut(at, k_RECORD_HEAD_SIZE, head)) return false;
    const int headLength = (head[12] & 1) != 0 ? k_EXTENDED_RECORD_HEAD_SIZE : k_RECORD_HEAD_SIZE;
    // Octets 16 to 19 are fetched only once octet 12 says they exist, since a plain record may end
    // the payload right after octet 15.
    if (headLength > k_RECORD_HEAD_SIZE &&
        !copyOut(at + k_RECORD_HEAD_SIZE, headLength - k_RECORD_HEAD_SIZE,
                 head + k_RECORD_HEAD_SIZE))
        return false;
    const std::int64_t length = 4 * RecordWords(head);
    // A length of 0 would keep d_next in place forever. On failure d_next and d_taken stay as they
    // were, so another call stops at the same record.
    if (length == 0 || length < headLength || length > payload - at) return false;
    // 24 bits of words times 4 stay below 2^26, so the cast loses nothing.
    const auto octets = static_cast<int>(length);
    const unsigned char* record = contiguous(at, octets);
    if (record == nullptr) {
        if (octets > k_SCRATCH_SIZE || !copyOut(at, octets, d_scratch)) return false;
        record = d_scratch;
    }
    d_record_p = record;
    d_recordLength = octets;
    d_headLength = headLength;
    d_next = at + length;
    ++d_taken;
    return true;
}

std::int64_t SubscriptionDataIterator::key() const {
    return static_cast<std::int64_t>(std::uint64_t{Load32(d_record_p)} << 32 |
                                     Load32(d_record_p + 4));
}

std::uint32_t SubscriptionDataIterator::word() const {
    return Load32(d_record_p + 8);
}

std::uint32_t SubscriptionDataIterator::code() const {
    // Octets 14-15 of 0x0102 and, in an extended head, 18-19 of 0x0003 give 0x00030102.
    std::uint32_t code = static_cast<std::uint32_t>(d_record_p[14] << 8 | d_record_p[15]);
    if (d_headLength == k_EXTENDED_RECORD_HEAD_SIZE)
        code |= static_cast<std::uint32_t>(d_record_p[18] << 8 | d_record_p[19]) << 16;
    return code;
}

}  // namespace kqoapi
