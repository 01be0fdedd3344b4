/*
 * Pins the wire format without a socket. On the way in, bytes become lines, lines become a verb,
 * two addresses and a payload, and payloads become typed requests; on the way out, records become
 * nibble-packed blocks and texts become comma-separated bodies. Results are compared with literal
 * bytes and strings, and block tests also decode through ReadDataBlock, so the encoder and that
 * reader must agree on the layout. Data requests can fail in two ways: no result at all, or a
 * result marked invalid that keeps its key so that a reply can still be addressed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ownserver/protocol/data_blocks.h"
#include "services/ownserver/protocol/line_reader.h"
#include "services/ownserver/protocol/nibble_writer.h"
#include "services/ownserver/protocol/request_line.h"
#include "services/ownserver/protocol/requests.h"
#include "services/ownserver/protocol/text_replies.h"
#include "services/ownserver/tests/block_reader.h"

namespace ownserver {
namespace {

// The span only points into the text. Callers pass temporaries such as atLimit + "\r", which live
// until the end of the full expression, so the result must not be stored beyond the call it is
// passed to.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Unpacks the high nibble first, the order in which the writer fills a byte: 0x7C gives 7, then
// 12.
std::vector<int> Nibbles(const NibbleWriter& writer) {
    std::vector<int> out;
    for (uint8_t byte : writer.Bytes()) {
        out.push_back(byte >> 4);
        out.push_back(byte & 15);
    }
    return out;
}

TEST(LineReaderTest, SplitsAtCarriageReturnsOnly) {
    LineReader reader(16);
    ASSERT_TRUE(reader.Append(Bytes("LIN,a\rDBR")));
    EXPECT_EQ(reader.Next(), "LIN,a");
    // The unfinished "DBR" is held back, and the next Append completes it to "DBR,b" and a line
    // feed.
    EXPECT_EQ(reader.Next(), std::nullopt);
    ASSERT_TRUE(reader.Append(Bytes(",b\n\rLOU\r")));
    EXPECT_EQ(reader.Next(), "DBR,b\n");  // a line feed is part of the line
    EXPECT_EQ(reader.Next(), "LOU");
    EXPECT_EQ(reader.Next(), std::nullopt);
}

// A line of exactly the limit passes; one byte more, ended or not, and the
// reader refuses everything after.
TEST(LineReaderTest, LinesPastTheLimitOverflow) {
    const std::string atLimit(16, 'x');
    // The three texts break the limit of 16 with an open line, with an ended line, and with an
    // ended line between two good ones in one chunk.
    for (const std::string& text :
         {atLimit + "x", atLimit + "x\r", "ok\r" + atLimit + "x\rmore\r"}) {
        LineReader reader(16);
        reader.Append(Bytes("fine\r"));
        EXPECT_FALSE(reader.Append(Bytes(text))) << text;
        EXPECT_TRUE(reader.Overflowed());
        // Overflow also discards complete lines not yet read: "fine" was accepted earlier but can
        // no longer be fetched.
        EXPECT_EQ(reader.Next(), std::nullopt);
        // The refusal is permanent, so even a lone carriage return, which would end the long line,
        // is turned down.
        EXPECT_FALSE(reader.Append(Bytes("\r")));
    }
    LineReader reader(16);
    // The limit counts one line, not the buffer: a thousand unread lines of 16 bytes are all held
    // and come back whole.
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(reader.Append(Bytes(atLimit + "\r")));
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(reader.Next(), atLimit);
    // Built byte by byte, the open line is checked as it grows.
    for (char c : atLimit) ASSERT_TRUE(reader.Append(Bytes(std::string(1, c))));
    // Sixteen bytes of the open line are already held, so this seventeenth fails although no
    // carriage return has come.
    EXPECT_FALSE(reader.Append(Bytes("y")));
}

TEST(RequestLineTest, SplitsAtTheFirstThreeCommas) {
    // Commas after the third belong to the payload and stay in it for the request parsers to
    // split.
    const auto line = SplitRequestLine("DBR,5000/127.0.0.1,3990/10.0.0.2,7,SY,PLMT:D,1,close,300");
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->verb, "DBR");
    EXPECT_EQ(line->localEnd, "5000/127.0.0.1");
    EXPECT_EQ(line->peerEnd, "3990/10.0.0.2");
    EXPECT_EQ(line->payload, "7,SY,PLMT:D,1,close,300");
    // Before the first connect the program sends empty addresses.
    const auto early = SplitRequestLine("LOU,0/,0/,");
    ASSERT_TRUE(early.has_value());
    EXPECT_EQ(early->payload, "");
    // Two commas are too few: "demo" would stand where the second address belongs, with no payload
    // after it.
    EXPECT_FALSE(SplitRequestLine("LIN,0/,demo").has_value());
}

// The two examples the protocol gives: 1, 2, point, 5, end is 12.5; minus,
// 3, end of record is -3.
TEST(NibbleWriterTest, WritesStampsDigitsPointMinusAndEnds) {
    NibbleWriter writer;
    // A stamp takes 12 nibbles. The year 2025 is 0x07E9, seen below as 0, 7, 14, 9, and the two
    // zero arguments fill the last four.
    writer.Stamp(20251212, 0, 0);
    // The flag tells whether this is the record's last value. With false, 12.5 becomes 1, 2, 10, 5
    // and the end-of-value mark 11; with true, -3 becomes 13, 3 and the end-of-record mark 12.
    writer.Value(12.5, false);
    writer.Value(-3, true);
    EXPECT_EQ(Nibbles(writer), (std::vector<int>{0, 12, 0,  12, 0,  7,  14, 9, 0, 0, 0, 0,  //
                                                 1, 2,  10, 5,  11, 13, 3,  12}));
    NibbleWriter odd;
    // The digit 7 and the end mark 12 fill the byte exactly, so no filler is needed.
    odd.Value(7, true);
    EXPECT_EQ(odd.Bytes(), (std::vector<uint8_t>{0x7C}));
    NibbleWriter filled;
    // 4, 2 and the end mark make three nibbles, so Bytes pads the last byte with 15.
    filled.Value(42, true);
    EXPECT_EQ(filled.Bytes(), (std::vector<uint8_t>{0x42, 0xCF}));
}

// Never more than 16 nibbles a value, whatever it is.
TEST(NibbleWriterTest, ValueTextsStayWithinSixteenNibbles) {
    struct Case {
        double value;
        const char* text;
    };
    // Sign and point count towards the 16. 1234567890123.4567 has 13 digits and a point, which
    // leaves room for two decimals, rounded to .46. A 17-digit number becomes sixteen nines, or
    // fifteen after a minus. Values that round to zero at six decimals lose their sign, and NaN
    // gives an empty text.
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {48.25, "48.25"},
        {2000000, "2000000"},
        {0.1 + 0.2, "0.3"},
        {-0.000001, "-0.000001"},
        {-0.0000001, "0"},
        {123456789.123456, "123456789.123456"},
        {1234567890123.4567, "1234567890123.46"},
        {12345678901234567.0, "9999999999999999"},
        {-12345678901234567.0, "-999999999999999"},
        {1e300, "9999999999999999"},
        {-std::numeric_limits<double>::infinity(), "-999999999999999"},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValueText(c.value), c.text) << c.value;
        EXPECT_LE(ValueText(c.value).size(), kMostValueNibbles) << c.value;
    }
}

TEST(DataBlocksTest, NoDataBlockIsNineBytesFlaggedLast) {
    // The first two bytes hold the length, 9, and do not count themselves. The id stands in bytes
    // 3 to 5 and the flags in byte 6, where 0x02 alone means last block without data.
    EXPECT_EQ(NoDataBlock(0x123456), (std::vector<uint8_t>{0x00, 0x09, 0x00, 0x12, 0x34, 0x56, 0x02,
                                                           0x00, 0x00, 0x00, 0x00}));
    // Ids are 24 bits wide.
    EXPECT_EQ(NoDataBlock(0x01ABCDEF)[3], 0xAB);
}

// A record without values still ends with its mark, so the records after it read in step.
TEST(DataBlocksTest, ARecordWithoutValuesEndsWithItsMark) {
    const std::vector<DataRecord> records = {{20250102, {}}, {20250103, {7.5}}};
    const auto blocks = EncodeDataBlocks(5, records);
    ASSERT_EQ(blocks.size(), 1u);
    // The 12 stamp nibbles, then the end mark straight away.
    EXPECT_EQ(blocks[0][2 + kBlockHeadBytes + 6], 0xC0);
    // ReadDataBlock expects the block without its two length bytes.
    const auto read = test::ReadDataBlock(std::string(blocks[0].begin() + 2, blocks[0].end()));
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->records.size(), 2u);
    EXPECT_TRUE(read->records[0].values.empty());
    EXPECT_EQ(read->records[1].date, 20250103);
    EXPECT_EQ(read->records[1].values, std::vector<double>{7.5});
}

// Records are never split, every block but the last says "more follows",
// and a record larger than the target still goes whole.
TEST(DataBlocksTest, RecordsFillBlocksWhole) {
    std::vector<DataRecord> records;
    // The remainder keeps the dates between January 2 and 29, so they are real days. They start
    // again after 28 records, which shows that the encoder keeps the given order and does not
    // sort.
    for (int i = 0; i < 50; ++i) records.push_back({20250102 + i % 28, {100.25 + i, 1e6 + i}});
    const auto blocks = EncodeDataBlocks(77, records, 64);
    ASSERT_GT(blocks.size(), 5u);
    size_t total = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto& bytes = blocks[i];
        // The target of 64 leaves out the two length bytes.
        ASSERT_LE(bytes.size(), 2u + 64u);
        ASSERT_EQ(size_t(bytes[0] << 8 | bytes[1]), bytes.size() - 2);
        const auto read = test::ReadDataBlock(std::string(bytes.begin() + 2, bytes.end()));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->id, 77u);
        EXPECT_EQ(read->flags, i + 1 == blocks.size() ? 0x03 : 0x01);
        for (const auto& record : read->records) {
            ASSERT_EQ(record.values.size(), 2u);
            // The counter runs on across blocks, so a lost, repeated or reordered record shows up
            // as a mismatch.
            EXPECT_EQ(record.values[0], records[total].values[0]);
            EXPECT_EQ(record.date, records[total].date);
            ++total;
        }
    }
    EXPECT_EQ(total, records.size());
    // This record needs 12 stamp nibbles, 7 for 100.25 and 8 for 1000000 with their marks, 27 in
    // all or 14 bytes, which is over the target of 10 even before the block head.
    const auto single = EncodeDataBlocks(1, std::span(records).first(1), 10);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(test::ReadDataBlock(std::string(single[0].begin() + 2, single[0].end()))->flags, 3);
}

TEST(RequestsTest, LogonLines) {
    const auto first = ParseLogonRequest("demo,pw,1.2.3,2,Quote, Feed");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->user, "demo");
    EXPECT_EQ(first->password, "pw");
    EXPECT_EQ(first->mode, 2);
    // The service name is the rest of the line, so its own comma and space survive.
    EXPECT_EQ(first->serviceName, "Quote, Feed");
    const auto again = ParseLogonRequest("demo,pw,1.2.3,3");
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->mode, 3);
    // Mode 2 must bring a service name and mode 3 must not; the version needs three numeric parts,
    // and mode 4 is unknown.
    for (const char* bad : {"demo,pw", "demo,pw,1.2,2,x", "demo,pw,1.2.3,4", "demo,pw,1.2.3,3,x",
                            "demo,pw,1.2.x,3", "demo,pw,1.2.3,2"})
        EXPECT_FALSE(ParseLogonRequest(bad).has_value()) << bad;
}

TEST(RequestsTest, DataRequestsByType) {
    // The number after the interval says how many field names follow, which is how the parser
    // tells the names from the bar count at the end.
    const auto bars = ParseDataRequest("7,SY,PLMT:W,5,open,high,low,close,volume,300");
    ASSERT_TRUE(bars.has_value());
    EXPECT_TRUE(bars->valid);
    EXPECT_EQ(bars->kind, DataKind::SymbolBars);
    EXPECT_EQ(bars->symbol, "PLMT");
    EXPECT_EQ(bars->interval, 'W');
    EXPECT_EQ(bars->fields.size(), 5u);
    EXPECT_EQ(bars->barCount, 300);

    // For this type the text before the colon is a number, stored in id and not in symbol.
    const auto fields = ParseDataRequest("7002,G2K,61:D,2,GroupAD10Day,Beta,50");
    ASSERT_TRUE(fields.has_value() && fields->valid);
    EXPECT_EQ(fields->kind, DataKind::GroupFields);
    EXPECT_EQ(fields->key, 7002);
    EXPECT_EQ(fields->id, 61);
    EXPECT_EQ(fields->fieldKeys, (std::vector<std::string>{"GroupAD10Day", "Beta"}));

    const auto seasons = ParseDataRequest("9001,RSEA,PLMT,,3/7/2010,12/31/2025");
    ASSERT_TRUE(seasons.has_value() && seasons->valid);
    // Month, day and year are packed into one number: 3/7/2010 becomes 20100307. Of the end date,
    // the test looks at the year alone.
    EXPECT_EQ(seasons->firstDate, 20100307);
    EXPECT_EQ(seasons->lastYear, 2025);

    const char* valid[] = {"1,RID,PMX:D,1,close,10",
                           "1,RID,PMX:Y,4,open,high,low,close,10",
                           "1,RSID,16:M,10",
                           "1,RGID,61:Q,10",
                           "1,SGS,$PMX",
                           "1,RQD,PLMT,H,,10",
                           "1,S2K,PLMT:D,1,PowerRank,10",
                           "1,C2K,9:D,1,SectorQCOS,10",
                           "1,SY,PLMGX:D,1,close,10",
                           "1,SY,PLMGX:W,4,open,high,low,close,9"};
    for (const char* text : valid) {
        const auto request = ParseDataRequest(text);
        ASSERT_TRUE(request.has_value()) << text;
        EXPECT_TRUE(request->valid) << text;
    }
    // Answered "no data": the key and type are there, the rest cannot be served.
    const char* invalid[] = {
        "1,SY,PLMT:X,1,close,10",       // interval letter
        "1,SY,PLMT:D,2,open,close,10",  // two values is no history form
        "1,RID,PMX:D,5,open,high,low,close,volume,10",
        "1,SY,PLMT:D,1,close,0",                        // no bars
        "1,SY,PLMT:D,1,close",                          // no count
        "1,SY,PL\x01MT:D,1,close,10",                   // a control character
        "1,SY,A,B:D,5,open,high,low,close,volume,300",  // a comma in the symbol
        "1,SY,PLMT:D,4,open,high,low,close,volume,10",  // count and names disagree
        "1,RSID,x:D,10",
        "1,RQD,PLMT,D,,-1",
        "1,RSEA,PLMT,,2/30/2010,12/31/2025",
        "1,RSEA,PLMT,,3/7/2010,12/31/2009",
        "1,S2K,PLMT:D,0,10",
        "1,S2K,PLMT:D,2,PowerRank,10",
    };
    // Dates are checked too: February 30 does not exist, and 12/31/2009 lies before the start
    // date. The key must survive in each case, since the "no data" answer carries it.
    for (const char* text : invalid) {
        const auto request = ParseDataRequest(text);
        ASSERT_TRUE(request.has_value()) << text;
        EXPECT_FALSE(request->valid) << text;
        EXPECT_EQ(request->key, 1) << text;
    }
    // Without a non-negative numeric key and a known type there is nothing to answer to, so no
    // request comes back at all.
    for (const char* text : {"x,SY,PLMT:D,1,close,10", "-1,SY,PLMT:D,1,close,10", "7,XYZ", "7"})
        EXPECT_FALSE(ParseDataRequest(text).has_value()) << text;
    EXPECT_EQ(ReplyCode(DataKind::IndexBars), "XID");
    EXPECT_EQ(ReplyCode(DataKind::SymbolBars), "DSB");
}

TEST(RequestsTest, ListRequests) {
    const auto list = ParseListRequest("12,RYL,12");
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->id, 12);
    // The reply code is the request type with its leading R replaced by X: RYL gives XYL, RICL
    // gives XICL.
    EXPECT_EQ(ListReplyCode(list->type), "XYL");
    EXPECT_EQ(ListReplyCode("RICL"), "XICL");
    EXPECT_FALSE(ParseListRequest("1,RXX").has_value());
    EXPECT_FALSE(ParseListRequest("one,RRL").has_value());
}

TEST(TextRepliesTest, BodiesEndInACarriageReturn) {
    EXPECT_EQ(ReplyHead("XGS", 3, 12), "XGS,3,12|");
    // Commas separate items, so ListField turns one inside an item into a space; a slash becomes
    // an underscore.
    const std::string items[] = {ListField("A/B,C"), "x"};
    // The 2 before the items is their count, and a comma follows the last item too.
    EXPECT_EQ(ListBody(7, true, 0, items), "7,0,1,0,2,A_B C,x,\r");
    EXPECT_EQ(ListBody(7, false, 2, {}), "7,0,0,2,0,\r");
    // A carriage return ends the body, so one inside the text is replaced by a space.
    EXPECT_EQ(LogonRefusedBody("No\rway"), "0,No way\r");
    // A return and line feed together give one NL mark, not two. A status text gets a space for
    // its break instead.
    EXPECT_EQ(ServerMessageBody("one\ntwo\r\nthree"), "0,0,1,0,1,one<NL>two<NL>three\r");
    EXPECT_EQ(StatusBody("up\rdown"), "0,0,1,0,1,up down\r");
    EXPECT_EQ(BreadthBody({9, 6, 1, 16, 300, 200, 10}), "0,0,1,0,7,9,6,1,16,300,200,10\r");
    EXPECT_EQ(DateText(20250307), "3/7/2025");
    // The time is given in seconds of the day: 3723 is 3600 + 2 * 60 + 3, hence 01:02:03.
    EXPECT_EQ(LogonAcceptedBody({"demo", 4, 20251212, 3723, "1.2.3", "1.0.0", "http://x/u", "Up"}),
              "1,demo,4,12/12/2025,01:02:03,ownserver,0,0,1.2.3,1.0.0,http://x/u,Up\r");
}

}  // namespace
}  // namespace ownserver
