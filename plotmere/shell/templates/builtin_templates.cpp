/*
 * Builds the program's template files by filling real chart windows from a fixed table and saving
 * the workspace that holds them. WriteBuiltInTemplates makes the folder and one frame, then hands
 * each table entry to WriteTemplate, which empties the frame's workspace, makes the entry's
 * charts, has AddStudies fill them and saves the result once per interval letter. The workspace is
 * shared by all entries, so each one has to start by closing the charts of the one before. The
 * chart view must be installed beforehand, because the code needs each new chart's view to be a
 * CChartWnd. The first failure ends the run.
 */
#include "plotmere/shell/templates/builtin_templates.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/shell/workspace/print_frame.h"
#include "plotmere/shell/workspace/template_files.h"
#include "plotmere/studies/averages/study_adaptive_ma.h"
#include "plotmere/studies/averages/study_hull_ma.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/bands/study_bollinger.h"
#include "plotmere/studies/bands/study_envelope.h"
#include "plotmere/studies/bands/study_volatility_bands.h"
#include "plotmere/studies/channels/study_dma_channel.h"
#include "plotmere/studies/channels/study_donchian.h"
#include "plotmere/studies/channels/study_lrc.h"
#include "plotmere/studies/comparison/study_qbb.h"
#include "plotmere/studies/crossover/study_qc.h"
#include "plotmere/studies/crossover/study_qpas.h"
#include "plotmere/studies/directional/study_adx.h"
#include "plotmere/studies/directional/study_aroon.h"
#include "plotmere/studies/directional/study_atr.h"
#include "plotmere/studies/directional/study_choppiness.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/momentum/study_dma_osc.h"
#include "plotmere/studies/momentum/study_dti.h"
#include "plotmere/studies/momentum/study_ergodic.h"
#include "plotmere/studies/momentum/study_macd.h"
#include "plotmere/studies/momentum/study_roc_adj.h"
#include "plotmere/studies/momentum/study_trix.h"
#include "plotmere/studies/momentum/study_tsi.h"
#include "plotmere/studies/oscillators/study_cci.h"
#include "plotmere/studies/oscillators/study_qns.h"
#include "plotmere/studies/oscillators/study_rsi.h"
#include "plotmere/studies/oscillators/study_stochastic.h"
#include "plotmere/studies/oscillators/study_williams_r.h"
#include "plotmere/studies/overlays/study_bow_tie.h"
#include "plotmere/studies/overlays/study_psar.h"
#include "plotmere/studies/price/study_volume.h"
#include "plotmere/studies/quenlor/study_qfm.h"
#include "plotmere/studies/quenlor/study_qmf.h"
#include "plotmere/studies/quenlor/study_qroc.h"
#include "plotmere/studies/quenlor/study_qtd.h"
#include "plotmere/studies/quenlor/study_qts.h"
#include "plotmere/studies/quenlor/study_qvs.h"
#include "plotmere/studies/quenlor/study_qzlm.h"
#include "plotmere/studies/seasonality/study_hist_seasonality.h"
#include "plotmere/studies/seasonality/study_seasonality.h"
#include "plotmere/studies/volume/study_eom.h"
#include "plotmere/studies/volume/study_obv.h"
#include "plotmere/studies/volume/study_vfi.h"

using namespace platform::ui;

namespace {

// Price overlays first, then the panes below the prices, each 20% high
// unless said.
BuiltInStudy Overlay(int32_t command) {
    // AddStudies doesn't read the height of a study that joins the price pane, so 0 only matters
    // if the study turns out to need a pane of its own; it then gets the chart's default height.
    return {command, 0};
}
// The heights in one chart add up: the second Momentum chart has three panes at the default and so
// asks for 3 x 20 = 60.
BuiltInStudy Pane(int32_t command, double height = 20) {
    return {command, height};
}

// The table is built on the first call and lives until the program ends, so references to it and
// the span from BuiltInTemplates stay valid.
const std::vector<BuiltInTemplate>& Table() {
    // The braces nest as charts, then one chart, then that chart's studies, which is why each
    // chart opens with two of its own. The entries stand in the order of their kinds, so kind 3 is
    // at index 2; the start-up test finds the Sentiment template by that index.
    static const std::vector<BuiltInTemplate> table = {
        {1,  // Trend
         {{{Overlay(CStudyMA::kCommand), Overlay(CStudyHullMA::kCommand),
            Pane(CStudyADX::kCommand, 25)}},
          {{Overlay(CStudyDMAChannel::kCommand), Overlay(CStudyPSAR::kCommand),
            Pane(CStudyAroon::kCommand, 25), Pane(CStudyQTD::kCommand, 15)}}}},
        {2,  // Momentum
         {{{Overlay(CStudyMA::kCommand), Pane(CStudyMACD::kCommand), Pane(CStudyRSI::kCommand)}},
          {{Pane(CStudyQROC::kCommand), Pane(CStudyQFM::kCommand), Pane(CStudyTSI::kCommand)}}}},
        {3,  // Sentiment
         {{{Overlay(CStudyBollinger::kCommand), Pane(CStudyVolume::kCommand, 15),
            Pane(CStudyRSI::kCommand)}},
          {{Overlay(CStudyMA::kCommand), Pane(CStudyStochastic::kCommand),
            Pane(CStudyWilliamsR::kCommand)}}}},
        {4,  // Group
         {{{Overlay(CStudyMA::kCommand), Pane(CStudyVolume::kCommand, 15),
            Pane(CStudyOBV::kCommand)}},
          {{Overlay(CStudyEnvelope::kCommand), Pane(CStudyROCAdj::kCommand)}}}},
        {5,  // Sector
         {{{Overlay(CStudyMA::kCommand), Pane(CStudyVolume::kCommand, 15),
            Pane(CStudyChoppiness::kCommand)}},
          {{Overlay(CStudyLRC::kCommand), Pane(CStudyROCAdj::kCommand)}}}},
        {6,  // Pairs: the pair, its first long leg, its first short leg
         {{{Overlay(CStudyMA::kCommand), Pane(CStudyRSI::kCommand, 25)}},
          {{Overlay(CStudyMA::kCommand), Pane(CStudyVolume::kCommand, 15)}},
          {{Overlay(CStudyMA::kCommand), Pane(CStudyVolume::kCommand, 15)}}}},
        {7,  // Seasonality: the pattern the program computes and the server's
         {{{Overlay(CStudyMA::kCommand), Pane(CStudySeasonality::kCommand, 35)}},
          {{Overlay(CStudyLRC::kCommand), Pane(CStudyHistoricalSeasonality::kCommand, 35)}}}},
        {8,  // Volume
         {{{Overlay(CStudyMA::kCommand), Pane(CStudyVolume::kCommand, 15),
            Pane(CStudyOBV::kCommand), Pane(CStudyQVS::kCommand)}},
          {{Pane(CStudyQMF::kCommand), Pane(CStudyVFI::kCommand), Pane(CStudyEOM::kCommand)}}}},
        {9,  // Futures
         {{{Overlay(CStudyDonchian::kCommand), Pane(CStudyATR::kCommand),
            Pane(CStudyMACD::kCommand)}},
          {{Overlay(CStudyPSAR::kCommand), Pane(CStudyStochastic::kCommand)}}}},
        {10,  // QBB
         {{{Overlay(CStudyBollinger::kCommand), Pane(CStudyQBB::kCommand, 30),
            Pane(CStudyTRIX::kCommand)}},
          {{Overlay(CStudyVolatilityBands::kCommand), Pane(CStudyCCI::kCommand, 25)}}}},
        {11,  // Tick
         {{{Overlay(CStudyMA::kCommand), Pane(CStudyMACD::kCommand), Pane(CStudyDTI::kCommand)}},
          {{Pane(CStudyErgodic::kCommand), Pane(CStudyVolume::kCommand, 15)}}}},
        {12,  // Setups
         {{{Overlay(CStudyBollinger::kCommand), Pane(CStudyQPAS::kCommand),
            Pane(CStudyStochastic::kCommand)}},
          {{Overlay(CStudyMA::kCommand), Pane(CStudyQC::kCommand), Pane(CStudyDMAOsc::kCommand)}}}},
        {13,  // Triggers
         {{{Overlay(CStudyPSAR::kCommand), Overlay(CStudyBowTie::kCommand),
            Pane(CStudyQTS::kCommand)}},
          {{Overlay(CStudyMA::kCommand), Pane(CStudyQZLM::kCommand), Pane(CStudyMACD::kCommand)}}}},
        {14,  // Bias
         {{{Overlay(CStudyMA::kCommand), Overlay(CStudyAdaptiveMA::kCommand),
            Pane(CStudyADX::kCommand, 25)}},
          {{Overlay(CStudyDMAChannel::kCommand), Pane(CStudyQNS::kCommand),
            Pane(CStudyChoppiness::kCommand)}}}},
    };
    return table;
}

// The chart's studies as the table lists them; a study the factory can't
// make is left out.
void AddStudies(CChartWnd& chart, const BuiltInChart& layout) {
    // The new studies are computed from the price pane's first study. A chart without a bar pane,
    // or with an empty one, is left as it is and no error is reported.
    CBarPane* bars = chart.GetBarPane();
    CStudy* prices = bars ? bars->FirstStudy() : nullptr;
    if (prices == nullptr) return;
    CChartData& data = chart.Data();
    // The order of the table is the order in which studies join the price pane and panes are
    // inserted, so moving an entry changes the saved layout.
    for (const BuiltInStudy& entry : layout.studies) {
        // The id is taken before the factory answers. A study that can't be made still uses one
        // up, so ids are unique within the chart but may have gaps.
        std::unique_ptr<CStudy> study =
            CreateStudy(entry.command, prices, &data, data.nextStudyId++);
        if (!study) continue;
        // The study itself decides where it goes, not the helper that wrote its table entry. An
        // entry made with Overlay whose study is no overlay still gets a pane, at the default
        // height. Either way the chart takes over ownership.
        if (study->overlay) {
            bars->AddStudy(std::move(study));
        } else {
            chart.InsertStudyPane(std::move(study), -1, entry.paneHeight);
        }
    }
}

// Fills the shared workspace with one entry's charts and saves it under every interval letter. It
// returns false at the first chart or file that fails; files saved before that stay on disk.
// `error` may be null when the caller doesn't want the reason.
bool WriteTemplate(CWorkspaceManager& workspace, const BuiltInTemplate& entry,
                   const std::string& folder, std::string* error) {
    // Without this the previous entry's charts would be saved into this entry's files too.
    workspace.CloseAllChildren();
    // Made last to first: the first ends up in front, the one tiling puts
    // at the left and the pair's legs give the pair.
    for (auto layout = entry.charts.rbegin(); layout != entry.charts.rend(); ++layout) {
        // The cast gives null both when no window was made and when the view is of another class,
        // so one test covers both cases.
        auto* chart = dynamic_cast<CChartWnd*>(workspace.NewChart());
        if (chart == nullptr) {
            if (error) *error = "No chart window could be made.";
            return false;
        }
        AddStudies(*chart, *layout);
    }
    // For kind 1 and the folder "out" the base is "out/Trend", and the first file is
    // "out/TrendDPro.pmw".
    const std::string base = folder + "/" + TemplateName(entry.kind);
    // The charts don't change between the letters: each of the five files is saved from the same
    // windows. With 14 entries a full run writes 70 files.
    for (const char* letter = kBuiltInTemplateLetters; *letter != '\0'; ++letter) {
        const std::string path = base + *letter + "Pro.pmw";
        if (!workspace.Save(path, false)) {
            if (error) *error = "\"" + path + "\" could not be written.";
            return false;
        }
    }
    return true;
}

}  // namespace

// The span points into the static table and copies nothing, so callers may keep it.
std::span<const BuiltInTemplate> BuiltInTemplates() {
    return Table();
}

bool WriteBuiltInTemplates(const std::string& folder, std::string* error) {
    // The overload with an error code doesn't throw. A folder that can't be made shows up at the
    // first save, whose message names the path.
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    // The frame is local, so its windows last only for this call. Its workspace is reused for all
    // entries.
    CPrintFrame frame({});
    if (!frame.CreateFrame({0, 0, 1200, 800}, "Templates", false)) {
        if (error) *error = "The templates' frame could not be made.";
        return false;
    }
    for (const BuiltInTemplate& entry : Table()) {
        if (!WriteTemplate(frame.Workspace(), entry, folder, error)) return false;
    }
    // WriteTemplate closes charts only before it makes new ones, so the last entry's are still
    // open here. They are closed while the frame that holds them still exists.
    frame.Workspace().CloseAllChildren();
    return true;
}
