#pragma once

#include <array>
#include <string>
#include <string_view>

namespace enable {

// Script text is cp1252: one byte a character. These are the letter and case rules of that code
// page, so names compare alike whatever the process locale is. Tables, because the lexer asks
// for every byte of a script.

namespace cp1252 {

// Upper-half letters outside the two blocks of accented letters: ƒ Š Œ Ž š œ ž Ÿ ª µ º.
constexpr bool IsOtherHighLetter(unsigned char c) {
    return c == 0x83 || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C ||
           c == 0x9E || c == 0x9F || c == 0xAA || c == 0xB5 || c == 0xBA;
}

constexpr std::array<bool, 256> MakeLetters() {
    std::array<bool, 256> letters{};
    for (int c = 0; c < 256; ++c) {
        const auto b = static_cast<unsigned char>(c);
        const bool ascii = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        const bool accented = b >= 0xC0 && b != 0xD7 && b != 0xF7;  // not × and ÷
        letters[c] = ascii || accented || IsOtherHighLetter(b);
    }
    return letters;
}

// Capitals of the small letters; bytes without a capital in cp1252 (ß, µ, ª, º) map to themselves.
constexpr std::array<unsigned char, 256> MakeUpper() {
    std::array<unsigned char, 256> upper{};
    for (int c = 0; c < 256; ++c) upper[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c) upper[c] = static_cast<unsigned char>(c - 0x20);
    for (int c = 0xE0; c <= 0xFE; ++c) {
        if (c != 0xF7) upper[c] = static_cast<unsigned char>(c - 0x20);
    }
    upper[0x9A] = 0x8A;
    upper[0x9C] = 0x8C;
    upper[0x9E] = 0x8E;
    upper[0xFF] = 0x9F;
    return upper;
}

constexpr std::array<unsigned char, 256> MakeLower() {
    std::array<unsigned char, 256> lower{};
    for (int c = 0; c < 256; ++c) lower[c] = static_cast<unsigned char>(c);
    const std::array<unsigned char, 256> upper = MakeUpper();
    for (int c = 0; c < 256; ++c) {
        if (upper[c] != c) lower[upper[c]] = static_cast<unsigned char>(c);
    }
    return lower;
}

inline constexpr std::array<bool, 256> kLetters = MakeLetters();
inline constexpr std::array<unsigned char, 256> kUpper = MakeUpper();
inline constexpr std::array<unsigned char, 256> kLower = MakeLower();

}  // namespace cp1252

// 0-9 only.
inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A-Z, a-z and the cp1252 letters (accented Latin letters, Š, Œ, Ž, š, œ, ž, Ÿ, ª, µ, º);
// never a digit, '_' or punctuation.
inline bool IsLetter(unsigned char c) {
    return cp1252::kLetters[c];
}

// The cp1252 capital of a small letter; every other byte is returned unchanged.
inline unsigned char ToUpper(unsigned char c) {
    return cp1252::kUpper[c];
}

// The small letter of a capital; every other byte is returned unchanged.
inline unsigned char ToLower(unsigned char c) {
    return cp1252::kLower[c];
}

// The text with every small letter made a capital.
std::string UpperCase(std::string_view text);

// True when both texts are equal letter for letter without regard to case.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace enable
