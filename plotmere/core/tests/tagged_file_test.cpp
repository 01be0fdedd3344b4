/*
 * Checks CTaggedFile, which stores typed, tagged items in nested groups, from both sides. The
 * writer's output is compared byte by byte, and the reader gets hand-built streams: groups it
 * doesn't know, groups that are absent, cut files, bad lengths and random bytes. Reading goes
 * forward only: BeginGroup scans for the next group at the current level, ReadItem returns null at
 * a group boundary, and EndGroup skips whatever is left. Damage is reported through HasError
 * instead of an exception, so callers can read on without checking every call.
 */
#include "plotmere/core/stream/tagged_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "plotmere/core/tests/tagged_bytes.h"

namespace {

// The tag of the next item, or -1 when ReadItem returns null.
int32_t NextTagOf(CTaggedFile& file) {
    // Null covers a group's begin, its end, the end of the file and an earlier error alike. The
    // tags in these streams are positive, so -1 can't be mistaken for one.
    const CTaggedItem* item = file.ReadItem();
    return item ? item->GetTag() : -1;
}

class TaggedStream : public TaggedFileTest {
protected:
    // Opens a reader on the given bytes.
    CTaggedFile& Reader(const TaggedBytes& bytes) {
        // EXPECT is used because ASSERT returns without a value and doesn't compile in a function
        // that returns one.
        EXPECT_TRUE(m_reader.Open(WriteFile(bytes.Get()), CTaggedFile::kModeRead));
        return m_reader;
    }

    int32_t NextTag() { return NextTagOf(m_reader); }

    // Reused by every call of Reader, which rewrites the same file and opens it again. A reference
    // from an earlier call then refers to the new stream.
    CTaggedFile m_reader;
};

TEST_F(TaggedStream, WriterLaysOutEveryElementByteByByte) {
    const std::string path = PathOf("out.bin");
    CTaggedFile file;
    ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
    file.BeginGroup();
    // The last two bytes equal the group markers. They are stored as they are, with no escaping,
    // so only the length tells a reader where the blob ends.
    const uint8_t blob[] = {0xAA, 0xFE, 0xFF};
    // Four different bytes in the tag make a wrong byte order visible.
    file.WriteBlob(0x01020304, blob, sizeof blob);
    file.WriteInt(7, -2);
    file.WriteDouble(8, 1.0);
    file.WriteString(9, "ab");
    file.WriteString(10, "");
    file.WriteLongString(11, "xyz");
    file.EndGroup();
    file.Close();

    const std::vector<uint8_t> expected = {
        0xFE,                                                                    // group begin
        0x01, 0x04, 0x03, 0x02, 0x01, 0x03, 0,    0,    0,    0xAA, 0xFE, 0xFF,  // blob
        0x02, 0x07, 0,    0,    0,    0xFE, 0xFF, 0xFF, 0xFF,                    // int -2
        0x03, 0x08, 0,    0,    0,    0,    0,    0,    0,    0,    0,    0xF0, 0x3F,  // double 1.0
        0x04, 0x09, 0,    0,    0,    0x02, 'a',  'b',                          // short string
        0x04, 0x0A, 0,    0,    0,    0x00,                                     // empty string
        0x05, 0x0B, 0,    0,    0,    0x03, 0,    0,    0,    'x',  'y',  'z',  // long string
        0xFF,                                                                   // group end
    };
    EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(TaggedStream, ShortStringKeepsAtMost255Characters) {
    const std::string path = PathOf("out.bin");
    const std::string exact(255, 'q');
    CTaggedFile file;
    ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
    file.WriteString(1, exact);
    file.WriteString(2, std::string(300, 'r'));
    // Guards the cut string before it: if the length said 255 but all 300 characters were written,
    // the remaining 45 would be read as items and this number lost.
    file.WriteInt(3, 42);
    file.Close();

    const std::vector<uint8_t> bytes = ReadFile(path);
    // Each string takes a type byte, four tag bytes, a length byte and 255 characters, 261 in all.
    // The number adds 9, for a total of 531.
    ASSERT_EQ(bytes.size(), 2 * (6 + 255) + 9u);
    // Offset 5 is the length byte, after the type and the tag. The second string starts at 261.
    EXPECT_EQ(bytes[5], 255);
    EXPECT_EQ(bytes[261 + 5], 255);

    ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
    ASSERT_NE(file.ReadItem(), nullptr);
    EXPECT_EQ(file.GetString(), exact);
    ASSERT_NE(file.ReadItem(), nullptr);
    EXPECT_EQ(file.GetString(), std::string(255, 'r'));
    ASSERT_NE(file.ReadItem(), nullptr);
    EXPECT_EQ(file.GetInt(), 42);
    EXPECT_FALSE(file.HasError());
}

TEST_F(TaggedStream, ValuesRoundTripAndAccessorsCheckTheType) {
    const std::string path = PathOf("out.bin");
    // Longer than 65535, so the length needs more than two bytes.
    const std::string script(70000, 's');
    const uint8_t blob[] = {0, 1, 2, 254, 255};
    CTaggedFile file;
    ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
    file.WriteInt(1, std::numeric_limits<int32_t>::min());
    file.WriteDouble(2, -1.5e300);
    file.WriteDouble(3, std::numeric_limits<double>::quiet_NaN());
    file.WriteString(4, "");
    file.WriteLongString(5, script);
    file.WriteBlob(6, blob, sizeof blob);
    file.WriteBlob(7, nullptr, 0);
    file.Close();

    ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
    const CTaggedItem* item = file.ReadItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetType(), CTaggedItem::kInt);
    EXPECT_EQ(file.GetInt(), std::numeric_limits<int32_t>::min());
    // Asking for the wrong type gives null, not a reinterpreted value. For blobs the length is
    // also set to 0, replacing the -1.
    EXPECT_EQ(file.GetString(), nullptr);
    int32_t length = -1;
    EXPECT_EQ(file.GetBlob(&length), nullptr);
    EXPECT_EQ(length, 0);

    ASSERT_NE(file.ReadItem(), nullptr);
    EXPECT_EQ(file.GetDouble(), -1.5e300);
    ASSERT_NE(file.ReadItem(), nullptr);
    // NaN compares unequal to itself, so EXPECT_EQ would fail even on a correct round trip.
    EXPECT_TRUE(std::isnan(file.GetDouble()));

    ASSERT_NE(file.ReadItem(), nullptr);
    // An empty string must be distinguishable from a wrong type, which gives null.
    ASSERT_NE(file.GetString(), nullptr);
    EXPECT_STREQ(file.GetString(), "");

    ASSERT_EQ(NextTagOf(file), 5);
    EXPECT_EQ(file.GetText(), script);

    ASSERT_EQ(NextTagOf(file), 6);
    EXPECT_EQ(file.GetString(), nullptr);
    const uint8_t* data = file.GetBlob(&length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(data, data + length), std::vector<uint8_t>(blob, blob + 5));

    ASSERT_EQ(NextTagOf(file), 7);
    // The length is 0 for a wrong type as well, so only the pointer shows that an empty blob is
    // present.
    EXPECT_NE(file.GetBlob(&length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(file.HasError());
}

// A reader that knows only item 1 has to get past the nested groups and item 3 to the next group
// at its own level. EndGroup must therefore count the markers it passes, not stop at the first
// end.
TEST_F(TaggedStream, NewerWritersExtraNestedGroupIsSkippedByEndGroup) {
    CTaggedFile& file = Reader(TaggedBytes()
                                   .Begin()
                                   .Int(1, 10)
                                   .Begin()  // added by a newer version
                                   .Int(2, 20)
                                   .Begin()
                                   .End()
                                   .End()
                                   .Int(3, 30)
                                   .End()
                                   .Begin()
                                   .Int(4, 40)
                                   .End());
    file.BeginGroup();
    EXPECT_EQ(NextTag(), 1);
    EXPECT_EQ(NextTag(), -1);  // the nested group's begin byte
    // The reader stays in front of the nested group: asking again neither enters it nor skips it.
    EXPECT_EQ(NextTag(), -1);
    file.EndGroup();
    file.BeginGroup();
    EXPECT_EQ(NextTag(), 4);
    EXPECT_EQ(NextTag(), -1);
    file.EndGroup();
    EXPECT_FALSE(file.HasError());
}

// A reader that expects groups the file doesn't have must see them as empty and must not take
// items from the group that follows.
TEST_F(TaggedStream, GroupsMissingFromAnOlderFileReadAsEmpty) {
    const TaggedBytes bytes =
        TaggedBytes().Begin().Int(1, 10).End().Begin().Int(9, 90).End().Int(5, 50);

    // Asked for after ReadItem met the enclosing group's end.
    CTaggedFile& file = Reader(bytes);
    file.BeginGroup();
    EXPECT_EQ(NextTag(), 1);
    EXPECT_EQ(NextTag(), -1);
    // The enclosing group has already ended, so there is nothing to open. The call must still be
    // matched by an EndGroup, and the begin byte of the next group stays unread.
    file.BeginGroup();
    EXPECT_EQ(NextTag(), -1);
    file.BeginGroup();
    EXPECT_EQ(NextTag(), -1);
    // These two calls close the two absent groups and leave the position alone. The real group is
    // closed by the third call.
    file.EndGroup();
    file.EndGroup();
    EXPECT_EQ(NextTag(), -1);
    file.EndGroup();
    file.BeginGroup();
    EXPECT_EQ(NextTag(), 9);
    file.EndGroup();
    // Items may also stand outside any group.
    EXPECT_EQ(NextTag(), 5);
    EXPECT_FALSE(file.HasError());

    // Asked for before the reader consumed the items: the scan meets the end.
    file.Open(m_reader.GetPath(), CTaggedFile::kModeRead);
    file.BeginGroup();
    // The scan passes item 1 and meets the end of the group without finding a nested one. Item 1
    // is used up by that, so the outer group reads as empty afterwards.
    file.BeginGroup();
    EXPECT_EQ(NextTag(), -1);
    file.EndGroup();
    EXPECT_EQ(NextTag(), -1);
    file.EndGroup();
    file.BeginGroup();
    EXPECT_EQ(NextTag(), 9);
    file.EndGroup();
    EXPECT_EQ(NextTag(), 5);
    EXPECT_FALSE(file.HasError());
}

TEST_F(TaggedStream, UnreadGroupsAreSkipped) {
    const TaggedBytes bytes = TaggedBytes()
                                  .Begin()
                                  .Int(1, 10)
                                  .Begin()
                                  .Int(2, 20)
                                  .End()
                                  .Begin()
                                  .Int(3, 30)
                                  .Begin()
                                  .End()
                                  .End()
                                  .End()
                                  .Int(5, 50);
    CTaggedFile& file = Reader(bytes);
    file.BeginGroup();
    EXPECT_EQ(NextTag(), 1);
    // Skips both nested groups, including the empty one inside the second.
    file.EndGroup();
    EXPECT_EQ(NextTag(), 5);

    file.Open(m_reader.GetPath(), CTaggedFile::kModeRead);
    file.BeginGroup();
    file.BeginGroup();  // skips item 1
    EXPECT_EQ(NextTag(), 2);
    file.EndGroup();
    file.EndGroup();  // skips the second nested group
    EXPECT_EQ(NextTag(), 5);
    EXPECT_FALSE(file.HasError());
}

// Values that hold the group marker bytes, so a reader that scanned bytes
// instead of items would stop inside them.
TaggedBytes UnknownItemsOfEveryType() {
    // The bytes 254 and 255 appear in each value. The last text has 300 characters, more than a
    // short string's length byte can express.
    return TaggedBytes()
        .Blob(901, {254, 255, 254})
        .Int(902, static_cast<int32_t>(0xFEFFFEFF))
        .Double(903, std::bit_cast<double>(0xFEFFFEFFFEFFFEFFull))
        .String(904, "\xFE\xFF")
        .LongString(905, std::string(300, '\xFF'));
}

TEST_F(TaggedStream, UnknownItemsOfEveryTypeAreSkippedByEndGroupAndByTheBeginGroupScan) {
    const TaggedBytes bytes = TaggedBytes()
                                  .Begin()
                                  .Append(UnknownItemsOfEveryType())
                                  .Begin()
                                  .Int(7, 70)
                                  .End()
                                  .Append(UnknownItemsOfEveryType())
                                  .End()
                                  .Int(8, 80);
    // Unknown items stand on both sides of the nested group, so the BeginGroup scan passes the
    // first five and the outer EndGroup the last five.
    Reader(bytes);
    m_reader.BeginGroup();
    m_reader.BeginGroup();
    EXPECT_EQ(NextTag(), 7);
    m_reader.EndGroup();
    m_reader.EndGroup();
    EXPECT_EQ(NextTag(), 8);
    EXPECT_FALSE(m_reader.HasError());

    ASSERT_TRUE(m_reader.Open(m_reader.GetPath(), CTaggedFile::kModeRead));
    m_reader.BeginGroup();
    // Here EndGroup alone has to get past the items and the nested group between them.
    m_reader.EndGroup();
    EXPECT_EQ(NextTag(), 8);
    EXPECT_FALSE(m_reader.HasError());

    // A reader that walks the items sees each with its value.
    ASSERT_TRUE(m_reader.Open(m_reader.GetPath(), CTaggedFile::kModeRead));
    m_reader.BeginGroup();
    for (int32_t tag = 901; tag <= 905; ++tag) EXPECT_EQ(NextTag(), tag);
    // GetItem still gives the item read last, 905.
    EXPECT_EQ(m_reader.GetItem().GetType(), CTaggedItem::kLongString);
    EXPECT_EQ(NextTag(), -1);
    m_reader.EndGroup();
    EXPECT_EQ(NextTag(), 8);
    EXPECT_FALSE(m_reader.HasError());
}

TEST_F(TaggedStream, OpenForReadingFailsOnAMissingFileAndResetsStateOnSuccess) {
    CTaggedFile file;
    std::string error;
    // The message has to name the file, so that it is of use when shown to someone.
    EXPECT_FALSE(file.Open(PathOf("absent.pmw"), CTaggedFile::kModeRead, &error));
    EXPECT_TRUE(file.HasError());
    EXPECT_NE(error.find("absent.pmw"), std::string::npos);

    EXPECT_FALSE(file.Open(PathOf("no/such/folder/x.pmw"), CTaggedFile::kModeWrite, &error));
    EXPECT_NE(error.find("x.pmw"), std::string::npos);
    // 2 is neither of the two modes, so the call is refused even though the path could be written.
    EXPECT_FALSE(file.Open(PathOf("x.pmw"), 2, &error));

    // Uses the object whose opens failed above: a successful open must clear the error flag.
    ASSERT_TRUE(
        file.Open(WriteFile(TaggedBytes().Begin().Int(1, 1).End().Get()), CTaggedFile::kModeRead));
    EXPECT_FALSE(file.HasError());
    file.BeginGroup();
    EXPECT_NE(file.ReadItem(), nullptr);
}

void ReadValidTags(CTaggedFile& file, std::vector<int32_t>& tags) {
    while (const CTaggedItem* item = file.ReadItem()) {
        // An item whose value was cut short keeps its tag but has type kNone, so it doesn't count
        // as read.
        if (item->GetType() != CTaggedItem::kNone) tags.push_back(item->GetTag());
    }
}

TEST_F(TaggedStream, AFileCutAnywhereReadsWhatIsWholeAndSetsTheErrorFlag) {
    const std::vector<uint8_t> whole = TaggedBytes()
                                           .Begin()
                                           .Int(1, 10)
                                           .String(2, "abc")
                                           .Begin()
                                           .Double(3, 2.5)
                                           .End()
                                           .Blob(4, {1, 2, 3})
                                           .LongString(5, "long")
                                           .End()
                                           .Get();
    // The stream has 60 bytes, so this opens 61 files. At a cut of 59 all the items are there and
    // only the last end marker is missing, which must still set the flag.
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        CTaggedFile file;
        ASSERT_TRUE(
            file.Open(WriteFile({whole.begin(), whole.begin() + cut}), CTaggedFile::kModeRead));
        std::vector<int32_t> read;
        // Follows the layout: items 1 and 2, then the nested group with item 3, then items 4 and
        // 5. The same calls run for every cut, also after an error, and must then add nothing out
        // of order.
        file.BeginGroup();
        ReadValidTags(file, read);
        file.BeginGroup();
        ReadValidTags(file, read);
        file.EndGroup();
        ReadValidTags(file, read);
        file.EndGroup();
        EXPECT_EQ(file.HasError(), cut < whole.size());
        // Whatever was read is a whole prefix of the items.
        for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i], static_cast<int32_t>(i + 1));
        if (cut == whole.size()) {
            EXPECT_EQ(read.size(), 5u);
        }
    }
}

TEST_F(TaggedStream, AValueCutShortIsReturnedWithItsTagAndNoValue) {
    // The length byte promises five characters and only two follow.
    CTaggedFile& file = Reader(TaggedBytes().Header(4, 77).Raw({5, 'a', 'b'}));
    const CTaggedItem* item = file.ReadItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetTag(), 77);
    EXPECT_EQ(item->GetType(), CTaggedItem::kNone);
    EXPECT_EQ(file.GetString(), nullptr);
    EXPECT_TRUE(file.HasError());
    // Once the error flag is set, reading doesn't resume.
    EXPECT_EQ(file.ReadItem(), nullptr);
}

// One item with a length field: the type byte, the length it claims and the number of bytes that
// really follow. It is valid when the length is neither negative nor larger than bytesAfter.
struct LengthCase {
    const char* name;
    uint8_t type;
    int32_t length;
    size_t bytesAfter;
    bool valid;
};

class TaggedStreamLengths : public TaggedStream,
                            public ::testing::WithParamInterface<LengthCase> {};

TEST_P(TaggedStreamLengths, LengthsFromTheFileAreCheckedBeforeUse) {
    const LengthCase& c = GetParam();
    TaggedBytes item = TaggedBytes().Header(c.type, 5).Int32(c.length);
    // The filler 'z' is neither a type nor a marker byte.
    for (size_t i = 0; i < c.bytesAfter; ++i) item.Raw({'z'});

    CTaggedFile& file = Reader(item);
    const CTaggedItem* read = file.ReadItem();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTag(), 5);
    EXPECT_EQ(read->GetType(), c.valid ? c.type : static_cast<uint8_t>(CTaggedItem::kNone));
    EXPECT_EQ(file.HasError(), !c.valid);

    // The group scans meet the same length when they skip the item.
    CTaggedFile& scanner = Reader(TaggedBytes().Begin().Append(item).End().Int(6, 60));
    scanner.BeginGroup();
    scanner.EndGroup();
    EXPECT_EQ(scanner.HasError(), !c.valid);
    // After a bad length the position of the next item is unknown, so item 6 is expected only in
    // the valid cases.
    if (c.valid) {
        EXPECT_EQ(NextTag(), 6);
    }
}

// The blob lengths 8 and 9 over 8 bytes sit on either side of the limit. The extreme values matter
// because adding even 1 to 0x7FFFFFFF overflows a 32-bit integer, so a careless bounds check could
// let it pass.
INSTANTIATE_TEST_SUITE_P(Cases, TaggedStreamLengths,
                         ::testing::Values(LengthCase{"BlobNegative", 1, -1, 8, false},
                                           LengthCase{"BlobHuge", 1, 0x7FFFFFFF, 8, false},
                                           LengthCase{"BlobOnePastTheEnd", 1, 9, 8, false},
                                           LengthCase{"BlobUpToTheEnd", 1, 8, 8, true},
                                           LengthCase{"LongStringNegative", 5,
                                                      std::numeric_limits<int32_t>::min(), 4,
                                                      false},
                                           LengthCase{"LongStringHuge", 5, 0x7FFFFFF0, 4, false},
                                           LengthCase{"LongStringUpToTheEnd", 5, 4, 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaggedStream, ATypeByteOutsideOneToFiveStopsTheReader) {
    // The tag is read before the type is judged, so the caller still gets 33.
    CTaggedFile& file = Reader(TaggedBytes().Header(7, 33).Int(1, 10));
    const CTaggedItem* item = file.ReadItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetTag(), 33);
    EXPECT_EQ(item->GetType(), CTaggedItem::kNone);
    EXPECT_TRUE(file.HasError());
    // The bytes after the tag can't be told apart from items: nothing more is read.
    EXPECT_EQ(file.ReadItem(), nullptr);

    // Type 0 lies just below the valid range, and here the item is met by the scan in EndGroup
    // instead of ReadItem.
    CTaggedFile& scanner = Reader(TaggedBytes().Begin().Header(0, 33).Int(1, 10).End().Int(2, 2));
    scanner.BeginGroup();
    scanner.EndGroup();
    EXPECT_TRUE(scanner.HasError());
    EXPECT_EQ(NextTag(), -1);
}

TEST_F(TaggedStream, WritesOnAReaderRaiseAndReadsOnAWriterSetTheErrorFlag) {
    CTaggedFile& file = Reader(TaggedBytes().Int(1, 1));
    // Writing to a file opened for reading throws, whereas the wrong call on a writer below
    // returns null and sets the flag.
    EXPECT_THROW(file.WriteInt(2, 2), platform::FileError);

    CTaggedFile writer;
    ASSERT_TRUE(writer.Open(PathOf("out.bin"), CTaggedFile::kModeWrite));
    EXPECT_EQ(writer.ReadItem(), nullptr);
    EXPECT_TRUE(writer.HasError());
}

TEST_F(TaggedStream, RandomBytesNeverCrashTheReader) {
    // A fixed seed makes every run use the same streams and the same calls.
    std::mt19937 random(20261212);
    const std::string path = PathOf("random.bin");
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes(random() % 64);
        for (uint8_t& b : bytes) {
            // Mostly plausible type and marker bytes and small numbers, so the
            // reader gets past the first byte often enough to matter.
            const uint32_t pick = random() % 8;
            // Of eight picks, two give a valid type, two a group marker, two a number from 0 to 7
            // and two any byte. Small numbers make plausible lengths, since a stream has at most
            // 63 bytes.
            b = pick < 2   ? static_cast<uint8_t>(1 + random() % 5)
                : pick < 4 ? static_cast<uint8_t>(254 + random() % 2)
                : pick < 6 ? static_cast<uint8_t>(random() % 8)
                           : static_cast<uint8_t>(random());
        }
        WriteFile(bytes, "random.bin");
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
        // The calls come in random order, so EndGroup without a BeginGroup and reads after an
        // error are covered too.
        for (int step = 0; step < 40; ++step) {
            switch (random() % 3) {
                case 0:
                    if (file.ReadItem()) {
                        int32_t length;
                        file.GetBlob(&length);
                        if (const char* text = file.GetText()) {
                            // strlen relies on a terminator that isn't stored in the stream.
                            // Without one it would run on past the value, and a text longer than
                            // the whole file shows that.
                            EXPECT_LE(std::strlen(text), bytes.size());
                        }
                    }
                    break;
                case 1:
                    file.BeginGroup();
                    break;
                default:
                    file.EndGroup();
                    break;
            }
        }
    }
}

}  // namespace
