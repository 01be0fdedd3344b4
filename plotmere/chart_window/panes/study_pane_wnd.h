#pragma once

#include <cstdint>
#include <memory>

#include "plotmere/chart_window/panes/study_pane.h"

namespace platform::ui {
class Menu;
}

// A chart's lower pane: studies that are not overlays, each pane with a
// study of its own at first, more when the user adds or drags them in. Its
// studies share one value range while the common scale is on (a study with
// scale flag 4 keeps its own), and their titles stand as name labels at its
// top-left corner.
//
// Its menu (on a right click over no drawing tool, only while the chart
// shows its full menu) adds studies, removes drawing tools, sets the common
// scale, the inversion and the name labels, edits, separates and removes
// studies; its commands come back to the pane.
class CStudyPaneWnd : public CStudyPane {
public:
    // Layout record tags of the pane's own items.
    static constexpr int32_t kTagHeight = 136;
    static constexpr int32_t kTagCommonScale = 225;
    static constexpr int32_t kTagShowNames = 356;

    // Menu commands.
    static constexpr uint32_t kCmdProperties = 34804;
    static constexpr uint32_t kCmdRemove = 34805;
    static constexpr uint32_t kCmdCommonScale = 34843;
    static constexpr uint32_t kCmdSeparate = 34844;
    static constexpr uint32_t kCmdInvertedScale = 34888;
    static constexpr uint32_t kCmdShowNames = 35084;
    // "Add Study": the insert commands of the catalogue.
    static constexpr uint32_t kCmdFirstStudy = 32800;
    static constexpr uint32_t kCmdLastStudy = 33801;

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

    // The pane's menu: with one study (or none) "Add Study" | "Remove Study
    // Lines" | "Inverted Scale", "Display Study Name" | "Properties...",
    // "Remove"; with several "Add Study" | "Edit Study", "Remove Study",
    // "Remove Study Lines" | "Use Common Scale", "Inverted Scale", "Display
    // Study Names" | "Separate Studies", "Remove". Checked by the common
    // scale, the first study's inversion and the name labels.
    std::unique_ptr<platform::ui::Menu> BuildMenu() const;
    // A study of the catalogue's command, made with the first study as its
    // input and the chart's next id, through its property dialog offering
    // this pane's outputs; anything but OK deletes it. An overlay joins this
    // pane (inverted as the first study), calculated once the chart has its
    // series, and the chart is told (kNotifyModified); another study goes to
    // the chart for a pane of its own (IPaneChart). Nothing without a
    // first study or for a command the factory can't make.
    void InsertStudy(uint32_t commandId);

protected:
    // The menu commands; the pane may be gone once kCmdRemove returns (the
    // chart removes it).
    bool OnCommand(uint32_t id) override;
    void ShowPaneMenu(platform::ui::Point point) override;

private:
    // "Properties...": the first study's dialog; Remove there asks the chart
    // to remove the whole pane.
    void EditFirstStudy();
    void ToggleCommonScale();
    void InvertScales();
    void LoadSettings(CTaggedFile& file);
    // Backgrounds, grids, tools and studies: what needs the main series.
    void DrawStudies(platform::ui::DeviceContext& dc, const platform::ui::Rect& client,
                     bool timeGridLaid);

    int32_t m_commonScale = 1;
};
