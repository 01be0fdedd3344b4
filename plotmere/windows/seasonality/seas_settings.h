#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "platform/ui/gdi/log_font.h"
#include "platform/ui/window/window_placement.h"
#include "plotmere/core_ui/styles/plot_style.h"

class CTaggedFile;

// Everything a seasonality window keeps in its record, with the defaults a
// new window starts with. Copies copy the five line styles deeply.
struct SeasSettings {
    // Entry 0 is the current year, entry k the year k years back.
    static constexpr int32_t kHighlightedYears = 16;

    SeasSettings();
    SeasSettings(const SeasSettings& other) { *this = other; }
    SeasSettings& operator=(const SeasSettings& other);

    std::string symbol;
    int32_t symbolLock = 0;
    std::string title;
    int32_t years = 15;
    int32_t automaticYears = 0;
    int32_t smoothing = 5;
    int32_t maximumZones = 5;
    int32_t minimumDays = 14;
    int32_t showHalves = 0;
    int32_t showHistory = 1;
    int32_t onlyHighlighted = 1;
    int32_t showNotice = 1;
    int32_t showStatistics = 1;
    // Not kept in the record.
    int32_t altNotice = 0;

    platform::ui::COLORREF text = 0xFFFF00;
    platform::ui::COLORREF grid = 0x336666;
    platform::ui::COLORREF backgroundStart = 0x660000;
    platform::ui::COLORREF backgroundEnd = 0x660000;
    int32_t showZones = 0;
    platform::ui::COLORREF zoneLong = 0xFF6666;
    platform::ui::COLORREF zoneShort = 0x3366FF;
    int32_t showHeatMap = 0;
    platform::ui::COLORREF heatLong = 0x00FF00;
    platform::ui::COLORREF heatShort = 0x0000FF;

    std::array<int32_t, kHighlightedYears> highlighted{};

    CPlotStyle seasonalityLine;
    CPlotStyle firstHalfLine;
    CPlotStyle lastHalfLine;
    CPlotStyle highlightedLine;
    CPlotStyle historicalLine;

    platform::ui::LogFont font;
    // Only from a workspace record of a file newer than version 1000.
    std::optional<platform::ui::WindowPlacement> placement;
};

// The layout file's version item (tag 100) as written.
inline constexpr int32_t kSeasLayoutVersion = 2000;

// Writes the record: the settings group (the title only into a workspace and
// only when set), the colours, the highlighted years, the placement group
// (its 44-byte placement only into a workspace) and the five line styles.
// Write failures raise platform::FileError.
void WriteSeasRecord(CTaggedFile& file, const SeasSettings& settings, bool intoWorkspace);

// Reads a record over `settings`: what the record holds replaces the values,
// the rest stays. Items may come in any order within their group; at most
// 16 highlighted flags are taken; the placement group is there only in files
// of a version above 1000 (file.GetVersion()). A damaged record (cut short,
// an item of a kind its tag never has, a font or placement of another size)
// gives false with the reason in *error, and `settings` is then in no state
// to keep: the caller reads into a copy.
bool ReadSeasRecord(CTaggedFile& file, SeasSettings& settings, std::string* error);
