/*
 * Stores resources in one map per kind and hands them out in two ways. The Find methods return a
 * pointer into the table, or null, while the Load functions look in the process-wide table and
 * return a copy the caller owns. The first call of Instance builds that table with the built-in
 * pictures already in it.
 */
#include "platform/ui/resources/resource_table.h"

#include <utility>

namespace platform::ui {
namespace {

// The pointer refers to the map's own element, so it stays good while other ids are added.
template <class Map>
const typename Map::mapped_type* Find(const Map& map, int32_t id) {
    const auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

ResourceTable& ResourceTable::Instance() {
    // The built-ins go into a local table passed by reference; a call to Instance from inside this
    // initializer would re-enter it before the static exists.
    static ResourceTable table = [] {
        ResourceTable t;
        AddBuiltinResources(t);
        return t;
    }();
    return table;
}

void ResourceTable::AddBitmap(int32_t id, Bitmap bitmap) {
    // Adding an id again replaces the earlier entry.
    m_bitmaps[id] = std::move(bitmap);
}
void ResourceTable::AddIcon(int32_t id, Bitmap icon) {
    m_icons[id] = std::move(icon);
}
void ResourceTable::AddCursor(int32_t id, CursorResource cursor) {
    m_cursors[id] = std::move(cursor);
}
void ResourceTable::AddString(int32_t id, std::string text) {
    m_strings[id] = std::move(text);
}

const Bitmap* ResourceTable::FindBitmap(int32_t id) const {
    return Find(m_bitmaps, id);
}
const Bitmap* ResourceTable::FindIcon(int32_t id) const {
    return Find(m_icons, id);
}
const CursorResource* ResourceTable::FindCursor(int32_t id) const {
    return Find(m_cursors, id);
}
const std::string* ResourceTable::FindString(int32_t id) const {
    return Find(m_strings, id);
}

std::optional<Bitmap> LoadBitmapResource(int32_t id) {
    const Bitmap* b = ResourceTable::Instance().FindBitmap(id);
    if (b == nullptr) return std::nullopt;
    return *b;
}

std::optional<Bitmap> LoadIconResource(int32_t id) {
    const Bitmap* icon = ResourceTable::Instance().FindIcon(id);
    if (icon == nullptr) return std::nullopt;
    return *icon;
}

std::optional<CursorResource> LoadCursorResource(int32_t id) {
    const CursorResource* c = ResourceTable::Instance().FindCursor(id);
    if (c == nullptr) return std::nullopt;
    return *c;
}

std::string LoadStringResource(int32_t id) {
    const std::string* s = ResourceTable::Instance().FindString(id);
    return s == nullptr ? std::string() : *s;
}

}  // namespace platform::ui
