/*
 * Ties a chart's report panes to the list that belongs to the chart's symbol. SetSeries passes the
 * series to OnChartSymbol, which takes its sector or group number to AttachToList; that registers
 * the window with the list source and hands the model to AttachedTo. The model waits as pending
 * until OnListLoaded makes it current. LeaveList undoes the registration for the kind of list the
 * class uses.
 */
#include "plotmere/windows/reports/report_panes.h"

#include <cstdio>

#include "platform/ui/menu.h"
#include "platform/ui/message_queue.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/windows/lists/list_source.h"

using namespace platform::ui;

namespace {

// The chart's notice to close a report (lParam the report's handle).
constexpr WPARAM kChartCloseReport = 9;

// The toolbar's ids name the same reports a thousand lower.
uint32_t MenuCommandOf(uint32_t commandId) {
    // 33826 becomes 34826 and 34826 stays as it is, so the switches below need one case per
    // report.
    return commandId < 34000 ? commandId + 1000 : commandId;
}

}  // namespace

// --- CReportPane --------------------------------------------------------------

void CReportPane::SetSeries(CDataSeries* series) {
    if (series != nullptr) OnChartSymbol(*series);
}

void CReportPane::OnListLoaded(CListModel* model) {
    // A model that isn't pending may be a late answer for an earlier symbol, so it is dropped. The
    // shown list is left only when another replaces it; leaving it on a resend would end a
    // registration the pane still needs.
    if (model == nullptr || model != GetPendingModel()) return;
    if (GetCurrentModel() != nullptr && GetCurrentModel() != model) LeaveList(GetCurrentModel());
    TakeCurrent(model);
}

void CReportPane::AttachedTo(CListModel* model) {
    const bool shown = model != nullptr && model == GetCurrentModel() &&
                       model->GetLoadState() == kListLoaded;
    SetPending(shown ? nullptr : model);
}

void CReportPane::OnDestroy() {
    // After a load the pending and current models can be the same one, and the window must then be
    // removed just once.
    LeaveList(GetPendingModel());
    if (GetCurrentModel() != GetPendingModel()) LeaveList(GetCurrentModel());
    SetPending(nullptr);
    SetCurrent(nullptr);
    CListReportWnd::OnDestroy();
}

std::unique_ptr<Menu> CReportPane::MakeGeneralMenu() const {
    auto menu = std::make_unique<Menu>();
    menu->AppendItem(kCmdCloseReport, "Close Report");
    menu->AppendItem(kCmdCopyToMainReport, "Copy to Main Report");
    menu->AppendItem(kCmdPrint, "Print...");
    menu->EnableItem(kCmdPrint, GetDisplayCopy() != nullptr);
    return menu;
}

void CReportPane::OnRowContextMenu(Point client, int32_t) {
    ShowContextMenu(client);
}

bool CReportPane::OnCommand(uint32_t id) {
    if (id != kCmdCloseReport) return CListReportWnd::OnCommand(id);
    // SendMessage returns after the chart has handled the notice, so nothing of the pane is used
    // once it comes back.
    if (Window* chart = GetParent())
        chart->SendMessage(kWmChartNotify, kChartCloseReport, static_cast<LPARAM>(GetHandle()));
    return true;
}

// --- CTypeSectorReport --------------------------------------------------------

std::string TypeSectorListName(int32_t listType, int32_t sector) {
    char name[48];
    // Two numbers of up to 11 characters, 10 fixed characters and the terminator make 33 bytes at
    // most. Type 4 and sector 12 give "~TYPESEC~4~12".
    std::snprintf(name, sizeof name, "~TYPESEC~%d~%d", listType, sector);
    return name;
}

CTypeSectorReport::~CTypeSectorReport() {
    // The window goes while the object is still of this class: a virtual call made during the
    // teardown still finds this LeaveList, which is pure virtual in CReportPane.
    DestroyWindow();
}

void CTypeSectorReport::OnChartSymbol(const CDataSeries& series) {
    AttachToList(series.GetSectorNumber());
}

void CTypeSectorReport::AttachToList(int32_t sector) {
    IListSource& source = GetListSource();
    source.RemoveHiddenListClient(GetPendingModel(), GetHandle());
    AttachedTo(source.AttachHiddenList(TypeSectorListName(m_requestType, sector), GetHandle()));
}

void CTypeSectorReport::LeaveList(const CListModel* model) {
    if (model != nullptr) GetListSource().RemoveHiddenListClient(model, GetHandle());
}

// The record is the one item: the chart's next report follows at once.
void CTypeSectorReport::Load(CTaggedFile& file) {
    const CTaggedItem* item = file.ReadItem();
    if (item == nullptr || item->GetTag() != kTagListType) return;
    if (item->GetInt() == 1 || item->GetInt() == 4) m_requestType = item->GetInt();
}

void CTypeSectorReport::Save(CTaggedFile& file) const {
    file.WriteInt(kTagListType, m_requestType);
}

// --- CPresetScanReport --------------------------------------------------------

CPresetScanReport::CPresetScanReport(uint32_t commandId) : CReportPane(commandId) {
    // The type presets bring a title suffix; the rank presets have none, so their copies are
    // titled "title (Power Rank>=70)". Both rank bounds are inclusive. 34828 falls to the default
    // and stays unfiltered.
    switch (MenuCommandOf(commandId)) {
        case 34829:
            SetFilter("Type=1", true, " Type 1 Short Squeezes");
            break;
        case 34830:
            SetFilter("Type=4", true, " Type 4 Long Squeezes");
            break;
        case 34870:
            SetFilter("Power Rank>=70", true);
            break;
        case 34871:
            SetFilter("Power Rank<=30", true);
            break;
        default:
            break;
    }
}

CPresetScanReport::~CPresetScanReport() {
    DestroyWindow();
}

bool CPresetScanReport::RebuildsOnChange() const {
    return MenuCommandOf(GetCommandId()) != 34828;
}

void CPresetScanReport::OnChartSymbol(const CDataSeries& series) {
    AttachToList(series.GetGroupNumber());
}

void CPresetScanReport::AttachToList(int32_t group) {
    IListSource& source = GetListSource();
    source.RemoveSectorListClient(GetPendingModel(), GetHandle());
    AttachedTo(source.AttachSectorList(group, GetHandle()));
}

void CPresetScanReport::LeaveList(const CListModel* model) {
    if (model != nullptr) GetListSource().RemoveSectorListClient(model, GetHandle());
}

// --- The maker ----------------------------------------------------------------

std::unique_ptr<CReportWnd> MakeReportWnd(uint32_t commandId) {
    if (!IsReportCommand(commandId)) return nullptr;
    switch (MenuCommandOf(commandId)) {
        case 34826:
            return std::make_unique<CTypeSectorReport>(commandId, 1);
        case 34827:
            return std::make_unique<CTypeSectorReport>(commandId, 4);
        default:
            return std::make_unique<CPresetScanReport>(commandId);
    }
}
