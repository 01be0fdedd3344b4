/*
 * Copies a chart's theme colours, font and measured sizes into a plain value that the panel paints
 * from.
 */
#include "plotmere/windows/snapshot/snapshot_look.h"

#include <algorithm>

#include "plotmere/core_ui/chart_data/chart_data.h"

namespace {

constexpr size_t kLabelText = 27;
constexpr size_t kBackground = 28;
constexpr size_t kLabelBack = 29;
constexpr size_t kLine = 30;
constexpr size_t kChangeBack = 31;
constexpr size_t kChangeText = 32;

}  // namespace

SnapshotLook SnapshotLookOf(const CChartData& chart) {
    SnapshotLook look;
    look.labelText = chart.colors[kLabelText];
    look.background = chart.colors[kBackground];
    look.labelBack = chart.colors[kLabelBack];
    look.line = chart.colors[kLine];
    look.changeBack = chart.colors[kChangeBack];
    look.changeText = chart.colors[kChangeText];
    look.font = chart.GetFont();
    // The panel divides a mouse position by the row height to find a cell, so a height of 0 must
    // not get through.
    look.rowHeight = std::max(chart.lineHeight, 1);
    look.margin = std::max(chart.spaceWidth, 0);
    return look;
}
