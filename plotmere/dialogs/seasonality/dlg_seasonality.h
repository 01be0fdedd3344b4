#pragma once

#include <cstdint>

#include "plotmere/dialogs/engine/bound_dialog.h"
#include "plotmere/dialogs/engine/help_dialog.h"

// What the seasonality window's "Properties..." edits: the years averaged
// (or the automatic choice) and how the zones are searched.
struct SeasonalityWindowValues {
    int32_t years = 15;  // 2..15
    int32_t automaticYears = 0;
    int32_t maximumZones = 5;  // 1..50
    int32_t minimumDays = 14;  // 1..100
};

// "Seasonality": the seasonality window's computation settings. Entries out
// of their ranges are refused by the standard range message.
class CDlgSeasonality final : public dialogs::BoundDialog<SeasonalityWindowValues, CHelpDialog> {
public:
    static constexpr int32_t IDD = 231;
    static constexpr int32_t kYears = 1188;
    static constexpr int32_t kYearsSpin = 1189;
    static constexpr int32_t kAutomaticYears = 1230;
    static constexpr int32_t kMaximumZones = 1134;
    static constexpr int32_t kMaximumZonesSpin = 1191;
    static constexpr int32_t kMinimumDays = 1070;
    static constexpr int32_t kMinimumDaysSpin = 1192;
    static const dialogs::DialogDecl& Declaration();

    CDlgSeasonality();
};
