/*
 * Checks the records the CSV reader makes of quoted and plain text, and its limit on the fields of
 * a record. ReadAll calls Next with one reused vector until it returns false, and the table
 * compares the whole result.
 */
#include "plotmere/core/format/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Records = std::vector<std::vector<std::string>>;

Records ReadAll(std::string_view text, size_t maxFields = 1024) {
    CsvReader reader(text, maxFields);
    Records records;
    std::vector<std::string> fields;
    while (reader.Next(fields)) records.push_back(fields);
    // The Next call that finds no more records must also clear the caller's vector.
    EXPECT_TRUE(fields.empty());
    return records;
}

TEST(CsvReader, ReadsQuotedAndPlainFields) {
    struct Case {
        const char* name;
        std::string text;
        Records records;
    };
    // A line end closes a record without opening another, so "a,b" reads the same with or without
    // one, but an empty line is a record of one empty field.
    const Case cases[] = {
        {"nothing", "", {}},
        {"plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"no last line end", "a,b", {{"a", "b"}}},
        {"CR LF", "a,b\r\nc\r\n", {{"a", "b"}, {"c"}}},
        {"empty fields and lines", ",a,\n\n", {{"", "a", ""}, {""}}},
        {"comma and doubled quotes", "\"Say, \"\"what\"\"\",x\n", {{"Say, \"what\"", "x"}}},
        {"line ends inside quotes", "\"line\nbreak\",\"a\r\nb\"\nz", {{"line\nbreak", "a\r\nb"}, {"z"}}},
        {"empty quoted field", "\"\",\"\"\"\"", {{"", "\""}}},
        {"text after the closing quote", "\"ab\"cd,e", {{"abcd", "e"}}},
        {"quote inside a plain field", "a\"b,c", {{"a\"b", "c"}}},
        {"unclosed quote runs to the end", "\"a,b\nc", {{"a,b\nc"}}},
        {"lone CR is text", "a\rb,c", {{"a\rb", "c"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(c.text), c.records);
    }
}

// With a limit of 2, c and d are dropped and don't spill into the next record. Cut speaks of the
// latest record, so it is false again after "e,f".
TEST(CsvReader, KeepsAtMostTheFieldsAskedForAndSaysSo) {
    CsvReader reader("a,b,c,d\ne,f\n", 2);
    std::vector<std::string> fields;
    ASSERT_TRUE(reader.Next(fields));
    EXPECT_EQ(fields, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(reader.Cut());
    ASSERT_TRUE(reader.Next(fields));
    EXPECT_EQ(fields, (std::vector<std::string>{"e", "f"}));
    EXPECT_FALSE(reader.Cut());
    EXPECT_FALSE(reader.Next(fields));
}

}  // namespace
