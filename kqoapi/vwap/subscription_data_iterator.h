#pragma once

#include <cstdint>

#include "kqoapi/groups/ctq/ctqma_blob.h"

namespace kqoapi {

// Walks the records of a subscription data payload (message type 1213) held in a blob. The
// payload starts with an 8-octet head {word, record count}; the records follow one after the
// other, all big-endian. A record head is 16 octets, 20 when bit 0 of its octet 12 is set:
//   0-7 key, 8-11 word, 12 flags, 13 length in words with the head (bits 7-0), 14-15 code;
//   extended: 16 length bits 23-16, 17 length bits 15-8, 18-19 code bits 31-16.
// Its fields run from the end of the head to the end of the record.
class SubscriptionDataIterator {
public:
    // Where a record lying across two blob buffers is copied.
    static constexpr int k_SCRATCH_SIZE = 2048;
    static constexpr int k_HEAD_SIZE = 8;
    static constexpr int k_RECORD_HEAD_SIZE = 16;
    static constexpr int k_EXTENDED_RECORD_HEAD_SIZE = 20;

    // The blob must outlive the iterator. A payload shorter than its head has no records.
    explicit SubscriptionDataIterator(const OstraneLP::ctqma_Blob& blob);
    SubscriptionDataIterator(const SubscriptionDataIterator&) = delete;
    SubscriptionDataIterator& operator=(const SubscriptionDataIterator&) = delete;

    std::uint32_t headWord() const { return d_headWord; }
    // The records the head announces, believed no further than the payload can hold records
    // of 16 octets.
    std::int64_t recordCount() const { return d_recordCount; }

    // Steps to the next record: false after the announced count, or at a record whose head
    // or end lies outside the payload, whose length is 0, or which lies across buffers and is
    // longer than the scratch area.
    bool next();

    const unsigned char* record() const { return d_record_p; }
    int recordLength() const { return d_recordLength; }
    int headLength() const { return d_headLength; }
    std::int64_t key() const;
    std::uint32_t word() const;
    int flags() const { return d_record_p[12]; }
    std::uint32_t code() const;

private:
    // The octets at the payload offset, null unless all of them lie in one buffer.
    const unsigned char* contiguous(std::int64_t offset, int count) const;
    bool copyOut(std::int64_t offset, int count, unsigned char* out) const;

    const OstraneLP::ctqma_Blob& d_blob;
    std::uint32_t d_headWord = 0;
    std::int64_t d_recordCount = 0;
    std::int64_t d_taken = 0;
    std::int64_t d_next = k_HEAD_SIZE;
    const unsigned char* d_record_p = nullptr;
    int d_recordLength = 0;
    int d_headLength = 0;
    unsigned char d_scratch[k_SCRATCH_SIZE];
};

}  // namespace kqoapi
