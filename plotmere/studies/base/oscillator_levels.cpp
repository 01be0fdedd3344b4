/*
 * Copies an oscillator's two reference levels, with their mode and colours, into the dialog's band
 * values and back, converting the mode between its stored number and its position in the list.
 */
#include "plotmere/studies/base/oscillator_levels.h"

#include "plotmere/dialogs/studies/study_value_mappings.h"

namespace oscillator_levels {

dialogs::BandValues ToBandValues(const LevelDisplay& levels) {
    return {dialogs::LevelDisplayToIndex(levels.mode), levels.upper, levels.lower,
            levels.upperColor, levels.lowerColor};
}

void FromBandValues(const dialogs::BandValues& bands, LevelDisplay& levels) {
    levels.mode = dialogs::IndexToLevelDisplay(bands.display, levels.mode);
    levels.upper = bands.upper;
    levels.lower = bands.lower;
    levels.upperColor = bands.upperColor;
    levels.lowerColor = bands.lowerColor;
}

}  // namespace oscillator_levels
