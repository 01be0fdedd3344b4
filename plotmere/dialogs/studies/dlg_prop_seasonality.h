#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

// The zones and the heat map of both seasonality dialogs: whether each
// shows and its long and short colours.
struct SeasonMarksValues {
    int32_t showZones = 0;
    platform::ui::COLORREF zoneLong = 0;
    platform::ui::COLORREF zoneShort = 0;
    int32_t showHeatMap = 0;
    platform::ui::COLORREF heatLong = 0;
    platform::ui::COLORREF heatShort = 0;
};

struct SeasonalityValues {
    int32_t years = 15;  // "Use" n "years of data ..." (2..15)
    int32_t automaticYears = 0;
    int32_t statisticsInTitle = 0;
    int32_t currentYearOnly = 0;
    int32_t showHalves = 0;
    int32_t showHistory = 0;
    int32_t onlyHighlighted = 0;
    int32_t maximumZones = 1;  // 1..50
    int32_t minimumDays = 1;   // 1..100
    SeasonMarksValues marks;
    CPlotStyle seasonality;
    CPlotStyle firstHalf;
    CPlotStyle lastHalf;
    CPlotStyle history;
    CPlotStyle highlighted;
};

// "Seasonality Study": the years of data (or the automatic choice), the
// title's statistics, the current year only, the component halves, the
// history of years (all or only the highlighted ones), the zones with
// their count and length, the heat map, the five line styles, and where
// the years' labels show (the study's scale flags, as "Display Years in
// Left Scale" 1174 and "... Right Scale" 1175).
class CDlgPropSeasonality final : public LinesStudyDialog<SeasonalityValues> {
public:
    static constexpr int32_t IDD = 229;
    static constexpr int32_t kYears = 1188;
    static constexpr int32_t kAutomaticYears = 1230;
    static constexpr int32_t kStatisticsInTitle = 1246;
    static constexpr int32_t kCurrentYearOnly = 1196;
    static constexpr int32_t kShowHalves = 1185;
    static constexpr int32_t kShowHistory = 1186;
    static constexpr int32_t kOnlyHighlighted = 1187;
    static constexpr int32_t kYearsLeft = 1174;
    static constexpr int32_t kYearsRight = 1175;
    static constexpr int32_t kMaximumZones = 1134;
    static constexpr int32_t kMinimumDays = 1070;
    static constexpr int32_t kHistorySample = 1048;
    static constexpr int32_t kHighlightedSample = 1049;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropSeasonality();
};

// "Historical Seasonality": the line, the zones and the heat map.
struct HistSeasonalityValues {
    SeasonMarksValues marks;
    CPlotStyle line;
};

class CDlgPropHistSeasonality final : public LinesStudyDialog<HistSeasonalityValues> {
public:
    static constexpr int32_t IDD = 257;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropHistSeasonality();
};

namespace dialogs::season_ids {

inline constexpr int32_t kShowZones = 1231;
inline constexpr int32_t kZoneLong = 1096;
inline constexpr int32_t kZoneShort = 1097;
inline constexpr int32_t kShowHeatMap = 1232;
inline constexpr int32_t kHeatLong = 1098;
inline constexpr int32_t kHeatShort = 1099;

}  // namespace dialogs::season_ids
