#pragma once

#include <cstdint>
#include <vector>

#include "plotmere/dialogs/studies/study_controls.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_record.h"

// The two reference levels an oscillator keeps in `levels` (a LevelDisplay
// member of its class): how its record holds them and how its dialog's band
// group shows them.
namespace oscillator_levels {

// The record's tags.
inline constexpr int32_t kTagMode = 132;
inline constexpr int32_t kTagUpper = 147;
inline constexpr int32_t kTagLower = 148;
inline constexpr int32_t kTagUpperColor = 149;
inline constexpr int32_t kTagLowerColor = 150;

namespace detail {

template <class S, class T, class F, class CF>
StudyRecord::Item Item(int32_t tag, StudyRecord::Item::Kind kind, T LevelDisplay::*field) {
    StudyRecord::Item item;
    item.tag = tag;
    item.kind = kind;
    item.field = [field](CStudy& study) -> StudyRecord::Field {
        return F(&(static_cast<S&>(study).levels.*field));
    };
    item.constField = [field](const CStudy& study) -> StudyRecord::ConstField {
        return CF(&(static_cast<const S&>(study).levels.*field));
    };
    return item;
}

}  // namespace detail

// 132: the display mode, read only as 0, 3, 4 or 5.
template <class S>
StudyRecord::Item ModeItem() {
    StudyRecord::Item item = detail::Item<S, int32_t, int32_t*, const int32_t*>(
        kTagMode, StudyRecord::Item::Kind::kOneOf, &LevelDisplay::mode);
    item.allowed = {LevelDisplay::kNone, LevelDisplay::kLines, LevelDisplay::kLinesAndShading,
                    LevelDisplay::kShading};
    return item;
}

// 147 upper and 148 lower level (doubles), 149 upper and 150 lower colour.
template <class S>
std::vector<StudyRecord::Item> ValueItems() {
    using Kind = StudyRecord::Item::Kind;
    using platform::ui::COLORREF;
    return {detail::Item<S, double, double*, const double*>(kTagUpper, Kind::kDouble,
                                                            &LevelDisplay::upper),
            detail::Item<S, double, double*, const double*>(kTagLower, Kind::kDouble,
                                                            &LevelDisplay::lower),
            detail::Item<S, COLORREF, COLORREF*, const COLORREF*>(kTagUpperColor, Kind::kColor,
                                                                  &LevelDisplay::upperColor),
            detail::Item<S, COLORREF, COLORREF*, const COLORREF*>(kTagLowerColor, Kind::kColor,
                                                                  &LevelDisplay::lowerColor)};
}

// The band group's values for the levels: the mode as the band list's
// index (mode - 2 above 0).
dialogs::BandValues ToBandValues(const LevelDisplay& levels);
// Back from the dialog: a list index that names no mode keeps the mode.
void FromBandValues(const dialogs::BandValues& bands, LevelDisplay& levels);

}  // namespace oscillator_levels
