#pragma once

#include <array>
#include <vector>

#include "platform/ui/gdi/bitmap.h"
#include "platform/ui/gdi/log_font.h"
#include "platform/ui/resources/image_list.h"
#include "platform/ui/resources/resource_table.h"

// The drawing resources the program loads once at start-up and shares for
// its whole life.
struct SharedGdiResources {
    static constexpr std::array<int32_t, 4> kBitmapIds = {155, 161, 162, 163};
    static constexpr std::array<int32_t, 6> kCursorIds = {105, 106, 107, 108, 109, 312};

    std::array<platform::ui::Bitmap, 4> bitmaps;  // in kBitmapIds order
    platform::ui::LogFont chartFont;              // "Arial", 11 pixels
    platform::ui::LogFont captionFont;
    platform::ui::LogFont statusFont;
    // Bitmaps 166 (16 px), 290 (24 px, black mask), 238 (16 px, image 4 as
    // overlay 1) and 239 (16 px); the others are masked by 0xFF00FF.
    std::array<platform::ui::ImageList, 4> imageLists;
    std::vector<platform::ui::CursorResource> cursors;  // in kCursorIds order until destroyed
    bool loaded = false;
};

// Loads everything the first time; later calls keep what is loaded. False
// when a resource is missing (what was found is still kept).
bool LoadSharedGdiResources();
const SharedGdiResources& GetSharedGdiResources();
// At exit: the six cursors go.
void DestroySharedCursors();
