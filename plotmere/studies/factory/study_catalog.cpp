/*
 * Holds the fixed table of study kinds and the two menu lists that refer to it by command id. An
 * id from a menu leads through FindStudyEntry to the row with its text and placement. The factory
 * uses the same lookup and takes the row's distance from the start of the table as the index of
 * the kind's maker, so the rows must stay in one array, sorted by id. A row alone does not make a
 * kind available: that takes a registered maker. The tables are constants that last as long as the
 * program, so the returned spans and pointers stay valid.
 */
#include "plotmere/studies/factory/study_catalog.h"

#include <algorithm>
#include <iterator>

namespace {

using E = StudyCatalogEntry;
// This is 0, so it is not a bit that can be tested: a row is of this kind when it has neither of
// the two flags below.
constexpr uint32_t kPane = E::kPane;
// The flags can be combined: DMA Channel's row has kInterval | kOverlay, 2 | 1 = 3, so both
// IsOverlay and IsInterval are true for it.
constexpr uint32_t kOverlay = E::kOverlay;
constexpr uint32_t kInterval = E::kInterval;

// In command-id order, which FindStudyEntry's search relies on.
constexpr StudyCatalogEntry kCatalog[] = {
    {32800, "Moving Average", "CStudyMA", kOverlay, true},
    {32801, "RSI", "CStudyRSI", kInterval, false},
    {32802, "MACD", "CStudyMACD", kInterval, true},
    {32803, "DMA Osc", "CStudyDMAOsc", kInterval, false},
    {32804, "Rate of Change (ROC) / Momentum (MOM)", "CStudyROC", kInterval, true},
    {32805, nullptr, "CStudyQuenlor", kPane, false},
    {32806, "Adaptive Moving Average", "CStudyAdaptiveMA", kOverlay, true},
    {32807, "On Balance Volume (OBV)", "CStudyOBV", kPane, false},
    {32808, nullptr, "CStudyConfidence", kPane, false},
    {32809, "Volume", "CStudyVolume", kPane, false},
    {32811, "Bollinger Bands", "CStudyBollinger", kOverlay, true},
    {32812, "Stochastic", "CStudyStochastic", kInterval, false},
    {32813, "Bow Tie", "CStudyBowTie", kOverlay, true},
    {32814, "DMA Channel", "CStudyDMAChannel", kInterval | kOverlay, true},
    {32815, "Relative Strength", "CStudyRelStrength", kPane, false},
    {32816, "Average Directional Movement (ADX-DMI)", "CStudyADX", kPane, false},
    {32817, "Donchian Channels", "CStudyDonchian", kOverlay, false},
    {32818, "Envelope", "CStudyEnvelope", kOverlay, true},
    {32819, "Parabolic SAR", "CStudyPSAR", kOverlay, false},
    {32820, "Ease of Movement", "CStudyEOM", kPane, false},
    {32821, "Ergodic Oscillator", "CStudyErgodic", kPane, false},
    {32822, "True Strength Index (TSI)", "CStudyTSI", kPane, false},
    {32823, "Directional Trend Index (DTI)", "CStudyDTI", kPane, false},
    {32824, "Acceleration Bands", "CStudyAccBands", kOverlay, false},
    {32825, "Quenlor Trend Direction (QTD)", "CStudyQTD", kInterval, false},
    {32826, "Choppiness", "CStudyChoppiness", kPane, false},
    {32827, "Quenlor Volume Swing (QVS)", "CStudyQVS", kInterval, false},
    {32828, "Volume Flow Indicator (VFI)", "CStudyVFI", kPane, false},
    {32829, "Seasonality", "CStudySeasonality", kPane, false},
    {32830, "Quenlor Money Flow (QMF)", "CStudyQMF", kPane, false},
    {32831, "Average True Range (ATR)", "CStudyATR", kPane, false},
    {32832, "Secondary Chart", "CStudySecondaryChart", kPane, false},
    {32833, "TRIX", "CStudyTRIX", kPane, true},
    {32834, "Spreader", "CStudySpreader", kPane, false},
    {32835, "Williams %R (W%R)", "CStudyWilliamsR", kPane, false},
    {32836, "Auto Support/Resistance Lines (ASRL)", "CStudyASRL", kOverlay, true},
    {32837, "Quenlor Shadow Box (QSB)", "CStudyQSB", kOverlay, false},
    {32838, "Quenlor Confirmation Lines (QCL)", "CStudyQCL", kInterval, false},
    {32839, "Quenlor Value Lines (QVL)", "CStudyQVL", kOverlay, false},
    {32840, "QBB", "CStudyQBB", kPane, false},
    {32841, "Horizontal Bands", "CStudyHorizontalBands", kOverlay, true},
    {32842, "Seasonality (Historical)", "CStudyHistoricalSeasonality", kPane, false},
    {32843, "Rate of Change Adjusted (ROCAdj) / Momentum (MOMAdj)", "CStudyROCAdj", kInterval,
     true},
    {32844, "Hull Moving Average", "CStudyHullMA", kOverlay, true},
    {32846, "Commodity Channel Index (CCI)", "CStudyCCI", kPane, true},
    {32848, "Quenlor Heikin-Ashi Lines (QHAL)", "CStudyQHAL", kInterval, false},
    {32849, "Aroon", "CStudyAroon", kPane, false},
    {32850, "Linear Regression Channel (LRC)", "CStudyLRC", kOverlay, true},
    {32851, "BAT", "CStudyBAT", kPane, true},
    {32852, "QNS", "CStudyQNS", kInterval, false},
    {32853, "Quenlor Rate of Change (QROC)", "CStudyQROC", kInterval, true},
    {32855, "Quenlor Crossover (QC)", "CStudyQC", kInterval, false},
    {32856, "Quenlor Crossover Spread (QC Spread)", "CStudyQCSpread", kInterval, false},
    {32857, "Volatility Bands", "CStudyVolatilityBands", kOverlay, false},
    {32858, "Quenlor Price Action Setup (QPAS)", "CStudyQPAS", kPane, false},
    {32859, "Quenlor Fast Momentum (QFM)", "CStudyQFM", kInterval, false},
    {33798, "Script", "CScriptStudy", kPane, false},
    {33799, "Quenlor Trigger Suite (QTS)", "CStudyQTS", kPane, false},
    {33800, "Quenlor Zero Lag Momentum (QZLM)", "CStudyQZLM", kInterval, false},
    // Made by the bar pane as its price study; the factory makes it for
    // loading a layout.
    {33801, nullptr, "CStudyBars", kOverlay, false},
};

// 0 lies below the first id, 32800, so a separator cannot be mistaken for a study.
constexpr int32_t kSeparator = kMenuSeparator;

// Each id here has a row with a menu text; the rows whose text is null (32805, 32808 and 33801)
// are left out. The list is kept by hand, so a new catalogue row does not appear in the menu until
// its id is added here.
constexpr int32_t kChartMenu[] = {
    // Overlays.
    32824, 32806, 32836, 32811, 32813, 32814, 32817, 32837, 32839, 32818, 32841, 32844, 32850,
    32800, 32819, 32857, kSeparator,
    // Studies over another series.
    32832, 32840, 32834, 33798, kSeparator,
    // Indicators, alphabetically by text.
    32849, 32816, 32831, 32851, 32826, 32846, 32823, 32803, 32820, 32821, 32802, 32807, 32852,
    32838, 32855, 32856, 32859, 32848, 32830, 32858, 32853, 32825, 33799, 32827, 33800, 32804,
    32843, 32815, 32801, 32829, 32842, 32812, 32833, 32822, 32809, 32828, 32835};

// These are exactly the ids whose rows have inPaneMenu set. The list is not derived from that
// flag, so the two must be changed together. The order is its own as well: 32853 comes before
// 32802 here but after it in the chart's menu.
constexpr int32_t kPaneMenu[] = {32806, 32836, 32811, 32813, 32814,      32818,
                                 32841, 32844, 32850, 32800, kSeparator, 32851,
                                 32846, 32853, 32802, 32804, 32843,      32833};

}  // namespace

std::span<const StudyCatalogEntry> StudyCatalog() {
    return kCatalog;
}

const StudyCatalogEntry* FindStudyEntry(int32_t commandId) {
    // The ids have gaps, so a row's index cannot be had by subtracting 32800: 32811 sits at index
    // 10, not 11. The search finds the first row whose id is not below the wanted one.
    const auto it = std::lower_bound(
        std::begin(kCatalog), std::end(kCatalog), commandId,
        [](const StudyCatalogEntry& entry, int32_t id) { return entry.commandId < id; });
    // For a missing id the search stops at a neighbour: 32810 ends on the row of 32811, and the id
    // comparison turns that into null. An id above 33801 ends past the last row, so the end test
    // has to come before the row is read.
    return it != std::end(kCatalog) && it->commandId == commandId ? &*it : nullptr;
}

// The items include the separators, for which FindStudyEntry returns null, so a caller has to tell
// them apart before using a row.
std::span<const int32_t> ChartStudyMenu() {
    return kChartMenu;
}

std::span<const int32_t> PaneStudyMenu() {
    return kPaneMenu;
}
