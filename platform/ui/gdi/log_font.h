#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform::ui {

// The 60-byte font record that chart files carry as a blob: five little-endian
// int32 (height, width, escapement, orientation, weight), eight bytes (italic,
// underline, strike-out, character set, output, clip precision, quality, pitch
// and family) and a 32-byte face name. The face name bytes after its NUL are
// kept as read, so a record survives a load and save byte for byte.
struct LogFont {
    static constexpr size_t kSize = 60;
    static constexpr size_t kFaceSize = 32;

    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    std::array<char, kFaceSize> faceName{};

    std::array<uint8_t, kSize> ToBytes() const;
    // Null when fewer than 60 bytes are given; extra bytes are ignored.
    static std::optional<LogFont> FromBytes(const uint8_t* data, size_t length);

    // The face name up to its NUL (at most 31 characters are stored).
    std::string GetFaceName() const;
    void SetFaceName(const std::string& name);

    bool operator==(const LogFont&) const = default;
};

inline constexpr int32_t kFwNormal = 400;
inline constexpr int32_t kFwBold = 700;
inline constexpr uint8_t kAnsiCharset = 0;
inline constexpr uint8_t kOutStrokePrecis = 3;
inline constexpr uint8_t kClipStrokePrecis = 2;
inline constexpr uint8_t kDefaultQuality = 0;
inline constexpr uint8_t kVariablePitch = 2;
inline constexpr uint8_t kFfSwiss = 0x20;

}  // namespace platform::ui
