/*
 * Packs a font record into a fixed 60-byte block and reads it back at the same offsets, so neither
 * way depends on the machine's byte order. The two functions mirror each other and have to change
 * together.
 */
#include "platform/ui/gdi/log_font.h"

#include <algorithm>
#include <cstring>

#include "platform/base/little_endian.h"

namespace platform::ui {

std::array<uint8_t, LogFont::kSize> LogFont::ToBytes() const {
    std::array<uint8_t, kSize> out{};
    const int32_t ints[] = {height, width, escapement, orientation, weight};
    for (size_t i = 0; i < 5; ++i) WriteLittleInt32(out.data() + 4 * i, ints[i]);
    const uint8_t bytes[] = {italic,       underline,     strikeOut, charSet,
                             outPrecision, clipPrecision, quality,   pitchAndFamily};
    // The five integers end at 4 * 5 = 20 and these eight bytes at 28, where the name fills the
    // rest.
    std::memcpy(out.data() + 20, bytes, sizeof bytes);
    std::memcpy(out.data() + 28, faceName.data(), kFaceSize);
    return out;
}

std::optional<LogFont> LogFont::FromBytes(const uint8_t* data, size_t length) {
    if (data == nullptr || length < kSize) return std::nullopt;
    LogFont f;
    f.height = ReadLittleInt32(data);
    f.width = ReadLittleInt32(data + 4);
    f.escapement = ReadLittleInt32(data + 8);
    f.orientation = ReadLittleInt32(data + 12);
    f.weight = ReadLittleInt32(data + 16);
    f.italic = data[20];
    f.underline = data[21];
    f.strikeOut = data[22];
    f.charSet = data[23];
    f.outPrecision = data[24];
    f.clipPrecision = data[25];
    f.quality = data[26];
    f.pitchAndFamily = data[27];
    std::memcpy(f.faceName.data(), data + 28, kFaceSize);
    return f;
}

std::string LogFont::GetFaceName() const {
    // A name read in without a NUL ends at the array's end.
    const auto end = std::find(faceName.begin(), faceName.end(), '\0');
    return std::string(faceName.begin(), end);
}

void LogFont::SetFaceName(const std::string& name) {
    // Clearing first wipes the tail of a longer earlier name and leaves the last byte NUL.
    faceName.fill('\0');
    std::copy_n(name.begin(), std::min(name.size(), kFaceSize - 1), faceName.begin());
}

}  // namespace platform::ui
