#pragma once

#include <cstdint>
#include <string>

#include "plotmere/charts/view/child_view.h"
#include "plotmere/core/math/season_data.h"
#include "plotmere/core/subscriptions/series_subscriber.h"
#include "plotmere/windows/seasonality/seas_settings.h"

class CDataSeries;
class SeasPlotArea;

// The seasonality window: one symbol's daily closes folded into a calendar
// year (CSeasonData), drawn as the smoothed average of the recent years, its
// halves, the single years with a clickable year legend, rising and falling
// zones and a heat map over a gradient. The daily series comes from the
// router (pending until it loads, then current); the window recomputes when
// one loads and when its settings change.
class CSeasView final : public CChildView {
public:
    static constexpr uint32_t kCmdChangeSymbol = 32789;
    static constexpr uint32_t kCmdSymbolLock = 32790;
    static constexpr uint32_t kCmdClose = 32795;
    static constexpr uint32_t kCmdProperties = 34804;
    static constexpr uint32_t kCmdColors = 34806;
    static constexpr uint32_t kCmdFont = 34807;
    static constexpr uint32_t kCmdDisplayNotice = 34849;
    static constexpr uint32_t kCmdDisplayStatistics = 34851;
    static constexpr uint32_t kCmdLines = 34852;
    static constexpr uint32_t kCmdLoadLayout = 34866;
    static constexpr uint32_t kCmdSaveLayout = 34867;
    static constexpr uint32_t kCmdTemplateHelp = 34884;
    static constexpr uint32_t kCmdAltNotice = 35085;
    // What the window asks the router for: daily bars, this many, closes only.
    static constexpr int32_t kDailyInterval = -1;
    static constexpr int32_t kBarCount = 4200;

    CSeasView();
    ~CSeasView() override;

    const SeasSettings& Settings() const { return m_settings; }
    // New settings (the series and the symbol stay); recomputes with a
    // series loaded, repaints, and re-measures the font.
    void ApplySettings(const SeasSettings& settings);
    const CSeasonData& Data() const { return m_data; }
    bool HasResult() const { return m_hasResult; }
    const std::string& GetStatistics() const { return m_statistics; }
    CDataSeries* GetCurrentSeries() const;
    CDataSeries* GetPendingSeries() const;
    int32_t GetTextHeight() const { return m_textHeight; }
    int32_t GetLegendWidth() const { return m_legendWidth; }
    // Where the current client area plots.
    SeasPlotArea PlotArea() const;
    // The year row of the legend line at client y; -1 for none.
    int32_t LegendRowAt(int32_t y) const;

    void Draw(platform::ui::DeviceContext& dc) override;
    // Nothing for an empty symbol, one the router refuses (IsRefusedSymbol),
    // or unforced while the symbol is locked; else the pending series is let
    // go and the symbol's daily closes asked for.
    void SetSymbol(const std::string& symbol, int32_t interval, int32_t allSessions,
                   bool force) override;
    void ApplyCurrentSymbol(bool force) override;
    bool HasPendingRequests() const override;
    // A damaged record leaves the window as it was and throws
    // CWorkspaceException with the reason.
    void LoadLayout(CTaggedFile& file, bool applySymbol, bool layoutOnly) override;
    void SaveLayout(CTaggedFile& file, bool layoutOnly) override;
    // The ".slo" files: false (after telling the user) when the file can't be
    // read or written or isn't a seasonality layout; a load keeps the symbol,
    // the title and the frame's place, and a failed one changes nothing.
    bool LoadLayoutFile(const std::string& path);
    bool SaveLayoutFile(const std::string& path);

    // Computes the pattern of the current series: the statistics and the
    // window text follow ("No Stats" and "Seasonality" when it can't), and
    // the frame hears of the title. Nothing without a current series with
    // bars.
    void Recompute();

protected:
    platform::ui::LRESULT WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                     platform::ui::LPARAM lParam) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnMouse(uint32_t message, uint32_t flags, platform::ui::Point point) override;
    bool OnContextMenu(platform::ui::WindowHandle clicked, platform::ui::Point screen) override;
    bool OnCommand(uint32_t id) override;

private:
    void OnSeriesUpdate(uint32_t code, CDataSeries* series);
    void MeasureFont();
    // The year rows the lines and the legend show, oldest first: [first, end).
    int32_t FirstShownRow() const;
    // The entry of the highlighted flags for a year row (0 the current
    // year); -1 for a row older than 16 years or no row.
    int32_t FlagIndexOf(int32_t row) const;
    bool IsHighlighted(int32_t row) const;

    void DrawHeatMap(platform::ui::DeviceContext& dc, const SeasPlotArea& area) const;
    void DrawZones(platform::ui::DeviceContext& dc, const SeasPlotArea& area) const;
    void DrawGrid(platform::ui::DeviceContext& dc, const SeasPlotArea& area) const;
    void DrawLines(platform::ui::DeviceContext& dc, const SeasPlotArea& area) const;
    void DrawTexts(platform::ui::DeviceContext& dc) const;
    void DrawLegend(platform::ui::DeviceContext& dc, const SeasPlotArea& area) const;

    void EditProperties();
    void ChangeSymbol();
    void EditLines();
    void EditColors();
    void EditFont();
    void Toggle(int32_t& flag);
    void MarkModified();

    SeasSettings m_settings;
    CSeriesSubscriber m_subscriber;
    int32_t m_subscription = 0;
    CSeasonData m_data;
    bool m_hasResult = false;
    std::string m_statistics;
    int32_t m_textHeight = 1;
    int32_t m_spaceWidth = 0;
    int32_t m_legendWidth = 0;
};
