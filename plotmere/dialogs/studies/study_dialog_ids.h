#pragma once

#include <cstdint>

// The controls the study dialogs share, with the same id in every dialog.
namespace dialogs::study_ids {

// The input: an entry of the owner's input list.
inline constexpr int32_t kSource = 1066;
// The second input of the two-input studies (elsewhere 1067 is the length).
inline constexpr int32_t kSecondSource = 1067;

// The sample of the study's first output line and its "Edit..." button.
inline constexpr int32_t kSample = 1045;
inline constexpr int32_t kSampleEdit = 1053;
// The samples of its second and third output lines and their "Edit..."
// buttons.
inline constexpr int32_t kSecondSample = 1046;
inline constexpr int32_t kSecondSampleEdit = 1054;
inline constexpr int32_t kThirdSample = 1047;
inline constexpr int32_t kThirdSampleEdit = 1055;

// The display-type list (the band list, the seven display types or "Line"
// and "Histogram").
inline constexpr int32_t kDisplay = 1032;

// The average-type list ("Simple", "Exponential", "Weighted").
inline constexpr int32_t kAverageType = 1080;

// The band group of the oscillators with reference bands: the display type,
// the two band values with their colours and the output line's sample with
// its "Edit..." button.
inline constexpr int32_t kBandDisplay = kDisplay;
inline constexpr int32_t kUpperBand = 1035;
inline constexpr int32_t kLowerBand = 1036;
inline constexpr int32_t kUpperBandColor = 1034;
inline constexpr int32_t kLowerBandColor = 1037;
inline constexpr int32_t kBandSample = kSample;
inline constexpr int32_t kBandSampleEdit = kSampleEdit;

// The three lengths of the studies that chain three averages, each with its
// spin (1073, 1075, 1077).
inline constexpr int32_t kFirstLength = 1072;
inline constexpr int32_t kSecondLength = 1074;
inline constexpr int32_t kThirdLength = 1076;

// The oscillators drawn as lines and a histogram: whether the histogram
// shows and whether the lines show with it.
inline constexpr int32_t kShowHistogram = 1137;
inline constexpr int32_t kLinesWithHistogram = 1138;

// The trend columns behind a study: whether they show, whether a change
// must reach the threshold before their colour changes, and the threshold.
inline constexpr int32_t kColorBackground = 1140;
inline constexpr int32_t kUseThreshold = 12001;
inline constexpr int32_t kThreshold = 12002;

}  // namespace dialogs::study_ids
