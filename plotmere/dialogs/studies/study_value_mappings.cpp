/*
 * Converts stored study values to list indexes and back, by table lookup or by arithmetic on code
 * ranges. The two directions of a pair must stay inverse for every value the list offers, so a new
 * entry needs both sides changed.
 */
#include "plotmere/dialogs/studies/study_value_mappings.h"

#include <algorithm>

#include "plotmere/core/format/value_format.h"
#include "plotmere/core/series/bar_interval.h"

namespace dialogs {
namespace {

// The position in the table is the list index: mode 4 shows as index 2, and index 2 stores 4.
constexpr int32_t kLevelModes[] = {0, 3, 4, 5};
constexpr int32_t kStrengths[] = {2, 7, 14};
constexpr int32_t kStrengthStep = 7;
constexpr int32_t kDecimalCodes = 6;                                    // 0-5
constexpr int32_t kPercentCodes = 5;                                    // 100-104
constexpr int32_t kPercentIndexShift = kFormatPercent - kDecimalCodes;  // 94
constexpr int32_t kNonzeroIndex = kDecimalCodes + kPercentCodes;        // 11

template <size_t N>
int32_t IndexIn(const int32_t (&values)[N], int32_t value) {
    const auto it = std::find(std::begin(values), std::end(values), value);
    return it == std::end(values) ? -1 : static_cast<int32_t>(it - std::begin(values));
}

template <size_t N>
int32_t ValueAt(const int32_t (&values)[N], int32_t index, int32_t previous) {
    // The lower bound matters because -1 means no selection; it yields the previous value instead
    // of reading before the table.
    return index >= 0 && index < static_cast<int32_t>(N) ? values[index] : previous;
}

}  // namespace

int32_t LevelDisplayToIndex(int32_t mode) {
    return IndexIn(kLevelModes, mode);
}

int32_t IndexToLevelDisplay(int32_t index, int32_t previous) {
    return ValueAt(kLevelModes, index, previous);
}

int32_t StrengthToIndex(int32_t strength) {
    // Integer division truncates toward zero, so without this test -3 / 7 would give 0 and select
    // the first entry.
    if (strength < 0) return -1;
    // 2 / 7 is 0, 7 / 7 is 1 and 14 / 7 is 2; 21 gives 3, past the table, and so -1.
    const int32_t index = strength / kStrengthStep;
    return index < static_cast<int32_t>(std::size(kStrengths)) ? index : -1;
}

int32_t IndexToStrength(int32_t index, int32_t previous) {
    return ValueAt(kStrengths, index, previous);
}

int32_t ValueFormatToIndex(int32_t code) {
    if (code >= 0 && code < kDecimalCodes) return code;
    if (code >= kFormatPercent && code < kFormatPercent + kPercentCodes)
        return code - kPercentIndexShift;
    return code == kFormatCount ? kNonzeroIndex : -1;
}

int32_t IndexToValueFormat(int32_t index, int32_t previous) {
    if (index >= 0 && index < kDecimalCodes) return index;
    // Index 6 becomes 100 and index 10 becomes 104; 11 is left to the last line.
    if (index >= kDecimalCodes && index < kNonzeroIndex) return index + kPercentIndexShift;
    return index == kNonzeroIndex ? kFormatCount : previous;
}

std::string IntervalToText(int32_t code) {
    std::string text;
    FormatInterval(code, text);
    return text;
}

int32_t TextToInterval(const std::string& text) {
    return ParseInterval(text.c_str());
}

int32_t AtLeastOne(int32_t value) {
    return std::max(value, 1);
}

}  // namespace dialogs
