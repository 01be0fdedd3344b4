// The chart's layout record, which workspaces and layout files keep: the
// chart data, the frame's placement and the view's title, the panes, the
// report windows and the snapshot panel; and clearing the chart before one
// is read into it.

#include <exception>
#include <optional>

#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/window_placement.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/embedded/report_wnd.h"
#include "plotmere/chart_window/embedded/snapshot_panel.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/chart_window/panes/study_pane_wnd.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/workspace_exception.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/base/study_input_list.h"

using namespace platform::ui;

namespace {

bool IsIntItem(const CTaggedItem& item, int32_t tag) {
    return item.GetTag() == tag && item.GetType() == CTaggedItem::kInt;
}

// The count item that opens the pane and report groups; nothing when the
// group doesn't start with one.
std::optional<int32_t> ReadCount(CTaggedFile& file) {
    const CTaggedItem* item = file.ReadItem();
    if (!item || !IsIntItem(*item, CChartWnd::kTagCount)) return std::nullopt;
    return item->GetInt();
}

// Whether another record (a group) follows in the current group: stray
// items before it are passed over. A count from the file is never trusted
// past the records that are there.
bool NextRecordFollows(CTaggedFile& file) {
    while (file.ReadItem()) {
    }
    return file.AtNestedGroup();
}

}  // namespace

void CChartWnd::SaveLayout(CTaggedFile& file, bool withoutPlacement) {
    file.BeginGroup();
    m_data.Save(file);

    file.BeginGroup();
    if (!withoutPlacement) {
        const auto* frame = dynamic_cast<const FrameWindow*>(GetParent());
        const WindowPlacement placement = frame ? frame->GetWindowPlacement() : WindowPlacement{};
        const auto bytes = placement.ToBytes();
        file.WriteBlob(kTagPlacement, bytes.data(), bytes.size());
        if (!GetTitle().empty()) file.WriteLongString(kTagTitle, GetTitle());
    }
    file.EndGroup();

    file.BeginGroup();
    file.WriteInt(kTagCount, GetPaneCount());
    for (const auto& pane : m_panes) pane->Save(file);
    file.EndGroup();

    file.BeginGroup();
    file.WriteInt(kTagCount, GetReportCount());
    for (const auto& report : m_reports) {
        file.WriteInt(kTagReport, static_cast<int32_t>(report->GetCommandId()));
        report->Save(file);
    }
    file.EndGroup();

    m_snapshot->Save(file);
    file.EndGroup();
}

// A snapshot record the panel refuses still lets the chart settle what it
// read (numbering, inputs, layout, symbol) before the refusal goes on to the
// caller, so no study is left half bound.
void CChartWnd::LoadLayout(CTaggedFile& file, bool keepSymbol, bool ignorePlacement) {
    m_pendingStudy = nullptr;
    file.BeginGroup();
    // A chart whose windows were never made passes over the record.
    if (m_panes.empty()) {
        file.EndGroup();
        return;
    }
    m_data.Load(file);
    const std::string stored = m_data.symbol;
    if (!keepSymbol && !m_data.symbolLock) m_data.symbol.clear();
    if (file.GetVersion() > kLastFramelessVersion) LoadFrameGroup(file, ignorePlacement);
    LoadPanes(file);
    LoadReports(file);
    std::exception_ptr refused;
    try {
        m_snapshot->Load(file);
    } catch (const CWorkspaceException&) {
        refused = std::current_exception();
    }
    file.EndGroup();

    SettleLoadedLayout();
    if (keepSymbol || m_data.symbolLock) {
        m_data.symbol.clear();
        SetSymbol(stored, m_data.interval, 0, true);
    }
    if (refused) std::rethrow_exception(refused);
}

// The placement is the frame's place in the MDI client; one that is cut
// short, empty or wholly outside the client as the frame takes it (a file
// from a larger screen, or damaged) would lose the frame, which then stays
// where it is.
void CChartWnd::LoadFrameGroup(CTaggedFile& file, bool ignorePlacement) {
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        if (item->GetTag() == kTagTitle) {
            if (const char* title = item->GetText()) SetTitle(title);
            continue;
        }
        if (item->GetTag() != kTagPlacement || ignorePlacement) continue;
        int32_t length = 0;
        const uint8_t* bytes = item->GetBlob(&length);
        if (!bytes || length != static_cast<int32_t>(WindowPlacement::kSize)) continue;
        const std::optional<WindowPlacement> placement =
            WindowPlacement::FromBytes(bytes, WindowPlacement::kSize);
        auto* frame = dynamic_cast<MdiChildFrame*>(GetParent());
        const Window* client = frame ? frame->GetParent() : nullptr;
        if (!placement || !client || !IsUsablePlacement(*placement, client->GetClientRect()))
            continue;
        // The frame takes the placement within a window's largest size and the coordinates'
        // range: a rectangle reaching into the client from far outside can end up wholly
        // outside it, and the frame then stays where it was.
        const WindowPlacement before = frame->GetWindowPlacement();
        frame->SetWindowPlacement(*placement);
        if (!IsUsablePlacement(frame->GetWindowPlacement(), client->GetClientRect()))
            frame->SetWindowPlacement(before);
    }
    file.EndGroup();
}

// The bar pane reads the first record; each further record makes a study
// pane. A pane that loads no study (its kinds unknown here) is dropped, as
// an emptied pane is. Heights the file gives wrongly stay at the default.
void CChartWnd::LoadPanes(CTaggedFile& file) {
    file.BeginGroup();
    const std::optional<int32_t> count = ReadCount(file);
    for (int32_t i = 0; count && i < *count && NextRecordFollows(file); ++i) {
        if (i == 0) {
            GetBarPane()->Load(file);
            continue;
        }
        auto pane = std::make_unique<CStudyPaneWnd>(&m_data);
        if (!pane->CreateWithScales(this, "StudyPane", GetPaneCount(),
                                    m_data.leftScaleInUse != 0)) {
            file.BeginGroup();
            file.EndGroup();
            continue;
        }
        pane->heightPercentage = kDefaultPaneHeight;
        pane->Load(file);
        if (pane->GetStudyCount() > 0) m_panes.push_back(std::move(pane));
    }
    file.EndGroup();
    std::vector<double> heights;
    for (const auto& pane : m_panes) heights.push_back(pane->heightPercentage);
    NormalisePaneHeights(heights, kInsertReserve);
    for (size_t i = 0; i < m_panes.size(); ++i) m_panes[i]->heightPercentage = heights[i];
}

// A kind the factory refuses ends the list: what follows its id is that
// kind's record, which nothing here can read.
void CChartWnd::LoadReports(CTaggedFile& file) {
    file.BeginGroup();
    const std::optional<int32_t> count = ReadCount(file);
    for (int32_t i = 0; count && i < *count; ++i) {
        const CTaggedItem* item = file.ReadItem();
        if (!item) break;
        if (!IsIntItem(*item, kTagReport)) continue;
        CReportWnd* report = MakeReport(static_cast<uint32_t>(item->GetInt()));
        if (!report) break;
        report->Load(file);
    }
    file.EndGroup();
}

// What the chart does once the whole record is read.
void CChartWnd::SettleLoadedLayout() {
    for (ButtonWindow* box : {&m_symbolLockBox, &m_intervalLockBox}) {
        box->SendMessage(kWmSetFont, reinterpret_cast<WPARAM>(&m_data.GetFont()), 1);
        box->ShowWindow(m_data.displayLocks != 0);
    }
    m_symbolLockBox.SendMessage(kBmSetCheck, m_data.symbolLock ? 1 : 0);
    m_intervalLockBox.SendMessage(kBmSetCheck, m_data.intervalLock ? 1 : 0);
    // Over the new panes.
    m_dataWindow.BringWindowToTop();
    m_snapshot->BringWindowToTop();
    // Hidden too by the flags: a chart made for a workspace shows the
    // panel by default before its record is read.
    m_snapshot->ShowWindow(m_data.snapshotWindow != 0);
    if (m_data.dataWindow) {
        ShowDataWindow();
    } else {
        m_dataWindow.ShowWindow(false);
    }

    for (const auto& pane : m_panes) pane->NumberStudies();
    CStudyInputList inputs;
    for (const auto& pane : m_panes) pane->OfferOutputs(inputs, nullptr, false);
    for (const auto& pane : m_panes) pane->ResolveInputs(inputs);

    CBarPane* bar = GetBarPane();
    bar->RightScale().logMode = m_data.logScale;
    m_scaleWidth = bar->RightScale().GetAxisWidth();
    bar->SetInverted(m_data.invertedScale);
    Relayout();
}

// The chart keeps its symbol and series; everything a layout brings goes.
void CChartWnd::ClearForLoad() {
    m_dataWindow.ShowWindow(false);
    m_snapshot->ShowWindow(false);
    m_data.anchor = 0;
    if (m_timeScale) m_timeScale->anchorBar = CTimeScale::kNoBar;
    m_reports.clear();
    RemoveAllStudies();
}

void CChartWnd::RemoveAllStudies() {
    if (m_panes.empty()) return;
    m_pendingStudy = nullptr;
    m_panes.erase(m_panes.begin() + 1, m_panes.end());
    GetBarPane()->RemoveStudiesFrom(1);
    Relayout();
    if (m_data.dataWindow) RefillDataWindow();
}
