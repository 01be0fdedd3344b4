/*
 * Turns one text line into a FieldTableLine and copies its texts into fixed-size record fields.
 * ParseFieldTableLine first cuts the line at its bars, then reads the numbers through ReadLong and
 * ReadFlags, which strip blanks and prefixes themselves and leave the digits and the range check
 * to ReadDigits. Nothing is allocated: the texts remain views of the caller's line.
 */
#include "kqoapi/dictionary/field_table_line.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace kqoapi {
namespace {

constexpr int kFieldCount = 10;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// All of digits, in base, at most limit.
bool ReadDigits(std::string_view digits, int base, std::uint64_t limit, std::uint64_t& value) {
    if (digits.empty()) return false;
    const char* end = digits.data() + digits.size();
    // from_chars takes no prefix, and no sign for an unsigned value, so "+-5" fails. It stops at
    // the first foreign character: for "12a" next points at the 'a', not at end, and the number is
    // refused.
    const auto [next, error] = std::from_chars(digits.data(), end, value, base);
    return error == std::errc() && next == end && value <= limit;
}

bool HasHexPrefix(std::string_view text) {
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

bool ReadLong(std::string_view field, std::int32_t& out) {
    field = Trim(field);
    bool negative = false;
    if (!field.empty() && (field[0] == '+' || field[0] == '-')) {
        negative = field[0] == '-';
        field.remove_prefix(1);
    }
    int base = 10;
    if (HasHexPrefix(field)) {
        base = 16;
        // A lone "0" stays decimal, since stripping it would leave no digits. "010" gives 8, while
        // "08" is refused because 8 is no octal digit.
        field.remove_prefix(2);
    } else if (field.size() > 1 && field[0] == '0') {
        base = 8;
        field.remove_prefix(1);
    }
    // The negative side reaches one further: -2147483648 is taken, 2147483648 is not. Negating in
    // 64 bits keeps that lowest value from overflowing.
    const std::uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    std::uint64_t value = 0;
    if (!ReadDigits(field, base, limit, value)) return false;
    const std::int64_t signedValue =
        negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    out = static_cast<std::int32_t>(signedValue);
    return true;
}

// The flags are a 32-bit mask: every pattern up to FFFFFFFF is kept as its bits.
bool ReadFlags(std::string_view field, std::int32_t& out) {
    field = Trim(field);
    if (HasHexPrefix(field)) field.remove_prefix(2);
    std::uint64_t value = 0;
    if (!ReadDigits(field, 16, 0xFFFFFFFFu, value)) return false;
    // Going through uint32_t keeps the bits: FFFFFFFF is stored as -1.
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return true;
}

}  // namespace

bool ParseFieldTableLine(std::string_view line, FieldTableLine& out) {
    if (line.find('\0') != std::string_view::npos) return false;
    std::string_view fields[kFieldCount];
    // Nine bars are consumed here and the rest of the line is the tenth field, so a bar still in
    // it means an eleventh field.
    for (int i = 0; i < kFieldCount - 1; ++i) {
        const std::size_t bar = line.find('|');
        if (bar == std::string_view::npos) return false;
        fields[i] = line.substr(0, bar);
        line.remove_prefix(bar + 1);
    }
    if (line.find('|') != std::string_view::npos) return false;
    fields[kFieldCount - 1] = line;

    // Texts keep their blanks, unlike numbers. They are stored before the numbers are read, so out
    // may be partly filled when the result is false.
    out.mnemonic = fields[1];
    out.typeName = fields[3];
    out.description = fields[5];
    out.units = fields[6];
    return ReadLong(fields[0], out.fieldId) && ReadLong(fields[2], out.category) &&
           ReadFlags(fields[4], out.flags) && ReadLong(fields[7], out.extra[0]) &&
           ReadLong(fields[8], out.extra[1]) && ReadLong(fields[9], out.extra[2]);
}

// limit must be below size for the text to end in a NUL: with 40 and 39, a 45-character text keeps
// 39 characters and one zero byte. Filling the whole field also leaves no stale bytes behind a
// short text.
void CopyFieldText(std::string_view text, char* field, int size, int limit) {
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(limit));
    std::memset(field, 0, static_cast<std::size_t>(size));
    if (length > 0) std::memcpy(field, text.data(), length);
}

}  // namespace kqoapi
