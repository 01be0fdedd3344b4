#include "plotmere/shell/panel/panel_list_report.h"

#include "plotmere/shell/panel/control_panel.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kListId = 401;

}  // namespace

CPanelListReport::~CPanelListReport() {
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

void CPanelListReport::OnCreate() {
    m_list.SetTarget(GetParent(), panel_msg::kReportNotice);
    m_list.Create(this, GetClientRect(), kListId);
}

void CPanelListReport::OnSize(uint32_t type, int32_t cx, int32_t cy) {
    CPanelReport::OnSize(type, cx, cy);
    if (m_list.IsCreated()) m_list.MoveWindow({0, 0, cx, cy});
}
