#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/ui/gdi/bitmap.h"
#include "platform/ui/gdi/gdi_types.h"

namespace platform::ui {

struct CursorResource {
    Bitmap image;  // kColorNone where transparent
    Point hotSpot;
};

// The program's resources by numeric id: bitmaps, icons, cursors and string
// texts, each kind with ids of its own. An icon is a picture with kColorNone
// where it is transparent.
// The process-wide table starts with the program's built-in pictures; tests
// and later modules add their own entries.
class ResourceTable {
public:
    static ResourceTable& Instance();

    void AddBitmap(int32_t id, Bitmap bitmap);
    void AddIcon(int32_t id, Bitmap icon);
    void AddCursor(int32_t id, CursorResource cursor);
    void AddString(int32_t id, std::string text);

    const Bitmap* FindBitmap(int32_t id) const;
    const Bitmap* FindIcon(int32_t id) const;
    const CursorResource* FindCursor(int32_t id) const;
    const std::string* FindString(int32_t id) const;

private:
    std::map<int32_t, Bitmap> m_bitmaps;
    std::map<int32_t, Bitmap> m_icons;
    std::map<int32_t, CursorResource> m_cursors;
    std::map<int32_t, std::string> m_strings;
};

std::optional<Bitmap> LoadBitmapResource(int32_t id);
std::optional<Bitmap> LoadIconResource(int32_t id);
std::optional<CursorResource> LoadCursorResource(int32_t id);
// Empty when the table holds no such string.
std::string LoadStringResource(int32_t id);

// Fills a table with the program's own pictures (defined in builtin_resources.cpp).
void AddBuiltinResources(ResourceTable& table);

}  // namespace platform::ui
