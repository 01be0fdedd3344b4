/*
 * Writes and reads a direction-dependent line style as tagged ints inside two nested groups, the
 * outer one opened here and the inner one by the shared style helpers. Save and Load list the same
 * tags, and Load binds each to the field it fills.
 */
#include "plotmere/core_ui/styles/slope_line_style.h"

#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core_ui/styles/style_record_io.h"

void CSlopeLineStyle::Save(CTaggedFile& file) const {
    file.BeginGroup();
    SaveStyleInts(file, {{kTagPenStyle, m_penStyle},
                         {kTagWidth, m_width},
                         {kTagRisingColor, static_cast<int32_t>(m_risingColor)},
                         {kTagFallingColor, static_cast<int32_t>(m_fallingColor)},
                         {kTagMarkerType, m_markerType},
                         {kTagMarkerSize, m_markerSize},
                         {kTagRisingMarkerColor, static_cast<int32_t>(m_risingMarkerColor)},
                         {kTagFallingMarkerColor, static_cast<int32_t>(m_fallingMarkerColor)}});
    file.EndGroup();
}

void CSlopeLineStyle::Load(CTaggedFile& file) {
    file.BeginGroup();
    // A tag the file lacks leaves its field alone, so a freshly constructed style falls back on
    // the defaults in its class.
    LoadStyleInts(file, {{kTagPenStyle, m_penStyle},
                         {kTagWidth, m_width},
                         {kTagRisingColor, m_risingColor},
                         {kTagFallingColor, m_fallingColor},
                         {kTagMarkerType, m_markerType},
                         {kTagMarkerSize, m_markerSize},
                         {kTagRisingMarkerColor, m_risingMarkerColor},
                         {kTagFallingMarkerColor, m_fallingMarkerColor}});
    file.EndGroup();
}
