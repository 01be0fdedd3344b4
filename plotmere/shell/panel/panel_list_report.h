#pragma once

#include <cstdint>
#include <string>

#include "plotmere/shell/panel/panel_report.h"
#include "plotmere/windows/reports/list_report_wnd.h"

// The navigator column's report: the market windows' list report filling
// the panel's report field, its notices (kReportNotice) going to the panel.
class CPanelListReport final : public CPanelReport {
public:
    CPanelListReport() = default;
    ~CPanelListReport() override;

    CListReportWnd& List() { return m_list; }

    bool HasList() const override { return m_list.GetDisplayCopy() != nullptr; }
    // The shown list's caption, which names the printed document.
    std::string GetReportTitle() const override;
    void Print(platform::ui::PrintTarget& printer, bool pageNumbers, int32_t& page,
               int32_t copies, bool collate) override;
    void ShowEntry(CListEntry* entry) override;
    void OnListLoaded(CListModel* model) override;
    bool IsWaiting() const override { return m_list.GetPendingModel() != nullptr; }
    bool ShowsModel(const CListModel* model) const override;
    bool GetSymbols(std::vector<std::string>& values) const override;
    void CopyFrom(platform::ui::WindowHandle other) override;

protected:
    void OnCreate() override;
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;

private:
    CListReportWnd m_list;
};
