#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/ui/gdi/gdi_types.h"

namespace platform::ui {

inline constexpr uint32_t kSwShowNormal = 1;
inline constexpr uint32_t kSwShowMinimized = 2;
inline constexpr uint32_t kSwShowMaximized = 3;

// The 44-byte window placement record that workspaces and the profile keep:
// length (44), flags, show command, minimised and maximised positions and
// the normal rectangle, each field a little-endian int32.
struct WindowPlacement {
    static constexpr size_t kSize = 44;

    uint32_t length = kSize;
    uint32_t flags = 0;
    uint32_t showCmd = kSwShowNormal;
    Point minPosition{-1, -1};
    Point maxPosition{-1, -1};
    Rect normalPosition;

    std::array<uint8_t, kSize> ToBytes() const;
    // Null when fewer than 44 bytes are given or the length field is not 44.
    static std::optional<WindowPlacement> FromBytes(const uint8_t* data, size_t size);

    bool operator==(const WindowPlacement&) const = default;
};

}  // namespace platform::ui
