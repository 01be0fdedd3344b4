/*
 * Converts a window placement between its struct and a flat record of eleven little-endian int32
 * values. ToBytes and FromBytes rely on the same field order, value i standing at byte 4 * i, so a
 * change to one must be mirrored in the other. FromBytes checks size and length before it reads
 * the remaining fields.
 */
#include "platform/ui/window/window_placement.h"

#include "platform/base/little_endian.h"

namespace platform::ui {

std::array<uint8_t, WindowPlacement::kSize> WindowPlacement::ToBytes() const {
    std::array<uint8_t, kSize> out{};
    const int32_t fields[] = {static_cast<int32_t>(length),
                              static_cast<int32_t>(flags),
                              static_cast<int32_t>(showCmd),
                              minPosition.x,
                              minPosition.y,
                              maxPosition.x,
                              maxPosition.y,
                              normalPosition.left,
                              normalPosition.top,
                              normalPosition.right,
                              normalPosition.bottom};
    // Eleven values of four bytes fill the record exactly; normalPosition.left, for one, is value
    // 7 and starts at byte 28.
    for (size_t i = 0; i < 11; ++i) WriteLittleInt32(out.data() + 4 * i, fields[i]);
    return out;
}

// The length field is checked as the window system does, so a record of
// another layout is refused instead of misread.
std::optional<WindowPlacement> WindowPlacement::FromBytes(const uint8_t* data, size_t size) {
    // A longer buffer is accepted and its bytes past the record are ignored.
    if (data == nullptr || size < kSize) return std::nullopt;
    auto at = [data](size_t i) { return ReadLittleInt32(data + 4 * i); };
    if (at(0) != static_cast<int32_t>(kSize)) return std::nullopt;
    // length is not copied, as its default already equals the value just checked.
    WindowPlacement p;
    p.flags = static_cast<uint32_t>(at(1));
    p.showCmd = static_cast<uint32_t>(at(2));
    p.minPosition = {at(3), at(4)};
    p.maxPosition = {at(5), at(6)};
    p.normalPosition = {at(7), at(8), at(9), at(10)};
    return p;
}

}  // namespace platform::ui
