/*
 * Cuts data payloads into blob buffers at chosen octets and checks how SubscriptionDataIterator
 * walks them. The tests build records, join them behind an 8-octet payload head, overwrite length
 * octets where a bad one is wanted, and wrap the result in a PiecedBlob. A record's key, length
 * and octets are read only after next() returned true; false ends the walk, whether the records
 * ran out or one was unusable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kqoapi/tests/new_format_bytes.h"
#include "kqoapi/vwap/subscription_data_iterator.h"

namespace kqoapi::testing {
namespace {

// A blob holding the payload in pieces cut at the given offsets.
class PiecedBlob {
public:
    // Cuts must ascend and stay within the payload: cut - start is unsigned, so a smaller cut
    // would wrap to a huge size. The payload's end is added as the last cut, so an empty list
    // gives one buffer.
    PiecedBlob(const Bytes& payload, std::vector<std::size_t> cuts) {
        cuts.push_back(payload.size());
        std::size_t start = 0;
        for (std::size_t cut : cuts) {
            m_pieces.push_back(std::make_unique<char[]>(cut - start));
            std::memcpy(m_pieces.back().get(), payload.data() + start, cut - start);
            m_blob.appendBuffer(OstraneLP::ctqma_BlobBuffer(
                OstraneLP::ctqma_SharedPtr<char>(m_pieces.back().get(), nullptr),
                static_cast<int>(cut - start)));
            start = cut;
        }
        m_blob.setLength(static_cast<int>(payload.size()));
    }
    const OstraneLP::ctqma_Blob& Blob() const { return m_blob; }

private:
    // Owns the octets the blob's buffers point at; declared before m_blob so that it is destroyed
    // after it.
    std::vector<std::unique_ptr<char[]>> m_pieces;
    OstraneLP::ctqma_Blob m_blob;
};

TEST(SubscriptionDataIterator, RecordsAcrossBuffersAreCopiedWhole) {
    const Bytes first = DataRecord(1, 10, 0, 1, {DataField(5, 7, Hex("00 00 00 05"))});
    const Bytes second = DataRecord(2, 20, 0, 2, {DataField(1, 2000, Octets("acrossbuffers"))});
    const Bytes payload = DataPayload(99, 2, {first, second});
    // Cut inside the first record's head and inside the second record.
    const PiecedBlob blob(payload, {12, 8 + first.size() + 9});
    SubscriptionDataIterator records(blob.Blob());
    EXPECT_EQ(records.headWord(), 99u);
    ASSERT_EQ(records.recordCount(), 2);
    ASSERT_TRUE(records.next());
    EXPECT_EQ(records.key(), 1);
    EXPECT_EQ(Bytes(records.record(), records.record() + records.recordLength()), first);
    ASSERT_TRUE(records.next());
    EXPECT_EQ(records.key(), 2);
    EXPECT_EQ(records.word(), 20u);
    EXPECT_EQ(records.code(), 2u);
    EXPECT_EQ(Bytes(records.record(), records.record() + records.recordLength()), second);
    EXPECT_FALSE(records.next());
}

TEST(SubscriptionDataIterator, ARecordTooLongForTheScratchAreaEndsTheWalk) {
    const std::vector<Bytes> fields(10, DataField(1, 2000, Bytes(250, 'a')));
    Bytes big = DataRecord(1, 0, 1, 0, fields);  // extended: more than 255 words
    // Counts the 4 octets inserted next, as the length covers the extended head. For 700 words
    // (0x2BC), octet 17 would get 2 and octet 13 would get 0xBC.
    const long words = (static_cast<long>(big.size()) + 4) / 4;
    big.insert(big.begin() + 16, {0, static_cast<unsigned char>(words >> 8), 0, 0});
    big[13] = static_cast<unsigned char>(words);
    const Bytes payload = DataPayload(0, 2, {big, DataRecord(2, 0, 0, 0, {})});
    ASSERT_GT(big.size(), 2048u);

    const PiecedBlob whole(payload, {});
    SubscriptionDataIterator inOne(whole.Blob());
    ASSERT_TRUE(inOne.next());
    EXPECT_EQ(inOne.recordLength(), static_cast<int>(big.size()));
    EXPECT_EQ(inOne.headLength(), 20);
    EXPECT_TRUE(inOne.next());

    // The same record now crosses a buffer edge, and at over 2048 octets it is refused where the
    // single buffer above gave it out.
    const PiecedBlob split(payload, {1000});
    SubscriptionDataIterator across(split.Blob());
    EXPECT_FALSE(across.next());
}

TEST(SubscriptionDataIterator, RecordsThatDontFitTheirPayloadEndTheWalk) {
    const Bytes record = DataRecord(1, 0, 0, 0, {DataField(5, 7, Hex("00 00 00 05"))});
    struct Case {
        const char* what;
        int octet;
        unsigned char value;
    };
    // Octets are counted past the 8-octet payload head. The resize leaves 18 octets of record: 7
    // words ask for 28, 3 words make 12, less than the 16-octet head, and an extended head needs
    // 20.
    for (const Case c : {Case{"length 0", 8 + 13, 0}, Case{"past the payload", 8 + 13, 7},
                         Case{"shorter than its head", 8 + 13, 3},
                         Case{"an extended head past the payload", 8 + 12, 1}}) {
        Bytes payload = DataPayload(0, 1, {record});
        payload[static_cast<std::size_t>(c.octet)] = c.value;
        payload.resize(8 + 16 + 2);  // the record's head and a little of its fields
        const PiecedBlob blob(payload, {});
        SubscriptionDataIterator records(blob.Blob());
        EXPECT_FALSE(records.next()) << c.what;
    }
}

}  // namespace
}  // namespace kqoapi::testing
