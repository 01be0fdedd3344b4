#pragma once

#include <cstdint>

// The controls the study dialogs share, with the same id in every dialog.
namespace dialogs::study_ids {

// The input: an entry of the owner's input list.
inline constexpr int32_t kSource = 1066;
// The second input of the two-input studies (elsewhere 1067 is the length).
inline constexpr int32_t kSecondSource = 1067;

// The band group of the oscillators with reference bands: the display type,
// the two band values with their colours and the output line's sample with
// its "Edit..." button.
inline constexpr int32_t kBandDisplay = 1032;
inline constexpr int32_t kUpperBand = 1035;
inline constexpr int32_t kLowerBand = 1036;
inline constexpr int32_t kUpperBandColor = 1034;
inline constexpr int32_t kLowerBandColor = 1037;
inline constexpr int32_t kBandSample = 1045;
inline constexpr int32_t kBandSampleEdit = 1053;

}  // namespace dialogs::study_ids
