// The vendor's field table file, as kqo_load_datadict reads it. Any file is read or refused with
// the line at fault; every line handed on, written back as the file's own text, parses to the
// same fields, and makes records whose texts end within their fields.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_folder.h"
#include "kqoapi/dictionary/field_table_file.h"
#include "kqoapi/dictionary/field_table_line.h"
#include "kqoapi/dictionary/field_table_record.h"

using namespace kqoapi;

namespace {

// Created on the first input and shared by all later ones, so a run doesn't make a new folder each
// time.
const ScratchFolder& Scratch() {
    static const ScratchFolder folder;
    return folder;
}

// Writes the numbers in the forms the parser reads back unchanged: decimal without leading zeros,
// which would mean octal, and the flags as unsigned hex, so that -1 becomes FFFFFFFF. The longest
// number, "-2147483648", takes 12 bytes with its NUL and fits the 16.
std::string TextOf(const FieldTableLine& line) {
    char numbers[5][16];
    std::snprintf(numbers[0], sizeof numbers[0], "%d", line.fieldId);
    std::snprintf(numbers[1], sizeof numbers[1], "%d", line.category);
    std::snprintf(numbers[2], sizeof numbers[2], "%X", static_cast<std::uint32_t>(line.flags));
    std::string text = std::string(numbers[0]) + "|" + std::string(line.mnemonic) + "|" +
                       numbers[1] + "|" + std::string(line.typeName) + "|" + numbers[2] + "|" +
                       std::string(line.description) + "|" + std::string(line.units);
    for (std::int32_t extra : line.extra) text += "|" + std::to_string(extra);
    return text;
}

// The views compare by content, as the two lines point into different buffers.
bool Same(const FieldTableLine& a, const FieldTableLine& b) {
    return a.fieldId == b.fieldId && a.mnemonic == b.mnemonic && a.category == b.category &&
           a.typeName == b.typeName && a.flags == b.flags && a.description == b.description &&
           a.units == b.units && std::memcmp(a.extra, b.extra, sizeof a.extra) == 0;
}

// Searches each text field for a NUL within its own size, which fails if a copy ever fills a field
// to its last byte.
template <typename Record>
void CheckRecord(const FieldTableLine& line) {
    const Record record = MakeFieldTableRecord<Record>(line);
    FUZZ_CHECK(std::memchr(record.mnemonic, 0, sizeof record.mnemonic) != nullptr);
    FUZZ_CHECK(std::memchr(record.typeName, 0, sizeof record.typeName) != nullptr);
    FUZZ_CHECK(std::memchr(record.description, 0, sizeof record.description) != nullptr);
    FUZZ_CHECK(std::memchr(record.units, 0, sizeof record.units) != nullptr);
}

}  // namespace

// Writes the input to a scratch file and reads it through the real file reader, checking each line
// inside the sink, because the line's views are only used while that call runs. The reparsed line
// points into text, so text has to outlive the comparison.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const std::string path = Scratch().Write("fields.dat", input.Rest());
    long lines = 0;
    const FieldTableReadResult result = ReadFieldTableFile(path, [&](const FieldTableLine& line) {
        ++lines;
        const std::string text = TextOf(line);
        FieldTableLine back;
        FUZZ_CHECK(ParseFieldTableLine(text, back));
        FUZZ_CHECK(Same(line, back));
        CheckRecord<FieldTableRecord>(line);
        CheckRecord<FieldTableRecordx>(line);
    });
    // The file was written just before, so failing to open it would be a fault of the run, not a
    // property of the input.
    FUZZ_CHECK(result.status != FieldTableStatus::CannotOpen);
    // The reader counts a record before handing it on, so the one past the limit is refused and
    // never reaches the sink.
    FUZZ_CHECK(lines <= kMaxFieldTableRecords);
    if (result.status == FieldTableStatus::BadLine) FUZZ_CHECK(result.line >= 1);
    return 0;
}
