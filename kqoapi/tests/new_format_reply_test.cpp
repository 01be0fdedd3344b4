/*
 * Decodes whole new-format messages into flat reply records and checks those records by octet
 * offset. Decode() asks NewFormatReplySize for the size unless a test gives one, then calls
 * decodeNewFormatReply, and the Decoded accessors read the result. Message types 1209, 1211 and
 * 1213 give replies 76, 77 and 78, the unknown type tried here gives 9, a malformed message -1994
 * and too small a record -1931. In a 78 reply, slots hold offsets from the start of the reply: the
 * reply's slots lead to records, and a record's slots lead to its items.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kqoapi/newformat/new_format_reply.h"
#include "kqoapi/reply/number_forms.h"
#include "kqoapi/tests/new_format_bytes.h"

namespace kqoapi::testing {
namespace {

// What an integer item holds when it has no value. The pattern is above the int32 maximum, hence
// the cast, and reads as -1073741824.
constexpr std::int32_t kMissing = static_cast<std::int32_t>(0xC0000000u);

// The reply record of one decode, read back in host form.
struct Decoded {
    int result = 0;
    Bytes record;

    std::int32_t Word(long at) const { return ReadHostWord(record.data() + at); }
    // Copied rather than dereferenced because offsets in a reply need not be aligned: the second
    // record in SubscriptionData starts at 241.
    std::int64_t Long(long at) const {
        std::int64_t value;
        std::memcpy(&value, record.data() + at, 8);
        return value;
    }
    double Real(long at) const { return ReadHostDouble(record.data() + at); }
    // Relies on the zero octet that ends each text item; the item's length counts it, so "ACME"
    // has length 5.
    std::string Text(long at) const { return reinterpret_cast<const char*>(record.data() + at); }
};

// A negative `size` means the reported size; any other is used as it is, to try records that are
// too small. The 0xEE fill makes octets that the decoder cleared, or left alone, tell apart from
// octets that merely happened to be 0.
Decoded Decode(const Bytes& message, int size = -1) {
    if (size < 0) size = NewFormatReplySize(message.data(), static_cast<long>(message.size()));
    Decoded decoded{0, Bytes(static_cast<std::size_t>(size), 0xEE)};
    decoded.result = decodeNewFormatReply(message.data(), static_cast<long>(message.size()),
                                          decoded.record.data(), size);
    return decoded;
}

// The single option word carries the request id, which comes back as the first word of the reply.
Bytes Started(const std::string& hex, std::int64_t requestId = 41) {
    return NewFormatWire(1209, {requestId}, 2, Hex(hex));
}

TEST(NewFormatReply, ASubscriptionStarts) {
    const Bytes message = Started(kStartedResponseHex);
    EXPECT_EQ(NewFormatReplyKind(message.data(), static_cast<long>(message.size())), 76);
    EXPECT_EQ(NewFormatReplySize(message.data(), static_cast<long>(message.size())), 40);
    const Decoded started = Decode(message);
    ASSERT_EQ(started.result, 76);
    EXPECT_EQ(started.Word(0), 41);
    EXPECT_EQ(started.Word(4), 76);
    EXPECT_EQ(started.Word(8), 0);
    EXPECT_EQ(started.Word(12), 1);
    EXPECT_EQ(started.Long(16), 7);
    EXPECT_EQ(started.Long(24), (std::int64_t{1} << 32) + 2);
    EXPECT_EQ(started.Word(32), 0);
    EXPECT_EQ(started.Word(36), 0);  // cleared
}

TEST(NewFormatReply, SubscriptionResponses) {
    struct Case {
        const char* what;
        std::string hex;
        int result;
        int status;
    };
    // 80 after a tag is an indefinite length, closed by 00 00. In the definite case the lengths
    // nest: the members take 4 + 5 + 3 + 3 = 15 octets (0F), and each enclosing header adds 2,
    // giving 11 and 13. Members with unknown context tags, 85 and A7 here, are passed over, while
    // a universal tag such as 02 fails the reply.
    const Case cases[] = {
        {"result 5, its text and source",
         "30 80 A0 80 30 80 80 01 55 A1 80 80 01 05 81 02 6E 6F 82 01 53 00 00 00 00 00 00 00 00",
         76, 5},
        {"definite lengths and an unknown member, definite",
         "30 13 A0 11 30 0F 85 02 01 02 A1 03 80 01 00 82 01 07 83 01 09", 76, 0},
        {"an unknown member of indefinite length in the result code",
         "30 80 A0 80 30 80 A1 80 A7 80 04 01 00 00 00 80 01 00 00 00 83 01 09 00 00 00 00 00 00",
         76, 0},
        {"two results", "30 80 A0 80 30 80 00 00 30 80 00 00 00 00 00 00", -1994, 0},
        {"no result", "30 80 A0 80 00 00 00 00", -1994, 0},
        {"result 14", "30 80 A0 80 30 80 A1 80 80 01 0E 00 00 00 00 00 00 00 00", -1994, 0},
        {"a universal member", "30 80 A0 80 30 80 02 01 00 00 00 00 00 00 00", -1994, 0},
        {"cut short", "30 80 A0 80 30 80 80 01", -1994, 0},
    };
    for (const Case& c : cases) {
        const Decoded decoded = Decode(Started(c.hex));
        ASSERT_EQ(decoded.result, c.result) << c.what;
        if (c.result != 76) continue;
        EXPECT_EQ(decoded.Word(8), c.status) << c.what;
        if (c.status == 0) {
            // Only the handle is compared, because the case with the A7 member sends no stream id.
            EXPECT_EQ(decoded.Long(24), 9) << c.what;
            continue;
        }
        // The message has an 82 member inside A1, the source text, but none beside it. The stream
        // id must stay at -1 and not pick up that 53.
        EXPECT_EQ(decoded.Long(16), -1) << c.what;
        EXPECT_EQ(decoded.Long(24), -1) << c.what;
        EXPECT_EQ(decoded.Word(32), 5) << c.what;
    }
}

TEST(NewFormatReply, ASubscriptionStops) {
    const Bytes stopped = NewFormatWire(
        1211, {42}, 2, Hex("30 80 A0 80 30 80 A0 80 80 01 03 00 00 81 01 01 00 00 00 00 00 00"));
    EXPECT_EQ(NewFormatReplyKind(stopped.data(), static_cast<long>(stopped.size())), 77);
    EXPECT_EQ(NewFormatReplySize(stopped.data(), static_cast<long>(stopped.size())), 16);
    const Decoded decoded = Decode(stopped);
    ASSERT_EQ(decoded.result, 77);
    EXPECT_EQ(decoded.Word(0), 42);
    EXPECT_EQ(decoded.Word(4), 77);
    EXPECT_EQ(decoded.Word(8), 3);
    EXPECT_EQ(decoded.Word(12), 0);
}

TEST(NewFormatReply, MessagesThatAreNotRead) {
    const Bytes good = Started(kStartedResponseHex);
    // The payload format has to suit the type: 2 for 1209 and 1211, 0 for 1213. The other refusals
    // are a second option word and a buffer 4 octets longer or shorter than the total length in
    // the header.
    EXPECT_EQ(Decode(NewFormatWire(1209, {41}, 0, Hex(kStartedResponseHex))).result, -1994);
    EXPECT_EQ(Decode(NewFormatWire(1211, {41}, 0, Hex(kStartedResponseHex))).result, -1994);
    EXPECT_EQ(Decode(NewFormatWire(1213, {41}, 2, DataPayload(0, 0, {}))).result, -1994);
    EXPECT_EQ(Decode(NewFormatWire(1209, {41, 42}, 2, Hex(kStartedResponseHex))).result, -1994);
    Bytes longer = good;
    longer.insert(longer.end(), 4, 0);
    EXPECT_EQ(Decode(longer).result, -1994);
    EXPECT_EQ(Decode(Bytes(good.begin(), good.end() - 4)).result, -1994);
    EXPECT_EQ(Decode(good, 39).result, -1931);

    const Bytes other = NewFormatWire(1300, {1}, 2, Bytes(8, 0));
    EXPECT_EQ(NewFormatReplyKind(other.data(), static_cast<long>(other.size())), 9);
    EXPECT_EQ(NewFormatReplySize(other.data(), static_cast<long>(other.size())),
              static_cast<int>(other.size()) + 16);
    // A message of unknown type is left to the caller: the decoder returns 9 and writes nothing,
    // so the whole fill survives.
    const Decoded untouched = Decode(other);
    EXPECT_EQ(untouched.result, 9);
    EXPECT_EQ(untouched.record, Bytes(untouched.record.size(), 0xEE));
}

TEST(NewFormatReply, SubscriptionData) {
    // Nine fields that cover the conversions: types 7 and 6 become 8-octet reals, 5, 4 and 3
    // become 4-octet integers, and 1 becomes text. The last two, one flagged as having no value
    // and one of type 9, give no item.
    const Bytes first =
        DataRecord((std::int64_t{1} << 32) + 2, 34200, 0, 1,
                   {DataField(7, 108, NetDouble(12.25)), DataField(5, 7, Hex("00 00 01 F4")),
                    DataField(4, 5824, Hex("00 00 00 00")), DataField(1, 2000, Octets("ACME")),
                    DataField(3, 9, Hex("00 2A FF FF")), DataField(6, 94, NetFloat(10.123456f)),
                    DataField(6, 45, NetFloat(10.123456f)), DataField(7, 1, {}, true),
                    DataField(9, 2, Hex("00 00 00 01"))});
    // Flags of 16 keep this record out of the reply although its field has a value. The next one
    // is left out because its only field gives no item.
    const Bytes skipped = DataRecord(5, 0, 16, 0, {DataField(5, 7, Hex("00 00 00 01"))});
    const Bytes empty = DataRecord(6, 0, 0, 0, {DataField(7, 1, {}, true)});
    const Bytes last =
        DataRecord(-3, 7, 0, 2, {DataField(11, 3, {}), DataField(0, 4, Octets("x"))});
    const Bytes message =
        NewFormatWire(1213, {0}, 0, DataPayload(77, 4, {first, skipped, empty, last}));
    EXPECT_EQ(NewFormatReplyKind(message.data(), static_cast<long>(message.size())), 78);
    const Decoded data = Decode(message);
    ASSERT_EQ(data.result, 78);
    EXPECT_EQ(data.Word(0), 0);
    EXPECT_EQ(data.Word(4), 78);
    EXPECT_EQ(data.Word(8), 0);
    ASSERT_EQ(data.Word(12), 2);
    // Four slots for the four records the head announced; the first two filled.
    const std::int32_t one = data.Word(16);
    const std::int32_t two = data.Word(20);
    EXPECT_EQ(one, 16 + 16);
    EXPECT_EQ(data.Long(one), (std::int64_t{1} << 32) + 2);
    EXPECT_EQ(data.Word(one + 8), 34200);
    EXPECT_EQ(data.Word(one + 12), 1);
    ASSERT_EQ(data.Word(one + 16), 7);  // field items: the no-value field and type 9 give none

    struct Item {
        std::int32_t id;
        std::int32_t type;
        std::int32_t length;
    };
    const Item items[] = {{108, 3, 8}, {7, 2, 4},  {5824, 2, 4}, {2000, 1, 5},
                          {9, 2, 4},   {94, 3, 8}, {45, 3, 8}};
    // Items follow the slots without padding. The first is at 32 + 20 + 36 = 88, and each takes a
    // 16-octet head plus its value, 153 octets for the seven, so the second record starts at 241.
    long at = one + 20 + 4 * 9;  // nine fields, nine slots
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(data.Word(one + 20 + 4 * i), at) << i;
        EXPECT_EQ(data.Word(at), items[i].id) << i;
        EXPECT_EQ(data.Word(at + 4), items[i].type) << i;
        EXPECT_EQ(data.Word(at + 8), items[i].length) << i;
        at += 16 + items[i].length;
    }
    const auto item = [&](int i) { return static_cast<long>(data.Word(one + 20 + 4 * i)) + 16; };
    EXPECT_EQ(data.Real(item(0)), 12.25);
    EXPECT_EQ(data.Word(item(1)), 500);
    EXPECT_EQ(data.Word(item(2)), kMissing);  // an integer 0 is no value
    EXPECT_EQ(data.Text(item(3)), "ACME");
    EXPECT_EQ(data.Word(item(4)), 42);       // the first two octets
    // Fields 94 and 45 carry the same float with the same type, so it is the field id that picks
    // the rounding.
    EXPECT_EQ(data.Real(item(5)), 10.1235);  // a VWAP field: rounded to 4 decimals
    EXPECT_EQ(data.Real(item(6)), CleanFloat(10.123456f));
    EXPECT_EQ(two, at);

    EXPECT_EQ(data.Long(two), -3);
    EXPECT_EQ(data.Word(two + 8), 7);
    EXPECT_EQ(data.Word(two + 12), 2);
    ASSERT_EQ(data.Word(two + 16), 2);
    const long text = data.Word(two + 20);
    EXPECT_EQ(data.Word(text + 8), 1);
    EXPECT_EQ(data.Text(text + 16), "");
    EXPECT_EQ(data.Text(data.Word(two + 24) + 16), "x");
}

TEST(NewFormatReply, FieldValuesOfTheWrongLengthFailTheReply) {
    // Each value has a length that its type doesn't take, such as 4 octets for the double of type
    // 7. One such field fails the whole reply, not just its own item.
    for (const Bytes& field :
         {DataField(2, 7, Hex("00 01")), DataField(5, 7, Hex("00 00 01")),
          DataField(6, 94, Hex("00 00 00 00 00")), DataField(7, 108, Hex("00 00 00 00"))}) {
        const Bytes payload = DataPayload(0, 1, {DataRecord(1, 0, 0, 0, {field})});
        EXPECT_EQ(Decode(NewFormatWire(1213, {0}, 0, payload)).result, -1994);
    }
}

TEST(NewFormatReply, RecordHeadsAndCounts) {
    // An extended head: 20 octets, the length's high bits from octets 16 and 17, the code's from
    // 18 and 19.
    Bytes extended =
        DataRecord(9, 1, 1, 0x0304, {Hex("00 00 00 00"), DataField(5, 7, Hex("00 00 00 05"))});
    extended.insert(extended.begin() + 16, {0, 0, 0x01, 0x02});
    extended.erase(extended.begin() + 20, extended.begin() + 24);
    const Decoded wide = Decode(NewFormatWire(1213, {0}, 0, DataPayload(0, 1, {extended})));
    ASSERT_EQ(wide.result, 78);
    ASSERT_EQ(wide.Word(12), 1);
    EXPECT_EQ(static_cast<std::uint32_t>(wide.Word(wide.Word(16) + 12)), 0x01020304u);
    EXPECT_EQ(wide.Word(wide.Word(wide.Word(16) + 20) + 16), 5);

    // A count the payload can't hold is believed as far as the payload reaches: one slot here.
    const Bytes one = DataRecord(1, 0, 0, 0, {DataField(5, 7, Hex("00 00 00 05"))});
    const Bytes many = NewFormatWire(1213, {0}, 0, DataPayload(0, 0xFFFFFFFF, {one}));
    const Decoded clamped = Decode(many);
    ASSERT_EQ(clamped.result, 78);
    EXPECT_EQ(clamped.Word(12), 1);
    // The first record follows the 16-octet head and a single slot: 16 + 4 = 20.
    EXPECT_EQ(clamped.Word(16), 20);

    // Payloads shorter than their head have no records.
    for (const Bytes& payload : {Bytes{}, Hex("00 00 00 01 00")}) {
        const Decoded none = Decode(NewFormatWire(1213, {0}, 0, payload));
        EXPECT_EQ(none.result, 78);
        EXPECT_EQ(none.Word(12), 0);
    }
}

// The record sized by NewFormatReplySize takes every item, however short the fields are; one
// octet less is refused.
TEST(NewFormatReply, TheReportedSizeHoldsTheWholeReply) {
    // An empty text field takes 4 octets on the wire but 21 in the reply: a slot of 4, an item
    // head of 16 and the ending zero. Sixty of them need 1260 octets, and with the heads and the
    // record's slot 1300, more than four times the 288-octet message plus 16, which is 1168.
    std::vector<Bytes> fields(60, DataField(0, 2000, {}));
    const Bytes message =
        NewFormatWire(1213, {0}, 0, DataPayload(0, 1, {DataRecord(1, 0, 0, 0, fields)}));
    const int size = NewFormatReplySize(message.data(), static_cast<long>(message.size()));
    EXPECT_GT(size, 4 * static_cast<int>(message.size()) + 16);
    const Decoded whole = Decode(message, size);
    ASSERT_EQ(whole.result, 78);
    EXPECT_EQ(whole.Word(whole.Word(16) + 16), 60);
    EXPECT_EQ(Decode(message, size - 1).result, -1931);
    EXPECT_EQ(Decode(message, 16).result, -1931);
}

}  // namespace
}  // namespace kqoapi::testing
