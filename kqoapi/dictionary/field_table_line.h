#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kqoapi {

// Longest data line of a field table, without its line end.
inline constexpr std::size_t kFieldTableLineLimit = 255;

// The ten '|'-separated fields of a data line; the texts point into the line.
struct FieldTableLine {
    std::int32_t fieldId = 0;
    std::string_view mnemonic;
    std::int32_t category = 0;
    std::string_view typeName;
    std::int32_t flags = 0;
    std::string_view description;
    std::string_view units;
    std::int32_t extra[3] = {};
};

// Splits a data line (without its line end). The numbers read as "%li" does (decimal, 0x hex or
// 0 octal, with a sign) and the flags as "%lX" (hex, optional 0x); blanks around a number are
// allowed, anything else beside it is not. False when the line doesn't hold exactly ten fields,
// a number doesn't read or leaves 32 bits, or the line holds a NUL: a line the vendor's format
// doesn't describe is refused, not guessed at.
bool ParseFieldTableLine(std::string_view line, FieldTableLine& out);

// Copies text into a field of `size` bytes, cut after `limit` characters, zero-filled.
void CopyFieldText(std::string_view text, char* field, int size, int limit);

// The record of a parsed line; texts are cut to their field sizes.
template <typename Record>
Record MakeFieldTableRecord(const FieldTableLine& line) {
    Record record{};
    record.fieldId = line.fieldId;
    CopyFieldText(line.mnemonic, record.mnemonic, sizeof record.mnemonic, 39);
    record.category = line.category;
    CopyFieldText(line.typeName, record.typeName, sizeof record.typeName, 31);
    record.flags = line.flags;
    CopyFieldText(line.description, record.description, sizeof record.description, 39);
    CopyFieldText(line.units, record.units, sizeof record.units, Record::kUnitsLimit);
    for (int i = 0; i < 3; ++i) record.extra[i] = line.extra[i];
    return record;
}

}  // namespace kqoapi
