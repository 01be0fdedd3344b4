#include "plotmere/chart_window/embedded/snapshot_panel.h"

#include <utility>

#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

using namespace platform::ui;

namespace {

SnapshotPanelMaker& SnapshotMaker() {
    static SnapshotPanelMaker maker;
    return maker;
}

}  // namespace

CSnapshotPanel::~CSnapshotPanel() {
    DestroyWindow();
}

bool CSnapshotPanel::CreatePanel(Window* chart) {
    return Create(chart, {0, 0, 100, 16}, kWsChild | kWsClipSiblings, kId, kCaption);
}

void CSnapshotPanel::OnSize(uint32_t type, int32_t cx, int32_t cy) {
    CBufferedWnd::OnSize(type, cx, cy);
    // Posted rather than sent, so the chart handles it after this resize has returned.
    if (Window* chart = GetParent()) chart->PostMessage(kWmChartNotify, kNotifySized, 0);
}

void SetSnapshotPanelMaker(SnapshotPanelMaker maker) {
    SnapshotMaker() = std::move(maker);
}

std::unique_ptr<CSnapshotPanel> MakeSnapshotPanel(CChartData* chart) {
    if (SnapshotMaker()) {
        if (std::unique_ptr<CSnapshotPanel> panel = SnapshotMaker()(chart)) return panel;
    }
    return std::make_unique<CSnapshotStandIn>(chart);
}

void CSnapshotStandIn::Save(CTaggedFile& file) const {
    file.BeginGroup();
    file.BeginGroup();
    file.WriteInt(kTagVertical, m_vertical);
    file.WriteInt(kTagCount, 0);
    file.EndGroup();
    file.BeginGroup();
    file.EndGroup();
    file.EndGroup();
}

void CSnapshotStandIn::Load(CTaggedFile& file) {
    file.BeginGroup();
    file.BeginGroup();
    // Items with other tags are passed over, and m_vertical keeps its value when the record has
    // none.
    while (file.ReadItem()) {
        if (file.GetItem().GetTag() == kTagVertical) m_vertical = file.GetInt();
    }
    file.EndGroup();
    // The cells' records are the real panel's to read.
    file.BeginGroup();
    file.EndGroup();
    file.EndGroup();
}

void CSnapshotStandIn::Draw(DeviceContext& dc) {
    dc.FillSolidRect(GetClientRect(), m_chart->colors[kColorBackgroundStart]);
}

// A panel sizes itself to its cells: without any it has no height.
void CSnapshotStandIn::OnShowWindow(bool show) {
    CSnapshotPanel::OnShowWindow(show);
    const Rect place = GetWindowRectInParent();
    // Using top as the bottom makes the height zero: {0, 0, 100, 16} becomes {0, 0, 100, 0}. An
    // already empty rectangle is left alone.
    if (show && !place.IsEmpty()) MoveWindow({place.left, place.top, place.right, place.top});
}
