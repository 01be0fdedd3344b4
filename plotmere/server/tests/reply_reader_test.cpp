/*
 * Feeds ReplyReader byte strings from memory and checks how it splits them into replies and which
 * status ends the reading. Text bodies run to a carriage return, while block bodies carry a
 * two-byte length instead, so the cases mix both kinds to show that the reader finds the start of
 * the next reply. OneBarBlock builds a well-formed block that other tests cut or damage, and
 * ReadAll collects replies until Next returns something else. The rest covers size bounds, broken
 * input and random bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "plotmere/server/protocol/reply_reader.h"

namespace {

using Status = ReplyReader::Status;

// Bytes in memory, handed out a few at a time so that every read path meets
// a buffer boundary.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string bytes, size_t step = 3)
        : m_bytes(std::move(bytes)), m_step(step) {}
    size_t Read(uint8_t* buffer, size_t size) override {
        // At the end of the bytes the last term is 0, so the read returns 0 and the reader takes
        // that as the end of input.
        const size_t n = std::min({size, m_step, m_bytes.size() - m_at});
        std::copy_n(m_bytes.data() + m_at, n, buffer);
        m_at += n;
        return n;
    }

private:
    std::string m_bytes;
    size_t m_step;
    size_t m_at = 0;
};

// A block of one record (PLMT's bar of 12/12/2025: 11.5, 12.25, 11, 12, 1500)
// with its length word, as the own server frames it.
std::string OneBarBlock(uint32_t id, uint8_t flags) {
    // 12, 12, 2025 (0x07E9), 0, 0, then the values.
    const std::string nibbles =
        "0C0C07E90000"
        "11A5B"
        "12A25B"
        "11B"
        "12B"
        "1500C";
    // The 34 digits above pack two to a byte into a record of 17 bytes. Values differ in length,
    // so they need not begin on a byte boundary.
    std::string record;
    for (size_t i = 0; i < nibbles.size(); i += 2) {
        // An odd number of digits would leave the last one alone; it is then filled up with F to
        // make a whole byte.
        const std::string pair = nibbles.substr(i, 2) + (i + 1 < nibbles.size() ? "" : "F");
        record += static_cast<char>(std::stoi(pair.substr(0, 2), nullptr, 16));
    }
    // The head takes nine bytes: a zero, the id in three bytes with the high one first, the flags,
    // and a four-byte record count of 1. Id 0x012345 becomes 01 23 45.
    std::string block = {0,
                         static_cast<char>(id >> 16),
                         static_cast<char>(id >> 8),
                         static_cast<char>(id),
                         static_cast<char>(flags),
                         0,
                         0,
                         0,
                         1};
    block += record;
    // The length leaves out its own two bytes: 9 for the head and 17 for the record give 26, sent
    // as 00 1A.
    return std::string{static_cast<char>(block.size() >> 8), static_cast<char>(block.size())} +
           block;
}

std::vector<Reply> ReadAll(const std::string& bytes, Status* last, std::string* error = nullptr) {
    MemorySource source(bytes);
    ReplyReader reader(source);
    std::vector<Reply> replies;
    Reply reply;
    for (;;) {
        *last = reader.Next(reply);
        if (*last != Status::kReply) break;
        // The same Reply is passed to each Next, so a copy is kept here before it is filled again.
        replies.push_back(reply);
    }
    if (error != nullptr) *error = reader.Error();
    return replies;
}

TEST(ReplyReader, ReadsTextBlocksAndSkippedReplies) {
    // No carriage return follows the block; FLOU starts right after its last byte. A length word
    // that is off by one would therefore spoil the code of the next reply.
    const std::string bytes = "LRE,1,1|1,demo,,,x\r" + std::string("DSB,1,2|") +
                              OneBarBlock(0x012345, 0x03) + "FLOU,1,3|\rWHAT,1,4|any,thing\r" +
                              "XID,1,5|" + std::string(2, '\0') + "XBD,1,6|0,0,1,0,1,a<NL>b\r";
    Status last;
    const std::vector<Reply> replies = ReadAll(bytes, &last);
    // The input stops between two replies, which is an ordinary end and not kCutShort.
    EXPECT_EQ(last, Status::kEnded);
    ASSERT_EQ(replies.size(), 6u);
    EXPECT_EQ(replies[0].code, "LRE");
    EXPECT_EQ(replies[0].kind, BodyKind::kText);
    EXPECT_EQ(replies[0].text, "1,demo,,,x");
    EXPECT_EQ(replies[1].kind, BodyKind::kBlock);
    ASSERT_TRUE(replies[1].hasBlock);
    EXPECT_EQ(replies[1].block.id, 0x012345u);
    EXPECT_TRUE(replies[1].block.EndsAnswer());
    ASSERT_EQ(replies[1].block.records.size(), 1u);
    const DataRecord& bar = replies[1].block.records[0];
    EXPECT_EQ(std::vector<int32_t>({bar.year, bar.month, bar.day, bar.hour, bar.minute}),
              std::vector<int32_t>({2025, 12, 12, 0, 0}));
    const std::span<const double> values = replies[1].block.ValuesOf(bar);
    EXPECT_EQ(std::vector<double>(values.begin(), values.end()),
              std::vector<double>({11.5, 12.25, 11, 12, 1500}));
    EXPECT_EQ(replies[2].code, "FLOU");
    EXPECT_EQ(replies[2].kind, BodyKind::kSkipped);
    EXPECT_EQ(replies[3].code, "WHAT");
    // An unknown code is still reported, but its body is read past and dropped, so the reply after
    // it is found.
    EXPECT_EQ(replies[3].text, "");
    EXPECT_EQ(replies[4].code, "XID");
    EXPECT_FALSE(replies[4].hasBlock) << "a length of 0 is no block";
    // The <NL> mark is passed on as it came; the reader does not turn it into a line break.
    EXPECT_EQ(replies[5].text, "0,0,1,0,1,a<NL>b");
}

TEST(ReplyReader, HeadsAreBoundedAndCodesCompareWhole) {
    struct Case {
        std::string bytes;
        Status status;
    };
    // A code may have 23 characters and a number field 31. The cases below add one more to each
    // and expect a refusal.
    const std::string code23(23, 'C');
    const std::string field31(31, '9');
    // kCutShort means the bytes ran out inside a reply, be it in the head, the text, the length
    // word or the block. The shortened block keeps 14 of its 28 bytes, so it breaks off three
    // bytes into the record.
    const Case cases[] = {
        {code23 + ",1,1|\r", Status::kReply},
        {code23 + "C,1,1|\r", Status::kMalformed},
        {"XBD," + field31 + "," + field31 + "|0,0,1,0,1,x\r", Status::kReply},
        {"XBD," + field31 + "9,1|\r", Status::kMalformed},
        {"XBD,1," + field31 + "9|\r", Status::kMalformed},
        {",1,1|\r", Status::kMalformed},
        {"X\rD,1,1|\r", Status::kMalformed},
        {"XBD,1,1", Status::kCutShort},
        {"XBD,1,1|0,0,1", Status::kCutShort},
        {"DSB,1,1|\x01", Status::kCutShort},
        {"DSB,1,1|" + OneBarBlock(1, 3).substr(0, 14), Status::kCutShort},
        {std::string(40, 'Z') + "," + std::string(40, '9') + ",x|not,numbers,at,all\r",
         Status::kMalformed},
    };
    for (const Case& c : cases) {
        MemorySource source(c.bytes);
        ReplyReader reader(source);
        Reply reply;
        EXPECT_EQ(reader.Next(reply), c.status) << c.bytes;
        if (c.status != Status::kReply) {
            EXPECT_FALSE(reader.Error().empty());
        }
    }
    // "XS2K" is a block code; "XS2KX" and "XS2" are not.
    EXPECT_EQ(BodyKindOf("XS2K"), BodyKind::kBlock);
    EXPECT_EQ(BodyKindOf("XS2KX"), BodyKind::kSkipped);
    EXPECT_EQ(BodyKindOf("XS2"), BodyKind::kSkipped);
    EXPECT_EQ(BodyKindOf("XRND"), BodyKind::kText);
}

TEST(ReplyReader, OverLongTextIsCutAtItsBoundAndReadOnToTheCarriageReturn) {
    // The two bounds differ: general text is kept up to kTextBodyMax, a logon reply only up to
    // kLogonReplyMax. Both inputs are longer than their bound.
    const std::string big(kTextBodyMax + 5000, 'A');
    const std::string logon = "1," + std::string(2000, 'B');
    Status last;
    const std::vector<Reply> replies =
        ReadAll("XBD,1,1|" + big + "\rLRE,1,2|" + logon + "\rXSTAT,1,3|0,0,1,0,1,ok\r", &last);
    // Getting exactly three replies proves that the surplus was consumed; otherwise the leftover
    // letters would be taken for the head of another reply.
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_TRUE(replies[0].cut);
    EXPECT_EQ(replies[0].text, big.substr(0, kTextBodyMax));
    EXPECT_TRUE(replies[1].cut);
    EXPECT_EQ(replies[1].text, logon.substr(0, kLogonReplyMax));
    EXPECT_FALSE(replies[2].cut);
    EXPECT_EQ(replies[2].text, "0,0,1,0,1,ok");
}

TEST(ReplyReader, MalformedBlocksAreRefused) {
    Status last;
    std::string error;
    // The head counts 100 records while the bytes hold one.
    std::string counted = OneBarBlock(1, 3);
    // Two bytes of length word and eight more lead to the low byte of the record count, so the
    // length stays right and only the count is wrong.
    counted[2 + 8] = 100;
    ReadAll("DSB,1,1|" + counted, &last, &error);
    EXPECT_EQ(last, Status::kMalformed);
    EXPECT_NE(error.find("DSB"), std::string::npos);
    // A block shorter than its head.
    ReadAll(std::string("XSEA,1,1|\0\x04", 11) + "abcd", &last);
    // The length word says 4, less than the nine bytes of a head. The input is built with an
    // explicit size of 11 because a zero byte inside the literal would otherwise end it.
    EXPECT_EQ(last, Status::kMalformed);
}

// Random bytes, and random bytes behind real heads, bounded in size: the
// reader always ends with a status and never reads past what it holds.
TEST(ReplyReader, RandomBytesEndCleanly) {
    std::mt19937 random(7);
    // The empty entry leaves even the head to chance; the others get past it, so the random bytes
    // land in a block or a text body.
    const char* heads[] = {"", "DSB,1,1|", "XGS,1,1|", "LRE,1,1|", "XSEA,1,1|"};
    for (int run = 0; run < 3000; ++run) {
        std::string bytes = heads[run % 5];
        const size_t n = random() % 400;
        for (size_t i = 0; i < n; ++i) bytes += static_cast<char>(random());
        MemorySource source(bytes, 1 + random() % 64);
        ReplyReader reader(source);
        Reply reply;
        // The input holds at most 408 bytes, so reaching 1000 replies would mean that Next returns
        // replies without consuming anything.
        int replies = 0;
        while (reader.Next(reply) == Status::kReply) ASSERT_LT(++replies, 1000);
    }
}

}  // namespace
