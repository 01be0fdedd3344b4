/*
 * Writes field tables to a temporary folder and loads them through kqo_load_datadict and
 * kqo_load_datadictx into the global arrays kqoFieldArray and kqoFieldArrayx. An array that holds
 * records is not read again, so a test that loads several tables has to call ForgetFieldArrays
 * between them. A failed load returns -1901, or -1915 for too many records, and leaves the array
 * with an empty first record. Malformed and oversized tables also leave one trace message, which
 * the fixture captures.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kqoapi/api/dictionary_exports.h"
#include "kqoapi/dictionary/field_table_file.h"
#include "kqoapi/tests/field_table_fixture.h"

namespace kqoapi::testing {
namespace {

// The format of the table the stand-in service installs.
constexpr char kServiceTable[] =
    "# Field table of the kqocomm stand-in service\n"
    "# id|mnemonic|category|type|flags|description|units|a|b|c\n"
    "1|LAST_PRICE|1|Price|1|Last Price|Price|0|0|0\n"
    "1366|PX_OPEN|2|Price|3|Open Price (history)|Price|0|0|0\n"
    "1369|PX_VOLUME|2|Real|3|Volume (history)|Shares|4|5|6\n";

// A template because the two record types have units arrays of different sizes; strnlen keeps the
// read inside whichever array it is given.
template <typename Record>
std::string Units(const Record& record) {
    return std::string(record.units, strnlen(record.units, sizeof record.units));
}

using FieldDictionaryTest = FieldTableTest;

TEST_F(FieldDictionaryTest, LoadsDataLinesOnceAndKeepsThem) {
    const std::string path = WriteTable(kServiceTable);
    // The result is the number of records, so the two comment lines don't count.
    ASSERT_EQ(kqo_load_datadict(path.c_str()), 3);
    ASSERT_EQ(kqo_load_datadictx(path.c_str()), 3);
    EXPECT_EQ(kqoFieldArray[0].fieldId, 1);
    EXPECT_STREQ(kqoFieldArray[1].mnemonic, "PX_OPEN");
    EXPECT_EQ(kqoFieldArray[1].category, 2);
    EXPECT_STREQ(kqoFieldArray[2].typeName, "Real");
    EXPECT_EQ(kqoFieldArray[2].flags, 3);
    EXPECT_STREQ(kqoFieldArray[1].description, "Open Price (history)");
    EXPECT_EQ(Units(kqoFieldArray[2]), "Shares");
    EXPECT_EQ(kqoFieldArray[2].extra[0], 4);
    EXPECT_EQ(kqoFieldArray[2].extra[2], 6);
    EXPECT_EQ(kqoFieldArrayx[2].fieldId, 1369);
    EXPECT_EQ(Units(kqoFieldArrayx[2]), "Shares");

    // Loaded arrays are not read again, whatever the path now names.
    std::filesystem::remove(path);
    EXPECT_EQ(kqo_load_datadict(path.c_str()), 3);
    // The cached count comes back without the file being opened: no such table was ever written.
    EXPECT_EQ(kqo_load_datadictx("elsewhere.dat"), 3);
    EXPECT_EQ(kqoFieldArrayx[0].fieldId, 1);
    EXPECT_TRUE(TraceCapture::Lines().empty());
}

TEST_F(FieldDictionaryTest, ArraysLoadIndependently) {
    const std::string path = WriteTable(kServiceTable);
    ASSERT_EQ(kqo_load_datadictx(path.c_str()), 3);
    // An array that isn't loaded can still be dereferenced and shows a record with id 0.
    EXPECT_EQ(kqoFieldArray->fieldId, 0);
    // The failure concerns this array alone; the records of the other one stay.
    EXPECT_EQ(kqo_load_datadict(m_folder.PathOf("missing.dat").c_str()), -1901);
    EXPECT_EQ(kqoFieldArrayx[1].fieldId, 1366);
}

// Every field written and read back, texts at and beyond their sizes cut as each array keeps
// them: 39, 31, 39 characters, and 31 or 32 for the units.
TEST_F(FieldDictionaryTest, RoundTripCutsTextsToTheirFields) {
    struct Row {
        int id;
        std::string mnemonic;
        int category;
        std::string typeName;
        unsigned flags;
        std::string description;
        std::string units;
        int extra[3];
    };
    // An ordinary row, one with texts exactly at the plain record's limits and extreme numbers,
    // one with texts beyond every limit, and one with empty texts. The smallest int is written as
    // a subtraction because 2147483648 doesn't fit an int.
    const std::vector<Row> rows = {
        {7, "VOLUME", 1, "Integer", 0x1, "Volume", "Shares", {0, 0, 0}},
        {-2147483647 - 1,
         std::string(39, 'm'),
         2147483647,
         std::string(31, 't'),
         0xFFFFFFFF,
         std::string(39, 'd'),
         std::string(31, 'u'),
         {-1, 65536, 3}},
        {99,
         std::string(60, 'M'),
         -4,
         std::string(50, 'T'),
         0x8000ABCD,
         std::string(70, 'D'),
         std::string(40, 'U'),
         {1, 2, 3}},
        {100, "", 0, "", 0, "", "", {0, 0, 0}},
    };
    std::string text = "# round trip\n";
    for (const Row& row : rows) {
        char flags[16];
        // Written in hex without a prefix, the way the loader reads flags; a decimal number would
        // come back as a different value.
        std::snprintf(flags, sizeof flags, "%X", row.flags);
        text += std::to_string(row.id) + "|" + row.mnemonic + "|" + std::to_string(row.category) +
                "|" + row.typeName + "|" + flags + "|" + row.description + "|" + row.units + "|" +
                std::to_string(row.extra[0]) + "|" + std::to_string(row.extra[1]) + "|" +
                std::to_string(row.extra[2]) + "\n";
    }
    const std::string path = WriteTable(text);
    ASSERT_EQ(kqo_load_datadict(path.c_str()), 4);
    ASSERT_EQ(kqo_load_datadictx(path.c_str()), 4);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Row& row = rows[i];
        const FieldTableRecord& plain = kqoFieldArray[i];
        const FieldTableRecordx& extended = kqoFieldArrayx[i];
        EXPECT_EQ(plain.fieldId, row.id);
        EXPECT_EQ(plain.mnemonic, row.mnemonic.substr(0, 39));
        EXPECT_EQ(plain.category, row.category);
        EXPECT_EQ(plain.typeName, row.typeName.substr(0, 31));
        // The field is signed, so 0xFFFFFFFF is held as -1 and has to be cast back before
        // comparing.
        EXPECT_EQ(static_cast<unsigned>(plain.flags), row.flags);
        EXPECT_EQ(plain.description, row.description.substr(0, 39));
        EXPECT_EQ(Units(plain), row.units.substr(0, 31));
        // The extended record keeps one character more: of 40 letters, 32 remain here and 31 in
        // the plain record.
        EXPECT_EQ(Units(extended), row.units.substr(0, 32));
        EXPECT_EQ(plain.units[31], '\0');
        EXPECT_EQ(extended.units[32], '\0');
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(plain.extra[k], row.extra[k]);
            EXPECT_EQ(extended.extra[k], row.extra[k]);
        }
        // Both records have the same layout up to units. Comparing raw bytes also covers what lies
        // behind the end of each text, so both loaders must fill those bytes alike.
        EXPECT_EQ(std::memcmp(&plain, &extended, offsetof(FieldTableRecord, units)), 0);
    }
}

// Numbers read as "%li" and the flags as "%lX".
TEST_F(FieldDictionaryTest, NumbersReadAsTheFormatSays) {
    struct Case {
        const char* id;
        const char* flags;
        int expectedId;
        int expectedFlags;
    };
    // The same digits can differ between the two columns: "010" is octal 8 as an id but hex 0x10
    // as flags. Blanks around a number are accepted, and eight hex digits may use the sign bit, so
    // FFFFFFFF gives -1.
    const Case cases[] = {
        {"42", "1A", 42, 0x1A},
        {"0x1f", "0x1f", 31, 0x1F},
        {"010", "010", 8, 0x10},
        {" +7 ", " ff ", 7, 0xFF},
        {"-5", "FFFFFFFF", -5, -1},
        {"0", "0", 0, 0},
        {"-2147483648", "7fffffff", -2147483647 - 1, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Without this every case after the first would get the records of the first one back.
        ForgetFieldArrays();
        const std::string path =
            WriteTable(std::string(c.id) + "|M|1|T|" + c.flags + "|D|U|1|2|3\n");
        ASSERT_EQ(kqo_load_datadict(path.c_str()), 1);
        EXPECT_EQ(kqoFieldArray->fieldId, c.expectedId);
        EXPECT_EQ(kqoFieldArray->flags, c.expectedFlags);
    }
}

// What a hand-edited or transferred file may look like besides the plain form.
TEST_F(FieldDictionaryTest, LineEndsBlankLinesAndLongCommentsAreAccepted) {
    // 18 is the number of characters around the mnemonic: 2 before it and 16 after it. 255 is the
    // longest data line accepted; the malformed cases include one of 256.
    const std::string line255 = "1|" + std::string(255 - 18, 'x') + "|1|T|1|D|U|1|2|3";
    ASSERT_EQ(line255.size(), 255u);
    // The limit on line length doesn't apply to comments, hence the 5000 letters. Three records
    // remain: one ending in CR LF, the long one, and a last one with no line end.
    const std::string text = "#" + std::string(5000, 'c') + "\r\n" + "5|A|1|T|1|D|U|1|2|3\r\n" +
                             "\r\n\n" + line255 + "\n" + "6|B|1|T|1|D|U|1|2|3";
    ASSERT_EQ(kqo_load_datadictx(WriteTable(text).c_str()), 3);
    EXPECT_EQ(kqoFieldArrayx[0].extra[2], 3);
    EXPECT_EQ(std::string(kqoFieldArrayx[1].mnemonic), std::string(39, 'x'));
    EXPECT_EQ(kqoFieldArrayx[2].fieldId, 6);
}

TEST_F(FieldDictionaryTest, MissingOrEmptyTableLeavesTheArrayEmpty) {
    EXPECT_EQ(kqo_load_datadict(m_folder.PathOf("missing.dat").c_str()), -1901);
    EXPECT_EQ(kqo_load_datadictx(m_folder.Path().string().c_str()), -1901);  // a folder
    EXPECT_EQ(kqo_load_datadictx(""), -1901);
    EXPECT_EQ(kqoFieldArray->fieldId, 0);
    EXPECT_STREQ(kqoFieldArrayx->mnemonic, "");

    // A table of comments only loads no records, and the next call reads the file again.
    const std::string path = WriteTable("# nothing yet\n");
    EXPECT_EQ(kqo_load_datadict(path.c_str()), 0);
    EXPECT_EQ(kqoFieldArray->fieldId, 0);
    // Uses the same default file name, so this replaces the table that path refers to.
    WriteTable("3|C|1|T|1|D|U|1|2|3\n");
    EXPECT_EQ(kqo_load_datadict(path.c_str()), 1);
    EXPECT_TRUE(TraceCapture::Lines().empty());
}

TEST_F(FieldDictionaryTest, NullPathTakesTheRegistrysPathName) {
    EXPECT_EQ(kqo_load_datadictx(nullptr), -1901);  // no key
    // The value is stored under the LocalMachine root, and both loaders find it when they get a
    // null path.
    SetRegistryText(kFieldTableKey, "Path Name", WriteTable(kServiceTable, "installed.dat"));
    EXPECT_EQ(kqo_load_datadictx(nullptr), 3);
    EXPECT_EQ(kqo_load_datadict(nullptr), 3);

    // A path longer than the 255 bytes the value may hold is no path.
    ForgetFieldArrays();
    // 250 letters and the path of the folder in front of them go beyond 255. The arrays were
    // forgotten just before, as a loaded one would return 3 without looking at the registry.
    SetRegistryText(kFieldTableKey, "Path Name", m_folder.PathOf(std::string(250, 'p')));
    EXPECT_EQ(kqo_load_datadict(nullptr), -1901);
}

// A line the format doesn't describe makes the whole table unusable: no record is guessed.
TEST_F(FieldDictionaryTest, MalformedTableIsRefused) {
    const std::string good = "1|A|1|T|1|D|U|1|2|3\n";
    struct Case {
        const char* what;
        std::string line;
        bool last = false;  // the file ends with it
    };
    // Several cases sit next to something that is accepted: ids may be negative but flags may not
    // have a sign, empty lines pass but lines of blanks don't, and a leading 0 makes an id octal,
    // so "08" fails. The text with a NUL needs its length of 22 given, because a string built from
    // the bare literal would end at the NUL.
    const Case cases[] = {
        {"nine fields", "2|A|1|T|1|D|U|1|2\n"},
        {"eleven fields", "2|A|1|T|1|D|U|1|2|3|\n"},
        {"text after a number", "2x|A|1|T|1|D|U|1|2|3\n"},
        {"empty number", "|A|1|T|1|D|U|1|2|3\n"},
        {"blank number", "2|A| |T|1|D|U|1|2|3\n"},
        {"id beyond 32 bits", "2147483648|A|1|T|1|D|U|1|2|3\n"},
        {"negative beyond 32 bits", "-2147483649|A|1|T|1|D|U|1|2|3\n"},
        {"octal digit 8", "08|A|1|T|1|D|U|1|2|3\n"},
        {"bare hex prefix", "0x|A|1|T|1|D|U|1|2|3\n"},
        {"flags not hex", "2|A|1|T|G|D|U|1|2|3\n"},
        {"flags beyond 32 bits", "2|A|1|T|100000000|D|U|1|2|3\n"},
        {"signed flags", "2|A|1|T|-1|D|U|1|2|3\n"},
        {"NUL in a text", std::string("2|A\0B|1|T|1|D|U|1|2|3\n", 22)},
        {"line of 256 characters", "2|" + std::string(256 - 18, 'x') + "|1|T|1|D|U|1|2|3\n"},
        {"huge line", "2|" + std::string(1 << 20, 'x') + "\n"},
        {"blanks only", "   \n"},
        {"truncated last line", "2|A|1|T|1|D", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TraceCapture::Lines().clear();
        ForgetFieldArrays();
        const std::string path = WriteTable(good + "# comment\n" + c.line + (c.last ? "" : good));
        EXPECT_EQ(kqo_load_datadict(path.c_str()), -1901);
        EXPECT_EQ(kqoFieldArray->fieldId, 0);
        EXPECT_EQ(TraceCapture::Texts(),
                  std::vector<std::string>{"kqo_load_datadict: line 3 of " + path +
                                           " is not a field table line\n"});
    }
}

// A table of more records than the library takes is refused before it takes more memory.
TEST_F(FieldDictionaryTest, OversizedTableIsRefusedAsOutOfMemory) {
    std::string text;
    text.reserve((kMaxFieldTableRecords + 1) * 20);
    // Runs up to and including the maximum, which gives one record too many. Each line is 20
    // characters long, the figure that the reserve above and the resize below rely on.
    for (long i = 0; i <= kMaxFieldTableRecords; ++i) text += "1|A|1|T|1|D|U|1|2|3\n";
    const std::string path = WriteTable(text);
    EXPECT_EQ(kqo_load_datadictx(path.c_str()), -1915);
    EXPECT_EQ(kqoFieldArrayx->fieldId, 0);
    EXPECT_EQ(TraceCapture::Texts(), std::vector<std::string>{"kqo_load_datadictx: " + path +
                                                              " holds more than 131072 fields\n"});

    // One record fewer is a table.
    text.resize(text.size() - 20);
    // Exactly the maximum is accepted, and the refused load before it doesn't stop the same array
    // from being filled now.
    EXPECT_EQ(kqo_load_datadictx(WriteTable(text).c_str()), kMaxFieldTableRecords);
}

}  // namespace
}  // namespace kqoapi::testing
