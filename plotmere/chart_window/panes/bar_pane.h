#pragma once

#include <cstdint>
#include <memory>

#include "plotmere/chart_window/panes/study_pane.h"

namespace platform::ui {
class Menu;
}
class CStudyBars;
class CTimeScale;

// The top pane of every chart: the chart's price study (the bars study,
// 33801) first, drawing the prices in the chart's chart type, then the
// overlays (moving averages, bands ...) over the same value range. The bars
// study's value scale is the price axis: the only scale of the pane shown
// with axis labels. The bars
// study stays first for the pane's life: the menus never offer it for
// editing or removal. It shows no name labels; its right click, over no
// drawing tool, opens the chart's context menu, whose commands go to the
// chart window.
//
// Draw, Recalculate and AddReportRows read the chart's series through the
// studies' outputs, which point into the series' arrays: each must run under
// the series' lock, as a feed thread may grow the series meanwhile. Each is
// one call, for the chart window to bracket.
class CBarPane : public CStudyPane {
public:
    // Layout files of this version keep the old bar pane record.
    static constexpr int32_t kOldLayoutVersion = 100;
    static constexpr int32_t kTagChartType = 134;

    // Makes the bars study through the factory (no input, the chart record,
    // id 0) and makes it the chart's price study. The chart record must
    // outlive the pane.
    explicit CBarPane(CChartData* chart);
    // The chart record forgets the price study.
    ~CBarPane() override;

    // The bars study; null only when the factory could not make it.
    CStudyBars* GetBarsStudy() const;

    // In this order: the background gradient (colour 0 to colour 1, at most
    // 64 strips); the overlays' backgrounds, then the time grid and the bars
    // study's value grid (none where a background asked); with the chart's
    // notice flag the application's notice (the alternative one with the
    // alternative-notice flag) at the top right; while the chart's frame is
    // maximised, and so shows no caption, the chart window's text (the
    // series title) at the top left; the overlays in list order, each against
    // its own scale; the bars study's drawing tools and then the bars, on
    // top. Texts are transparent in colour 6, inset by the chart's margin.
    // Only the background without the chart's time scale.
    void Draw(platform::ui::DeviceContext& dc) override;
    // Fits the joint range of the studies to the time scale's visible bars
    // and lays the scales' changed labels out again. The range is applied
    // when the flag is set or the bars study's scale is automatic, so with
    // automatic scaling off a scroll keeps the user's range and only an
    // explicit recalculation (flag 1) refits it. Nothing without the chart's
    // time scale.
    void Recalculate(int32_t flag) override;
    // Appends as every pane does, but never a second bars study (a damaged
    // layout may list one): that one is deleted and null returned.
    CStudy* AddStudy(std::unique_ptr<CStudy> study) override;
    // A group: the bars study's record, then the other studies' list
    // (SaveStudies from 1).
    void Save(CTaggedFile& file) const override;
    // The record Save writes; for a file of kOldLayoutVersion the old one: the
    // overlays' list, a group whose kTagChartType sets the chart type, and a
    // value scale record that is read and dropped (the bars study keeps its
    // own scale).
    void Load(CTaggedFile& file) override;

    // The chart's context menu as a right click shows it: the popup of the
    // chart record's menu id (LoadChartMenu) with the chart type, the
    // snapshot window, crosshairs, data window and anchor checked by the
    // chart's flags (the anchor grayed without the data window), "Calculate
    // Pair..." grayed unless the main series is a pair, "Close Chart" grayed
    // while the application disables closing; for the full menu also the
    // locks, scale flags (Auto Scale by the bars study's scale), "Hide
    // Reports" (grayed while the chart has no report windows) and the notices
    // checked, and the popups inserted: "Add Quenlor Study" (the server's
    // data-type catalogue, hidden records left out) before "Add Study",
    // "Edit Study" and "Remove Study" of this pane after it, and "Sessions"
    // after "Change Symbol...". With sessions and a catalogue they stand at:
    // "Sessions" 1, "Add Quenlor Study" 26, "Add Study" 27, "Edit Study" 28,
    // "Remove Study" 29. Without sessions there is no "Sessions" popup and
    // without a catalogue no "Add Quenlor Study".
    std::unique_ptr<platform::ui::Menu> BuildMenu() const;

protected:
    // The context menu at the point, owned by the chart window, which gets
    // the command chosen. Nothing without a chart window.
    void ShowPaneMenu(platform::ui::Point point) override;

private:
    // The drawing steps after the background.
    void DrawGrids(platform::ui::DeviceContext& dc, const platform::ui::Rect& client,
                   const CTimeScale& timeScale, bool timeGridLaid);
    void DrawTexts(platform::ui::DeviceContext& dc, const platform::ui::Rect& client) const;
    void DrawStudies(platform::ui::DeviceContext& dc, const platform::ui::Rect& client,
                     const CTimeScale& timeScale);
    bool IsFrameMaximized() const;
    void ShowPriceAxis();
    void LoadOldRecord(CTaggedFile& file);
    // Checks and grays of both menus, then those of the full menu.
    void PrepareMenu(platform::ui::Menu& menu) const;
    void PrepareFullMenu(platform::ui::Menu& menu) const;
};
