/*
 * Holds a box's outline and fill as plain values, beside the tags they are filed under; a new box
 * has a black outline one pixel wide.
 */
#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"

namespace platform::ui {
class DeviceContext;
}
class CTaggedFile;

// A filled rectangle's outline and fill.
class CBoxStyle {
public:
    // These numbers are written into files, so changing one would make Load miss that value in
    // files already saved.
    static constexpr int32_t kTagPenStyle = 138;
    static constexpr int32_t kTagPenWidth = 139;
    static constexpr int32_t kTagPenColor = 140;
    static constexpr int32_t kTagFillStyle = 141;
    static constexpr int32_t kTagFillColor = 143;

    void CopyFrom(const CBoxStyle& other) { *this = other; }
    void Save(CTaggedFile& file) const;
    void Load(CTaggedFile& file);
    void Draw(platform::ui::DeviceContext& dc, int32_t left, int32_t top, int32_t right,
              int32_t bottom) const;

    int32_t m_penStyle = 0;
    int32_t m_penWidth = 1;
    platform::ui::COLORREF m_penColor = 0;
    int32_t m_fillStyle = 0;  // 0 solid, 1-6 hatch pattern n - 1, 7 hollow
    platform::ui::COLORREF m_fillColor = 0xC0C0C0;
};
