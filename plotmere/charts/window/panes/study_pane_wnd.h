#pragma once

#include <cstdint>
#include <memory>

#include "plotmere/charts/window/panes/study_pane.h"

// A chart's lower pane: studies that are not overlays, each pane with a
// study of its own at first, more when the user adds or drags them in. Its
// studies share one value range while the common scale is on (a study with
// scale flag 4 keeps its own), and their titles stand as name labels at its
// top-left corner.
class CStudyPaneWnd : public CStudyPane {
public:
    // Layout record tags of the pane's own items.
    static constexpr int32_t kTagHeight = 136;
    static constexpr int32_t kTagCommonScale = 225;
    static constexpr int32_t kTagShowNames = 356;

    explicit CStudyPaneWnd(CChartData* chart);

    // The background gradient (colour 0 to colour 1); once the chart's main
    // series has loaded, the studies' backgrounds, the time and value grids,
    // each study's drawing tools and the study itself (last to first, each
    // against its own scale), then the name labels while shown.
    void Draw(platform::ui::DeviceContext& dc) override;
    // Ranges over the time scale's visible bars, joint while the common
    // scale is on, applied; the flag changes nothing here. Nothing before
    // the chart has a time scale.
    void Recalculate(int32_t flag) override;
    // The study's value scale draws its axis here (shown), then as the base.
    CStudy* AddStudy(std::unique_ptr<CStudy> study) override;
    // A group: the study list (SaveStudies from 0), then a group of 136
    // height percentage, 225 common scale, 356 show names.
    void Load(CTaggedFile& file) override;
    void Save(CTaggedFile& file) const override;

    // Both scale windows follow it.
    void SetCommonScale(int32_t common);
    int32_t GetCommonScale() const { return m_commonScale; }

private:
    void LoadSettings(CTaggedFile& file);
    // Backgrounds, grids, tools and studies: what needs the main series.
    void DrawStudies(platform::ui::DeviceContext& dc, const platform::ui::Rect& client);

    int32_t m_commonScale = 1;
};
