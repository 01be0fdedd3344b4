/*
 * Holds the pen and marker settings of a line that has one colour for rising and another for
 * falling, as plain values copied and compared member by member.
 */
#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/marker_procs.h"

class CTaggedFile;

// The style of line tools whose colour follows the line's direction.
class CSlopeLineStyle {
public:
    // Tags 138, 139, 141 and 142 are the same numbers CPlotStyle uses for these settings; the four
    // colours have their own, 280 to 283.
    static constexpr int32_t kTagPenStyle = 138;
    static constexpr int32_t kTagWidth = 139;
    static constexpr int32_t kTagRisingColor = 280;
    static constexpr int32_t kTagFallingColor = 281;
    static constexpr int32_t kTagMarkerType = 141;
    static constexpr int32_t kTagMarkerSize = 142;
    static constexpr int32_t kTagRisingMarkerColor = 282;
    static constexpr int32_t kTagFallingMarkerColor = 283;

    void CopyFrom(const CSlopeLineStyle& other) { *this = other; }
    void Save(CTaggedFile& file) const;
    void Load(CTaggedFile& file);
    MarkerProc GetMarkerProc() const { return ::GetMarkerProc(m_markerType); }
    bool operator==(const CSlopeLineStyle&) const = default;

    int32_t m_penStyle = 0;
    int32_t m_width = 1;
    // A COLORREF keeps red in its low byte, so 0xFF0000 is blue and 0x0000FF is red.
    platform::ui::COLORREF m_risingColor = 0xFF0000;
    platform::ui::COLORREF m_fallingColor = 0x0000FF;
    int32_t m_markerType = kMarkerNone;
    int32_t m_markerSize = 5;
    platform::ui::COLORREF m_risingMarkerColor = 0xFF0000;
    platform::ui::COLORREF m_fallingMarkerColor = 0x0000FF;
};
