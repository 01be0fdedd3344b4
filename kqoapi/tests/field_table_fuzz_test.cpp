/*
 * Feeds damaged field tables and random lines to the dictionary loader and its line parser, which
 * must either accept the input or refuse it. Mutate spoils a small valid table, the result is
 * written to disk, and both load exports read the same file, so their answers can be compared.
 * Whatever loads is then checked for texts that end inside their arrays.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "kqoapi/api/dictionary_exports.h"
#include "kqoapi/dictionary/field_table_line.h"
#include "kqoapi/tests/field_table_fixture.h"

namespace kqoapi::testing {
namespace {

constexpr char kSeedTable[] =
    "# id|mnemonic|category|type|flags|description|units|a|b|c\n"
    "1|LAST_PRICE|1|Price|1|Last Price|Price|0|0|0\n"
    "0x10|VOLUME|010|Integer|0xff|Volume|Shares|-1|2|3\r\n"
    "1369|PX_VOLUME|2|Real|3|Volume (history)|Shares|0|0|0\n";

// Damages a table the ways a broken disk, a cut transfer or a hostile file would.
std::string Mutate(std::string text, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < edits; ++i) {
        // The position stays at or below the size, and is 0 for a text an earlier edit emptied, so
        // insert, erase and resize can't throw; only the overwrite needs a character to exist.
        const std::size_t at = text.empty() ? 0 : random() % text.size();
        switch (random() % 7) {
            case 0:
                if (!text.empty()) text[at] = static_cast<char>(random());
                break;
            case 1:
                // Index 10 is the NUL written out in the literal, so a NUL byte can land in the
                // middle of a row as well.
                text.insert(at, 1, "|\n#\r0x-+9 \0"[random() % 11]);
                break;
            case 2:
                text.erase(at, random() % 8);
                break;
            case 3:
                text.resize(at);
                break;
            case 4:
                text.insert(at,
                            std::string(random() % 400, static_cast<char>('0' + random() % 75)));
                break;
            case 5:
                text.insert(at, text.substr(0, random() % (text.size() + 1)));
                break;
            default:
                // From a draw of 4096 up, the shift gives numbers beyond 32 bits: 4096 << 20 is
                // 4294967296.
                text.insert(at, std::to_string(static_cast<std::int64_t>(random()) << 20));
                break;
        }
    }
    return text;
}

template <typename Record>
void ExpectTerminatedTexts(const Record* records, int count) {
    for (int i = 0; i < count; ++i) {
        const Record& r = records[i];
        // A length equal to the array size would mean that strnlen found no NUL, hence the strict
        // comparison.
        ASSERT_LT(strnlen(r.mnemonic, sizeof r.mnemonic), sizeof r.mnemonic);
        ASSERT_LT(strnlen(r.typeName, sizeof r.typeName), sizeof r.typeName);
        ASSERT_LT(strnlen(r.description, sizeof r.description), sizeof r.description);
        ASSERT_LE(strnlen(r.units, sizeof r.units), static_cast<std::size_t>(Record::kUnitsLimit));
    }
}

using FieldTableFuzzTest = FieldTableTest;

TEST_F(FieldTableFuzzTest, DamagedTablesLoadOrAreRefused) {
    std::mt19937 random(20261212);
    int loaded = 0;
    for (int i = 0; i < 2000; ++i) {
        ForgetFieldArrays();
        const std::string text = Mutate(kSeedTable, random);
        const std::string path = WriteTable(text);
        const int plain = kqo_load_datadict(path.c_str());
        const int extended = kqo_load_datadictx(path.c_str());
        ASSERT_EQ(plain, extended) << i;
        ASSERT_TRUE(plain == -1901 || plain >= 0) << i;
        if (plain < 0) {
            ASSERT_EQ(kqoFieldArray->fieldId, 0);
            continue;
        }
        ++loaded;
        // Ties the row count to the input: a text of 190 bytes may yield at most 11 rows.
        ASSERT_LE(static_cast<std::size_t>(plain), text.size() / 19 + 1);
        ExpectTerminatedTexts(kqoFieldArray, plain);
        ExpectTerminatedTexts(kqoFieldArrayx, extended);
    }
    // The damage leaves some tables whole; both outcomes were exercised.
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, 2000);
}

TEST(FieldTableLineFuzz, RandomLinesParseOrAreRefused) {
    std::mt19937 random(7);
    const char alphabet[] = "0123456789abcdefxX+-| \t\r#";
    for (int i = 0; i < 20000; ++i) {
        std::string line(random() % 80, '\0');
        // Leaves out the literal's terminator, so a line holds only characters of the alphabet.
        for (char& c : line) c = alphabet[random() % (sizeof alphabet - 1)];
        FieldTableLine parsed;
        if (ParseFieldTableLine(line, parsed)) {
            const FieldTableRecordx record = MakeFieldTableRecord<FieldTableRecordx>(parsed);
            ASSERT_EQ(record.fieldId, parsed.fieldId);
        }
    }
}

}  // namespace
}  // namespace kqoapi::testing
