/*
 * Checks the LZW decompressor against hand-packed code streams, damaged streams and the output of
 * a separate reference compressor. Streams go through cde_create objects in two ways: Decompress
 * fills one buffer up to a limit, and DecompressRecords hands fixed-size records to a callback.
 * Small helpers wrap both forms and collect their results for comparison. Codes are packed least
 * significant bit first and start at 9 bits; 256 clears the table and 257 is the first free entry.
 * The fixture captures trace output, which one test compares word for word.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kqoapi/lzw/cde.h"
#include "kqoapi/tests/lzw_reference_compressor.h"
#include "kqoapi/tests/trace_capture.h"

namespace kqoapi {
namespace {

using testing::LzwCompress;
using testing::LzwOptions;
using testing::PackCodes;
using testing::TraceCapture;
using Bytes = std::vector<unsigned char>;

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes LzwDecompressConcat(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Decompresses with a fresh 12-bit object of the given kind; empty on failure.
struct LzwDecompressDecoded {
    // Decompress returns 0 on failure, so any positive length counts as success.
    bool ok;
    Bytes bytes;
};

// The spare byte keeps the buffer non-empty at a limit of 0, and the resize then trims it to the
// reported length. The bits must match the maximum width the stream was packed with, or the two
// sides start their tables over at different codes.
LzwDecompressDecoded DecompressToBuffer(const Bytes& input, long limit, int kind = kCdeDecompress,
                                        int bits = 12) {
    auto codec = cde_create(kind, bits, limit);
    Bytes output(static_cast<std::size_t>(limit) + 1, 0xEE);
    const long n = codec->Decompress(input.data(), static_cast<long>(input.size()), output.data());
    output.resize(static_cast<std::size_t>(n));
    return {n > 0, output};
}

struct Records {
    int result;
    std::vector<Bytes> records;
};

// The callback gets a record pointer without a length, so the size travels with the destination
// through the user pointer.
struct RecordCollector {
    long size;
    std::vector<Bytes>* records;
};

// The object is created with a limit of 0, which does not bound this form: its output leaves
// record by record instead of filling a buffer.
Records DecompressToRecords(const Bytes& input, long recordSize, int bits = 12) {
    auto codec = cde_create(kCdeDecompress, bits, 0);
    Records out{0, {}};
    RecordCollector collector{recordSize, &out.records};
    out.result = codec->DecompressRecords(
        input.data(), static_cast<long>(input.size()), recordSize,
        [](const unsigned char* record, void* user) {
            // The lambda captures nothing so that it can convert to a plain function pointer. It
            // copies the bytes at once and does not rely on the record pointer after returning.
            auto* collector = static_cast<RecordCollector*>(user);
            collector->records->emplace_back(record, record + collector->size);
            return 0;
        },
        &collector);
    return out;
}

class LzwTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the capture lasts for one test.
    TraceCapture m_capture;
};

// In 65, 257, 65 the entry 257 is not finished when its code arrives, so it is spelled as the
// previous string plus its own first byte: A, AA, A. A clear inside the stream does not realign to
// a byte, unlike a leading one. There 257 is made anew after the clear and spells CC, giving A, B,
// C, CC, D.
TEST_F(LzwTest, HandMadeStreams) {
    const struct {
        const char* name;
        Bytes input;
        std::string expected;
    } cases[] = {
        {"one 9-bit code", {0x41, 0x00}, "A"},
        // 256 takes bits 0-8; the rest of the second byte is dropped, whatever it holds.
        {"leading clear resumes at the next byte", {0x00, 0xFF, 0x42, 0x00}, "B"},
        {"leading clear, then codes", LzwDecompressConcat({0x00, 0x01}, PackCodes({65, 66, 1})),
         "AB\x01"},
        {"next free code spells previous plus its first byte", PackCodes({65, 257, 65}), "AAAA"},
        {"clear inside the stream starts a new table", PackCodes({65, 66, 256, 67, 257, 68}),
         "ABCCCD"},
        {"literal strings only", PackCodes({'L', 'Z', 'W'}), "LZW"},
    };
    for (const auto& c : cases) {
        const LzwDecompressDecoded decoded = DecompressToBuffer(c.input, 64);
        EXPECT_TRUE(decoded.ok) << c.name;
        EXPECT_EQ(decoded.bytes, Text(c.expected)) << c.name;
    }
}

// The bytes 0x2C, 0x01 after the leading clear read as code 300, which is no literal. A single
// byte holds 8 of the 9 bits of a first code. Eight codes fill exactly 9 bytes, so one more byte
// is a cut code, whereas fewer than 8 left-over bits pass as padding.
TEST_F(LzwTest, DamagedStreamsFailWithoutWritingPastTheOutput) {
    const struct {
        const char* name;
        Bytes input;
        long limit;
    } cases[] = {
        {"code beyond the table", PackCodes({65, 300}), 64},
        {"next free code as the first code", PackCodes({257}), 64},
        {"clear followed by a non-literal", PackCodes({65, 256, 300}), 64},
        {"leading clear followed by a non-literal", Bytes{0x00, 0x01, 0x2C, 0x01}, 64},
        {"cut inside the first code", Bytes{0x41}, 64},
        {"cut inside a later code",
         [] {
             Bytes b = PackCodes({65, 66, 67, 68, 69, 70, 71, 72});
             b.push_back(0x12);
             return b;
         }(),
         64},
        {"output longer than the buffer", PackCodes({65, 257, 65}), 3},
        {"buffer of no bytes", PackCodes({65}), 0},
    };
    for (const auto& c : cases) {
        for (const int kind : {kCdeDecompress, kCdeDecompressStaged}) {
            auto codec = cde_create(kind, 12, c.limit);
            Bytes output(static_cast<std::size_t>(c.limit) + 8, 0xEE);
            EXPECT_EQ(
                codec->Decompress(c.input.data(), static_cast<long>(c.input.size()), output.data()),
                0)
                << c.name << " kind " << kind;
            // Bytes below the limit are not checked, since the plain kind may have written part of
            // the output before it failed.
            for (std::size_t i = static_cast<std::size_t>(c.limit); i < output.size(); ++i) {
                ASSERT_EQ(output[i], 0xEE) << c.name << " kind " << kind;
            }
        }
    }
}

// A and B decode before 300 fails, yet neither reaches the caller's buffer: the staged kind
// delivers output only after the whole stream succeeds.
TEST_F(LzwTest, StagedKindLeavesTheOutputAloneOnFailure) {
    auto codec = cde_create(kCdeDecompressStaged, 12, 16);
    const Bytes input = PackCodes({65, 66, 300});
    Bytes output(16, 0xEE);
    EXPECT_EQ(codec->Decompress(input.data(), static_cast<long>(input.size()), output.data()), 0);
    EXPECT_EQ(output, Bytes(16, 0xEE));
}

// The limit is inclusive. The same stream fails with a limit of 3 in the damaged cases.
TEST_F(LzwTest, ExactlyFullOutputIsAccepted) {
    EXPECT_EQ(DecompressToBuffer(PackCodes({65, 257, 65}), 4).bytes, Text("AAAA"));
}

// Entry 257 made across a table start-over names old entry 500; re-adding 500 with prefix 257
// closes a loop that only a forged stream can make.
TEST_F(LzwTest, LoopingChainFailsInsteadOfSpinning) {
    // The first code adds no entry, so 255 codes make 254 entries.
    std::vector<int> codes(255, 65);  // entries 257 to 510
    codes.push_back(500);             // adds 511: the 9-bit table starts over
    codes.push_back(66);              // 257 = (500, 'B')
    // These 241 codes add entries 258 to 498. The next code, 257, adds 499, so that 68 lands
    // exactly on 500. Changing the count would break the loop.
    codes.insert(codes.end(), 241, 67);
    codes.push_back(257);
    codes.push_back(68);  // 500 = (257, 'D')
    // Up to here the stream still decodes, because 257 was last spelled while 500 held its old
    // string. The next 257 runs from 257 to 500 and back to 257.
    EXPECT_GT(DecompressToBuffer(PackCodes(codes), 4096, kCdeDecompress, 9).bytes.size(), 0u);
    codes.push_back(257);
    EXPECT_FALSE(DecompressToBuffer(PackCodes(codes), 4096, kCdeDecompress, 9).ok);
}

// Expected texts follow the order of the calls. A successful call leaves no trace, and the two
// calls on a compressing object together leave one line.
TEST_F(LzwTest, TracesOfTheDecompressingForms) {
    const Bytes onlyClear = {0x00, 0x01};
    EXPECT_FALSE(DecompressToBuffer(onlyClear, 16).ok);
    EXPECT_EQ(DecompressToRecords(PackCodes({65, 300}), 4).result, 0);
    EXPECT_EQ(DecompressToRecords(PackCodes({65}), 4).result, 1);
    auto compressor = cde_create(kCdeCompress, 12, 16);
    ASSERT_NE(compressor, nullptr);
    Bytes output(16);
    EXPECT_EQ(compressor->Decompress(onlyClear.data(), 2, output.data()), 0);
    EXPECT_EQ(compressor->DecompressRecords(onlyClear.data(), 2, 4, nullptr, nullptr), 0);
    EXPECT_EQ(TraceCapture::Texts(),
              (std::vector<std::string>{"Decompress ending, initial cde_getcode failed.\n",
                                        "Decompress ending, code = 300, loopcount = 0.  Size 1\n",
                                        "Decompress failed, wrong cde type.\n"}));
}

TEST_F(LzwTest, CreateChecksKindBitsAndLimit) {
    EXPECT_EQ(cde_create(0, 12, 16), nullptr);
    EXPECT_EQ(cde_create(5, 12, 16), nullptr);
    EXPECT_EQ(cde_create(kCdeDecompress, 8, 16), nullptr);
    EXPECT_EQ(cde_create(kCdeDecompress, 12, -1), nullptr);
    for (int kind = kCdeCompressStaged; kind <= kCdeDecompress; ++kind) {
        auto codec = cde_create(kind, 12, 16);
        ASSERT_NE(codec, nullptr);
        EXPECT_EQ(codec->Kind(), kind);
    }
    // 20 bits is taken as 15: a stream that needs 15-bit codes decodes.
    std::mt19937 random(7);
    // Random data over four byte values keeps adding new strings, so the table grows far enough to
    // need 15-bit codes.
    Bytes data(200000);
    for (auto& b : data) b = static_cast<unsigned char>(random() % 4);
    const Bytes packed = LzwCompress(data, {.maxWidth = 15});
    EXPECT_EQ(DecompressToBuffer(packed, static_cast<long>(data.size()), kCdeDecompress, 20).bytes,
              data);
}

// Of 40 bytes, two records of 16 are reported; the last 8 do not fill a third and are left out,
// while the result still signals success.
TEST_F(LzwTest, RecordsAreReportedWhenComplete) {
    Bytes data(40);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i);
    const Records records = DecompressToRecords(LzwCompress(data), 16);
    EXPECT_NE(records.result, 0);
    ASSERT_EQ(records.records.size(), 2u);
    EXPECT_EQ(records.records[0], Bytes(data.begin(), data.begin() + 16));
    EXPECT_EQ(records.records[1], Bytes(data.begin() + 16, data.begin() + 32));
}

// The fixed seed gives the same bytes on every run, so a failing case can be repeated.
Bytes Sample(const std::string& kind, std::size_t size) {
    std::mt19937 random(42);
    Bytes data(size);
    if (kind == "random") {
        for (auto& b : data) b = static_cast<unsigned char>(random());
    } else if (kind == "zeros") {
        std::fill(data.begin(), data.end(), 0);
    } else if (kind == "points") {
        // 16-byte history points: rising dates, a zero pad, slowly moving prices.
        for (std::size_t i = 0; i + 16 <= size; i += 16) {
            // A plain counter that ignores the calendar. It is stored high byte first and the
            // price low byte first, while bytes 4 to 11 stay zero from the vector's construction.
            const std::uint32_t date = 20260101 + static_cast<std::uint32_t>(i / 16);
            const std::uint32_t price = 1000 + random() % 8;
            for (int k = 0; k < 4; ++k)
                data[i + k] = static_cast<unsigned char>(date >> (24 - 8 * k));
            for (int k = 0; k < 4; ++k)
                data[i + 12 + k] = static_cast<unsigned char>(price >> (8 * k));
        }
    } else {
        for (auto& b : data) b = static_cast<unsigned char>('a' + random() % 6);
    }
    return data;
}

// Each case is decoded by both buffer kinds and by the record form. In the zeros case the strings
// grow by one byte per code, and 1 + 2 + ... + 2235 is just under 2500000, so the longest has 2235
// bytes and passes 2048 within a single 12-bit table.
TEST_F(LzwTest, RoundTripsThroughAnIndependentCompressor) {
    const struct {
        const char* sample;
        std::size_t size;
        LzwOptions options;
    } cases[] = {
        {"letters", 1, {}},
        {"letters", 2, {.leadingClear = true}},
        {"letters", 5000, {}},
        {"letters", 300000, {}},  // fills the 12-bit table many times
        {"letters", 300000, {.maxWidth = 9}},
        {"letters", 300000, {.maxWidth = 15, .leadingClear = true}},
        {"letters", 50000, {.clearEvery = 1}},
        {"letters", 200000, {.clearEvery = 777}},
        {"random", 100000, {}},
        {"random", 100000, {.maxWidth = 13, .clearEvery = 3000}},
        {"points", 160000, {}},
        {"points", 160000, {.maxWidth = 14, .leadingClear = true}},
        // A run this long spells strings of more than 2048 bytes.
        {"zeros", 2500000, {}},
    };
    for (const auto& c : cases) {
        const Bytes data = Sample(c.sample, c.size);
        const Bytes packed = LzwCompress(data, c.options);
        const std::string name = std::string(c.sample) + " " + std::to_string(c.size) + " width " +
                                 std::to_string(c.options.maxWidth);
        for (const int kind : {kCdeDecompress, kCdeDecompressStaged}) {
            // The limit equals the data size, so every case also fills its buffer to the last
            // byte.
            const LzwDecompressDecoded decoded = DecompressToBuffer(
                packed, static_cast<long>(data.size()), kind, c.options.maxWidth);
            EXPECT_TRUE(decoded.bytes == data) << name << " kind " << kind;
        }
        const Records records = DecompressToRecords(packed, 16, c.options.maxWidth);
        EXPECT_NE(records.result, 0) << name;
        Bytes joined;
        for (const Bytes& r : records.records) joined.insert(joined.end(), r.begin(), r.end());
        // Rounds down to whole records: 5000 bytes give 312 records, or 4992 bytes.
        EXPECT_TRUE(joined == Bytes(data.begin(), data.begin() + data.size() / 16 * 16)) << name;
    }
}

// A table, code width or position left from the previous stream would spoil the next one.
// Returning to letters after random data tests this in both directions.
TEST_F(LzwTest, AnObjectDecodesOneStreamAfterAnother) {
    auto codec = cde_create(kCdeDecompress, 12, 400000);
    Bytes output(400000);
    for (const char* sample : {"letters", "random", "letters"}) {
        const Bytes data = Sample(sample, 300000);
        const Bytes packed = LzwCompress(data);
        ASSERT_EQ(codec->Decompress(packed.data(), static_cast<long>(packed.size()), output.data()),
                  300000)
            << sample;
        EXPECT_TRUE(std::equal(data.begin(), data.end(), output.begin())) << sample;
    }
}

}  // namespace
}  // namespace kqoapi
