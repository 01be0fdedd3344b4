/*
 * Creates a chart window's children, places them, and paints or prints the whole. Creation makes
 * the time scale, then the bar pane, the lock boxes, the data window and the snapshot panel, all
 * reading one shared m_data record. Later changes to the panes or reports edit their vectors and
 * end in Relayout, which settles the left scale, turns the panes' percentage shares into
 * rectangles and moves each child. Layout, printing and study loading hold a SeriesWalk while
 * children read the series. Commands are matched by id here first, then offered to the command
 * helpers and the base class.
 */
#include "plotmere/chart_window/chart/chart_wnd.h"

#include <algorithm>

#include "platform/ui/gdi/system_colors.h"
#include "plotmere/chart_window/chart/series_walk.h"
#include "plotmere/chart_window/embedded/report_wnd.h"
#include "plotmere/chart_window/embedded/snapshot_panel.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/chart_window/panes/study_pane_wnd.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core_ui/drawing/drawing_routines.h"
#include "plotmere/studies/base/study.h"

using namespace platform::ui;

namespace {

// The data window can lie over the panes; without kWsClipSiblings a repainting pane would draw
// across it.
constexpr uint32_t kChildStyle = kWsChild | kWsVisible | kWsClipSiblings | kWsClipChildren;
// A placeholder; ApplyLayout gives the real place.
constexpr Rect kFirstRect{0, 0, 100, 100};

// A raised bar in the system's colours.
void DrawSplitterBar(DeviceContext& dc, const Rect& bar, bool vertical) {
    const COLORREF face = GetSysColor(kColorBtnFace);
    const COLORREF shadow = GetSysColor(kColorBtnShadow);
    const COLORREF light = GetSysColor(kColorBtnHighlight);
    const COLORREF dark = GetSysColor(kColor3dDkShadow);
    if (vertical) {
        DrawVertSplitter(dc, bar.left, bar.top, bar.right, bar.bottom, face, shadow, light, dark);
    } else {
        DrawHorzSplitter(dc, bar.left, bar.top, bar.right, bar.bottom, face, shadow, light, dark);
    }
}

// The child's drawing at its place in the chart's context, clipped to it.
void DrawChildInto(DeviceContext& dc, CBufferedWnd& child) {
    if (!child.IsCreated()) return;
    const Rect place = child.GetWindowRectInParent();
    const Point inset = child.ClientOrigin();
    const int32_t level = dc.SaveDC();
    const Point origin = dc.GetWindowOrg();
    // Lowering the origin shifts the output right and down: from origin 0, with place.left 200 and
    // an inset of 2, it becomes -202, so the child's x of 0 lands at 202.
    dc.SetWindowOrg(origin.x - place.left - inset.x, origin.y - place.top - inset.y);
    // Must follow the origin change, because the rectangle is in the child's own client
    // coordinates.
    dc.IntersectClipRect(child.GetClientRect());
    child.Draw(dc);
    // Undoes both the origin and the clip, so the next child starts from the chart's own state.
    dc.RestoreDC(level);
}

}  // namespace

CChartWnd::CChartWnd()
    : CChildView(kViewKindChart), m_dataWindow(&m_data), m_snapshot(MakeSnapshotPanel(&m_data)) {}

// The windows go while every object they point to is still here.
CChartWnd::~CChartWnd() {
    // Called from this destructor because virtual calls still reach CChartWnd::OnDestroy here; in
    // a base destructor they no longer would.
    DestroyWindow();
}

CStudyPane* CChartWnd::GetPane(int32_t index) const {
    if (index < 0 || index >= GetPaneCount()) return nullptr;
    return m_panes[static_cast<size_t>(index)].get();
}

CBarPane* CChartWnd::GetBarPane() const {
    // The cast holds because CreateChildren puts the bar pane first, InsertStudyPane inserts at 1
    // or later, and RemovePaneNow refuses index 0.
    return m_panes.empty() ? nullptr : static_cast<CBarPane*>(m_panes.front().get());
}

CReportWnd* CChartWnd::GetReport(int32_t index) const {
    if (index < 0 || index >= GetReportCount()) return nullptr;
    return m_reports[static_cast<size_t>(index)].get();
}

int32_t CChartWnd::GetReportCount() const {
    return static_cast<int32_t>(m_reports.size());
}

void CChartWnd::CollectChartStudies(std::vector<CStudy*>& studies) const {
    for (const auto& pane : m_panes) pane->CollectStudies(studies);
}

std::vector<CStudy*> CChartWnd::AllStudies() const {
    std::vector<CStudy*> studies;
    CollectChartStudies(studies);
    // The pending study belongs to no pane yet, so the loop over the panes can't find it.
    if (m_pendingStudy) studies.push_back(m_pendingStudy);
    return studies;
}

int32_t CChartWnd::IndexOfPane(WindowHandle pane) const {
    for (int32_t i = 0; i < GetPaneCount(); ++i) {
        if (m_panes[static_cast<size_t>(i)]->GetHandle() == pane) return i;
    }
    // Callers test for an index below 1, which turns away both an unknown handle and the bar pane
    // at 0.
    return -1;
}

void CChartWnd::OnCreate() {
    m_data.subscriber.SetOwner(GetHandle());
    // A child that fails leaves the chart half built, so the whole window goes.
    if (!CreateChildren()) DestroyWindow();
}

bool CChartWnd::CreateChildren() {
    // A window made again on this object starts without the last one's panes.
    m_panes.clear();
    // Replacing the old time scale is possible only now that the panes that drew against it are
    // gone.
    m_timeScale = std::make_unique<CTimeScale>(&m_data);
    if (!m_timeScale->Create(this, kFirstRect, kChildStyle, kTimeScaleId, "TimeScale"))
        return false;
    m_data.timeScale = m_timeScale.get();

    auto bar = std::make_unique<CBarPane>(&m_data);
    if (!bar->CreateWithScales(this, "BarPane", 0, false)) return false;
    bar->RightScale().logMode = m_data.logScale;
    bar->SetInverted(m_data.invertedScale);
    bar->heightPercentage = 100.0;
    // One width serves the scales of all panes; ApplyLayout and Draw read it, so it is set before
    // the first layout.
    m_scaleWidth = bar->RightScale().GetAxisWidth();
    // OnSize and ApplyLayout do nothing while m_panes is empty, so the bar pane joins only once it
    // is fully set up.
    m_panes.push_back(std::move(bar));

    if (!CreateLockBox(m_symbolLockBox, kSymbolLockId, "Sym Lock", m_data.symbolLock) ||
        !CreateLockBox(m_intervalLockBox, kIntervalLockId, "Int Lock", m_data.intervalLock))
        return false;

    // A line height of 0 still gives a 10 by 3 window; a height of 16 gives 160 by 48.
    const int32_t line = std::max(m_data.lineHeight, 1);
    if (!m_dataWindow.Create(this, {0, 0, 10 * line, 3 * line}, kWsChild | kWsClipSiblings,
                             kDataWindowId, "Chart") ||
        !m_snapshot->CreatePanel(this))
        return false;
    if (m_data.dataWindow) ShowDataWindow();
    if (m_data.snapshotWindow) m_snapshot->ShowWindow(true);
    return true;
}

bool CChartWnd::CreateLockBox(ButtonWindow& box, uint32_t id, const char* text, int32_t checked) {
    // A kBsCheckBox box doesn't change its own tick when clicked, so the check always has to be
    // sent to it. It is created hidden, and displayLocks decides whether it shows.
    if (!box.Create(this, {0, 0, 10, 10}, kWsChild | kBsCheckBox, id, text)) return false;
    box.SendMessage(kWmSetFont, reinterpret_cast<WPARAM>(&m_data.GetFont()), 1);
    box.SendMessage(kBmSetCheck, checked ? 1 : 0);
    box.ShowWindow(m_data.displayLocks != 0);
    return true;
}

// At the corner the snapshot panel may hold too: the data window then sits
// just below the panel, so that neither hides the other's rows.
void CChartWnd::ShowDataWindow() {
    if (!m_dataWindow.moved) {
        const Rect size = m_dataWindow.GetWindowRectInParent();
        const Rect bar = GetBarPane() ? GetBarPane()->GetWindowRectInParent() : Rect{};
        Rect place{bar.left, bar.top, bar.left + size.Width(), bar.top + size.Height()};
        if (m_snapshot->IsWindowVisible()) {
            const Rect panel = m_snapshot->GetWindowRectInParent();
            // With the bar pane at 0,0, a 160 by 48 data window and a panel 120 high in the same
            // corner, the window goes to top 120, bottom 168. Its left edge stays.
            if (!panel.Intersect(place).IsEmpty())
                place = {place.left, panel.bottom, place.right, panel.bottom + size.Height()};
        }
        m_dataWindow.MoveWindow(place);
        // The chart placed it, not the user.
        m_dataWindow.moved = 0;
    }
    m_dataWindow.ShowWindow(true);
}

// Every series the chart and its studies hold goes while the window that
// holds them is still there. The panes and their studies stay until this
// object goes (after the dispatch that destroyed the window has returned,
// members in their order: the panes before the time scale they draw
// against): a chart can end inside a box or menu that one of its panes or
// studies is running, which must return into live objects.
void CChartWnd::OnDestroy() {
    // Only the pointer is dropped: InsertStudy still owns the study, and returns when it finds the
    // window gone after its dialog.
    m_pendingStudy = nullptr;
    m_data.subscriber.UnsubscribeAll();
    CChildView::OnDestroy();
}

void CChartWnd::OnSize(uint32_t, int32_t cx, int32_t cy) {
    if (!IsCreated() || m_panes.empty()) return;
    // Comes before ApplyLayout, which reads the flag this may change.
    CheckLeftScale();
    ApplyLayout(cx, cy);
}

void CChartWnd::Relayout() {
    CheckLeftScale();
    const Rect client = GetClientRect();
    ApplyLayout(client.Width(), client.Height());
    InvalidateAll();
}

// The time scale and the panes read the series as they lay out and fit
// their ranges.
void CChartWnd::ApplyLayout(int32_t cx, int32_t cy) {
    // Relayout can be asked for before the children exist.
    if (m_panes.empty() || !m_timeScale) return;
    ChartLayoutInput input;
    input.width = cx;
    input.height = cy;
    input.scaleWidth = m_scaleWidth;
    input.timeScaleHeight = m_timeScale->GetHeight();
    input.leftScale = m_data.leftScaleInUse != 0;
    input.reportCount = GetReportCount();
    input.hideReports = m_data.hideReports != 0;
    input.reportWidth = m_data.reportColumnWidth;
    // Filled in m_panes order, so m_layout.panes[i] is the place of pane i.
    for (const auto& pane : m_panes) input.paneHeights.push_back(pane->heightPercentage);
    m_layout = ComputeChartLayout(input);

    SeriesWalk walk(m_data);
    for (int32_t i = 0; i < GetReportCount(); ++i) {
        CReportWnd& report = *m_reports[static_cast<size_t>(i)];
        // No report rectangles while reports exist means the column is left out; the windows are
        // hidden but kept.
        if (m_layout.reports.empty()) {
            report.ShowWindow(false);
            continue;
        }
        report.MoveWindow(m_layout.reports[static_cast<size_t>(i)]);
        if (!report.IsWindowVisible()) report.ShowWindow(true);
    }
    m_timeScale->MoveWindow(m_layout.timeScale);
    // Done before the panes are recalculated, since they fit their ranges to the bars the time
    // scale shows.
    m_timeScale->Layout(1);
    m_symbolLockBox.MoveWindow(m_layout.symbolLock);
    m_intervalLockBox.MoveWindow(m_layout.intervalLock);
    for (int32_t i = GetPaneCount() - 1; i >= 0; --i) {
        CStudyPane& pane = *m_panes[static_cast<size_t>(i)];
        const PaneGeometry& place = m_layout.panes[static_cast<size_t>(i)];
        pane.MoveWindow(place.pane);
        pane.RightScale().MoveWindow(place.rightScale);
        pane.LeftScale().MoveWindow(place.leftScale);
        pane.Recalculate(0);
    }
}

bool CChartWnd::CheckLeftScale() {
    const bool inUse = std::any_of(m_panes.begin(), m_panes.end(),
                                   [](const auto& pane) { return pane->UsesLeftScale(); });
    // Stopping when nothing changed keeps the price axis from being added twice: the first study
    // on the left scale adds it, and a second one finds the flag already set.
    if (inUse == (m_data.leftScaleInUse != 0)) return false;
    m_data.leftScaleInUse = inUse ? 1 : 0;
    CBarPane* bar = GetBarPane();
    if (CStudy* price = bar ? bar->FirstStudy() : nullptr) {
        if (inUse) {
            bar->LeftScale().AddScale(&price->valueScale);
        } else {
            bar->LeftScale().RemoveScale(&price->valueScale);
        }
    }
    for (const auto& pane : m_panes) pane->LeftScale().ShowWindow(inUse);
    return true;
}

CStudyPaneWnd* CChartWnd::InsertStudyPane(std::unique_ptr<CStudy> study, int32_t index,
                                          double height) {
    // A null study, or a chart whose bar pane isn't made yet, gets no pane.
    if (!study || m_panes.empty()) return nullptr;
    auto pane = std::make_unique<CStudyPaneWnd>(&m_data);
    // The windows are made before m_panes or any height is touched, so a failure leaves the
    // existing panes as they were.
    if (!pane->CreateWithScales(this, "StudyPane", GetPaneCount(), m_data.leftScaleInUse != 0))
        return nullptr;
    CStudy* added = pane->AddStudy(std::move(study));
    // Overwrites the study's own setting; a caller that wants another, as InsertDataTypeStudy
    // does, sets it after this returns.
    added->valueScale.inverted = m_data.invertedScale;
    std::vector<double> heights;
    for (const auto& p : m_panes) heights.push_back(p->heightPercentage);
    // With three panes, -1, 0, 3 and 7 all append at 3, while 1 and 2 are kept. Nothing can land
    // above the bar pane.
    const int32_t at = index < 1 || index >= GetPaneCount() ? GetPaneCount() : index;
    // Adds the new pane's entry at the same position, so that heights and m_panes match index for
    // index in the loop below.
    InsertPaneHeight(heights, at, height);
    CStudyPaneWnd* inserted = pane.get();
    m_panes.insert(m_panes.begin() + at, std::move(pane));
    for (size_t i = 0; i < m_panes.size(); ++i) m_panes[i]->heightPercentage = heights[i];
    // Over the new windows: the data window and the snapshot stay in front.
    m_dataWindow.BringWindowToTop();
    m_snapshot->BringWindowToTop();
    // The pane needs its real size and the settled left scale before the study loads and its
    // ranges are fitted.
    Relayout();
    if (m_data.GetSeries()) {
        SeriesWalk walk(m_data);
        added->OnSeriesLoaded(m_data.subscriptionId);
        inserted->Recalculate(0);
    }
    return inserted;
}

CReportWnd* CChartWnd::MakeReport(uint32_t commandId) {
    std::unique_ptr<CReportWnd> report = CreateReportWnd(commandId);
    if (!report) return nullptr;
    report->SetTarget(
        GetViewServices().controlPanelWindow ? GetViewServices().controlPanelWindow() : nullptr,
        kReportNotice);
    // Taken before the report is appended: the first gets 401, the third 403.
    const auto id = kFirstReportId + static_cast<uint32_t>(GetReportCount());
    if (!report->Create(this, kFirstRect, id)) return nullptr;
    // Appended only once its window exists, so a failure leaves the column unchanged. The layout
    // is left to the caller.
    m_reports.push_back(std::move(report));
    return m_reports.back().get();
}

CReportWnd* CChartWnd::AddReport(uint32_t commandId) {
    CReportWnd* report = MakeReport(commandId);
    if (!report) return nullptr;
    if (CDataSeries* series = m_data.GetSeries()) report->SetSeries(series);
    Relayout();
    MarkModified();
    return report;
}

void CChartWnd::EqualisePanes() {
    std::vector<double> heights;
    for (const auto& pane : m_panes) heights.push_back(pane->heightPercentage);
    EqualisePaneHeights(heights);
    // Written back by index, which relies on EqualisePaneHeights keeping the number of entries.
    for (size_t i = 0; i < m_panes.size(); ++i) m_panes[i]->heightPercentage = heights[i];
    Relayout();
}

// Unlike Relayout, this moves no window and leaves the left-scale flag alone, so it suits changed
// data or ranges but not changed structure.
void CChartWnd::RecomputePanes() {
    for (const auto& pane : m_panes) {
        pane->Recalculate(0);
        pane->Invalidate();
        pane->RightScale().Invalidate();
        pane->LeftScale().Invalidate();
    }
    if (m_timeScale) m_timeScale->Invalidate();
}

void CChartWnd::InvalidateAll() {
    Invalidate();
    // The children are clipped out of the chart's own painting, so each one has to be invalidated
    // itself.
    ForEachDescendant([](Window& child) { child.Invalidate(); });
}

void CChartWnd::MarkModified() {
    GetMainFrameModified();
}

void CChartWnd::Publish(uint32_t commandId, bool checked) const {
    // Without this service the chart keeps its flags and simply shows nothing on a toolbar.
    if (GetViewServices().checkToolButton) GetViewServices().checkToolButton(commandId, checked);
}

void CChartWnd::SetCrosshairs(int32_t on) {
    m_data.crosshairs = on ? 1 : 0;
    Publish(kCmdCrosshairs, m_data.crosshairs != 0);
    InvalidateAll();
    MarkModified();
}

void CChartWnd::SetDataWindowShown(int32_t on) {
    m_data.dataWindow = on ? 1 : 0;
    Publish(kCmdDataWindow, m_data.dataWindow != 0);
    const ViewServices& services = GetViewServices();
    if (m_data.dataWindow) {
        // Filled before it is shown, so that it doesn't appear with old rows.
        RefillDataWindow();
        ShowDataWindow();
        if (services.enableToolButton) services.enableToolButton(kCmdAnchor, true);
    } else {
        m_dataWindow.ShowWindow(false);
        m_data.anchor = 0;
        Publish(kCmdAnchor, false);
        if (services.enableToolButton) services.enableToolButton(kCmdAnchor, false);
    }
    InvalidateAll();
    MarkModified();
}

void CChartWnd::SetSymbolLock(int32_t on) {
    m_data.symbolLock = on ? 1 : 0;
    // Clicks and calls from code both come through here, which keeps the box and the stored flag
    // in step.
    m_symbolLockBox.SendMessage(kBmSetCheck, static_cast<WPARAM>(m_data.symbolLock));
    MarkModified();
}

void CChartWnd::SetIntervalLock(int32_t on) {
    m_data.intervalLock = on ? 1 : 0;
    m_intervalLockBox.SendMessage(kBmSetCheck, static_cast<WPARAM>(m_data.intervalLock));
    MarkModified();
}

bool CChartWnd::OnCommand(uint32_t id) {
    switch (id) {
        case kSymbolLockId:
            // Toggles from the stored flag, not from the state of the box.
            SetSymbolLock(!m_data.symbolLock);
            return true;
        case kIntervalLockId:
            SetIntervalLock(!m_data.intervalLock);
            return true;
        default:
            if (id >= chart_ids::kFirstStudy && id <= chart_ids::kLastStudy) {
                // The command counts as handled even when the user cancels the dialog.
                InsertStudy(id);
                return true;
            }
            if (IsReportCommand(id)) {
                AddReport(id);
                return true;
            }
            if (id >= chart_ids::kFirstDataType && id <= chart_ids::kLastDataType) {
                InsertDataTypeStudy(id);
                return true;
            }
            // The layout files are asked only when the chart commands turn the id down.
            if (m_commands.OnMenuCommand(id) || m_layoutFiles.OnLayoutCommand(id)) return true;
            return CChildView::OnCommand(id);
    }
}

// Only the gaps between the children: the splitter bars and the scales'
// corners beside the time scale.
void CChartWnd::Draw(DeviceContext& dc) {
    const Rect client = GetClientRect();
    // These are the rectangles of the last ApplyLayout, so a structure change has to be laid out
    // before it is painted.
    const ChartLayout& l = m_layout;
    for (size_t i = 0; i < l.reports.size(); ++i) {
        const Rect& report = l.reports[i];
        // The first report draws the full-height bar left of the column, and each later one a bar
        // above itself: three reports give one vertical and two horizontal bars.
        if (i == 0) {
            DrawSplitterBar(dc, {l.areaWidth, 0, l.areaWidth + kChartSplitter, client.bottom},
                            true);
            continue;
        }
        DrawSplitterBar(dc, {report.left, report.top - kChartSplitter, report.right, report.top},
                        false);
    }
    const Rect& time = l.timeScale;
    // With an areaWidth of 800 and a scale width of 60, this fills 740 to 800 beside the time
    // scale.
    dc.FillSolidRect({l.areaWidth - m_scaleWidth, time.top, l.areaWidth, time.bottom},
                     m_data.colors[kColorRightScaleBackground]);
    if (m_data.leftScaleInUse) {
        dc.FillSolidRect({0, time.top, m_scaleWidth, time.bottom},
                         m_data.colors[kColorLeftScaleBackground]);
    }
    // Starts at 1 because the bar pane has no splitter above it.
    for (size_t i = 1; i < l.panes.size(); ++i) {
        const int32_t top = l.panes[i].pane.top;
        DrawSplitterBar(dc, {0, top - kChartSplitter, l.areaWidth, top}, false);
    }
}

void CChartWnd::DrawToDC(DeviceContext& dc) {
    {
        const int32_t level = dc.SaveDC();
        dc.IntersectClipRect(GetClientRect());
        Draw(dc);
        dc.RestoreDC(level);
    }
    // The same test as in ApplyLayout, so hidden reports are left out of the output too.
    if (!m_layout.reports.empty()) {
        for (const auto& report : m_reports) DrawChildInto(dc, *report);
    }
    SeriesWalk walk(m_data);
    for (const auto& pane : m_panes) {
        DrawChildInto(dc, *pane);
        DrawChildInto(dc, pane->RightScale());
        if (m_data.leftScaleInUse) DrawChildInto(dc, pane->LeftScale());
    }
    if (m_timeScale) DrawChildInto(dc, *m_timeScale);
    // Drawn last because it lies over the panes.
    if (m_data.dataWindow) DrawChildInto(dc, m_dataWindow);
}

// This and the methods below only forward to m_layoutFiles, which was constructed with this chart
// and works back on it.
bool CChartWnd::LoadLayoutFile(const std::string& path, bool keepSymbol, bool ignorePlacement) {
    return m_layoutFiles.LoadLayoutFile(path, keepSymbol, ignorePlacement);
}

bool CChartWnd::SaveLayoutFile(const std::string& path, bool withoutPlacement) {
    return m_layoutFiles.SaveLayoutFile(path, withoutPlacement);
}

void CChartWnd::LoadDefaultLayout() {
    m_layoutFiles.LoadDefaultLayout();
}

void CChartWnd::LoadClone() {
    m_layoutFiles.LoadClone();
}
