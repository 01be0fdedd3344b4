/*
 * Hosts a list report as a child window that fills the panel's report field and forwards the
 * panel's requests to it. The list holds what is shown and what is awaited, while the base keeps
 * the name and type of the last entry for a later re-show. Row notices go straight from the list
 * to the parent window.
 */
#include "plotmere/shell/panel/panel_list_report.h"

#include "plotmere/shell/panel/control_panel.h"
#include "plotmere/windows/lists/list_entry.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kListId = 401;

}  // namespace

CPanelListReport::~CPanelListReport() {
    // Runs here and not just in the base, because m_list is still alive now and its window goes
    // down with this one.
    DestroyWindow();
}

std::string CPanelListReport::GetReportTitle() const {
    const CListModel* copy = m_list.GetDisplayCopy();
    return copy ? copy->caption : std::string();
}

void CPanelListReport::Print(PrintTarget& printer, bool pageNumbers, int32_t& page,
                             int32_t copies, bool collate) {
    // The panel numbers from `page`; the list counts on from the page before.
    page = m_list.PrintPages(printer, copies, collate, page - 1, pageNumbers) + 1;
}

void CPanelListReport::ShowEntry(CListEntry* entry) {
    if (entry != nullptr && entry->GetModel() != nullptr) {
        Remember(entry->GetName(), entry->GetModel()->GetListType());
    } else {
        // An entry without a model is forgotten too, yet still handed to the list.
        ForgetRemembered();
    }
    m_list.ShowEntry(entry);
}

void CPanelListReport::OnListLoaded(CListModel* model) {
    if (model != nullptr && model == m_list.GetPendingModel()) m_list.OnListLoaded(model);
}

bool CPanelListReport::ShowsModel(const CListModel* model) const {
    return model != nullptr &&
           (model == m_list.GetCurrentModel() || model == m_list.GetPendingModel());
}

bool CPanelListReport::GetSymbols(std::vector<std::string>& values) const {
    if (m_list.GetDisplayCopy() == nullptr || m_list.GetKeyColumn(kRoleSymbol) < 0) return false;
    m_list.GetColumnValues(values);
    return true;
}

void CPanelListReport::CopyFrom(WindowHandle other) {
    const CListReportWnd* source = ListReportFromHandle(other);
    // Skips handles that aren't list reports, and a copy onto itself.
    if (source != nullptr && source != &m_list) m_list.CopyFrom(*source);
}

// A click on a row tells the panel the row's key: a symbol becomes current,
// a sector or group loads its template with its largest member.
void CPanelListReport::OnCreate() {
    // The target is set before Create, so the list never runs without one.
    m_list.SetTarget(GetParent(), panel_msg::kReportNotice);
    m_list.SetClickMode(1);
    m_list.Create(this, GetClientRect(), kListId);
}

void CPanelListReport::OnSize(uint32_t type, int32_t cx, int32_t cy) {
    CPanelReport::OnSize(type, cx, cy);
    if (m_list.IsCreated()) m_list.MoveWindow({0, 0, cx, cy});
}
