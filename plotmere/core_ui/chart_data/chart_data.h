#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/log_font.h"
#include "plotmere/core/chart_data/report_table.h"
#include "plotmere/core/chart_data/theme_colors.h"
#include "plotmere/core/subscriptions/series_subscriber.h"

class CDataSeries;
class CStudy;
class CTaggedFile;
class CTimeScale;

// The data and settings of one chart: what it shows, how it looks and the
// subscription through which it holds its series. The chart window embeds
// one; its studies read the series, colours and options from it. Flags are
// 0 or 1, as the chart files store them.
class CChartData {
public:
    // Chart type command ids.
    static constexpr int32_t kBars = 32772;
    static constexpr int32_t kCandles = 32773;
    static constexpr int32_t kLine = 32774;
    // The close alone as a line: no command chooses it, chart files may hold it.
    static constexpr int32_t kCloseLine = 32775;
    static constexpr int32_t kEquivolume = 32776;
    static constexpr int32_t kHeikinAshi = 32777;

    // Registers the chart's subscription and measures the default font.
    CChartData();
    // Lets go of the chart's series.
    ~CChartData();
    CChartData(const CChartData&) = delete;
    CChartData& operator=(const CChartData&) = delete;

    // The chart's series once it has loaded, else null.
    CDataSeries* GetSeries() const;
    // Asks for the symbol at the interval and session window; nothing
    // without a symbol.
    void RequestSeries();
    // Replaces the chart font and measures it.
    void SetFont(const platform::ui::LogFont& font);
    const platform::ui::LogFont& GetFont() const { return font_; }
    void MeasureFont();
    // The font dialog on the current font; true when a font was chosen.
    bool ChooseFont();

    void Save(CTaggedFile& file) const;
    // Items of each group in any order, unknown ones skipped; a group the
    // file lacks leaves its fields as they are. False on a file error.
    bool Load(CTaggedFile& file);

    std::string symbol;
    int32_t interval = -1;
    int32_t allHours = 0;
    // Seconds after local midnight; -1 the symbol's own session.
    int32_t sessionStart = -1;
    int32_t sessionEnd = -1;
    int32_t displayLocks = 1;
    int32_t symbolLock = 0;
    int32_t intervalLock = 0;
    CSeriesSubscriber subscriber;
    int32_t subscriptionId = 0;
    CTimeScale* timeScale = nullptr;  // the chart window's, not owned
    ThemeColors colors = DefaultThemeColors();
    // Measured from the font.
    int32_t lineHeight = 0;
    int32_t spaceWidth = 0;
    int32_t monthLabelWidth = 0;    // widest of "JAN" .. "DEC"
    int32_t labelSpacingWidth = 0;  // width of "DEC"
    int32_t crosshairs = 0;
    int32_t dataWindow = 0;
    int32_t anchor = 0;
    CReportTable reportTable;
    int32_t intradayMark = 0;
    int32_t leftScaleInUse = 0;
    int32_t menuId = 156;
    int32_t snapshotWindow = 1;
    int32_t barSpacing = 6;
    int32_t barThickness = 1;
    int32_t defaultBarSpacing = 6;
    int32_t defaultBarThickness = 1;
    int32_t reportColumnWidth = 200;
    int32_t hideReports = 0;
    int32_t chartType = kBars;
    int32_t nextStudyId = 1;
    // The chart's price study (the bars study, 33801), the first study of
    // the bar pane, which sets it; not owned, null while there is none.
    CStudy* priceStudy = nullptr;
    int32_t logScale = 0;
    int32_t invertedScale = 0;
    int32_t notice = 1;
    // Empty bar places after the last bar; -1 shows the latest period.
    int32_t chartOffset = 5;
    int32_t hideMinorAxis = 0;
    int32_t altNotice = 0;

    static platform::ui::LogFont DefaultFont();

private:
    // Returns whether the file gave a session window.
    bool ReadSettings(CTaggedFile& file);
    void ReadColors(CTaggedFile& file);

    platform::ui::LogFont font_;
};
