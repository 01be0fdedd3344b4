/*
 * Brings up the main frame from the placement kept in the profile. The record is read at its exact
 * size and parsed, its show command is corrected where it would leave the frame minimised or out
 * of sight, and only then is it applied and the frame shown. A record that can't be read counts as
 * none.
 */
#include "plotmere/shell/app/frame_placement.h"

#include <optional>

#include "platform/base/little_endian.h"
#include "platform/ui/window/window_host.h"
#include "platform/ui/window/window_placement.h"
#include "plotmere/shell/app/profile_binary.h"

namespace {

using platform::ui::WindowPlacement;

// The record's flag: a minimised window comes back maximised.
constexpr uint32_t kRestoreToMaximized = 0x0002;

bool IsMinimized(uint32_t showCmd) {
    // SW_SHOWMINIMIZED, SW_MINIMIZE, SW_SHOWMINNOACTIVE.
    return showCmd == platform::ui::kSwShowMinimized || showCmd == 6 || showCmd == 7;
}

std::optional<WindowPlacement> StoredPlacement(const platform::ProfileStore& profile) {
    std::optional<std::vector<uint8_t>> bytes =
        ReadProfileBinary(profile, "DEFAULTS", "FRAME", WindowPlacement::kSize);
    if (!bytes) return std::nullopt;
    platform::WriteLittleInt32(bytes->data(), static_cast<int32_t>(WindowPlacement::kSize));
    return WindowPlacement::FromBytes(bytes->data(), bytes->size());
}

}  // namespace

// Mended: a record with no size or off every screen would open a frame no one
// can see or reach.
void ShowFrameAsStored(platform::ui::FrameWindow& frame, const platform::ProfileStore& profile) {
    std::optional<WindowPlacement> placement = StoredPlacement(profile);
    // A show command of 6 with flag 0x0002 set becomes maximised; with the flag clear it becomes
    // normal.
    if (placement && IsMinimized(placement->showCmd)) {
        placement->showCmd = (placement->flags & kRestoreToMaximized) != 0
                                 ? platform::ui::kSwShowMaximized
                                 : platform::ui::kSwShowNormal;
    }
    const platform::ui::Rect area = platform::ui::ScreenWorkArea();
    // This check comes after the minimised case so that its maximised command wins. An overlap
    // with the work area of any size is enough to keep the stored command.
    if (placement && (placement->normalPosition.IsEmpty() ||
                      placement->normalPosition.Intersect(area).IsEmpty())) {
        placement->showCmd = platform::ui::kSwShowMaximized;
    }
    if (placement) {
        frame.SetWindowPlacement(*placement);
    } else {
        frame.Maximize();
    }
    frame.ShowWindow(true);
    frame.UpdateWindow();
}
