#pragma once

#include <cstdint>
#include <memory>

#include "plotmere/windows/reports/list_report_wnd.h"

class CDataSeries;

// A report in a chart's report column: it follows the chart's symbol to the
// list of the symbol's sector or group, can be closed or copied to the main
// report, and leaves the lists it waited for or showed when it goes.
class CReportPane : public CListReportWnd {
public:
    explicit CReportPane(uint32_t commandId) : CListReportWnd(commandId) {}

    // The chart's main series, after each load: its symbol's list.
    void SetSeries(CDataSeries* series) override;
    virtual void OnChartSymbol(const CDataSeries& series) = 0;
    // Waits for (or shows) the list of the sector or group.
    virtual void AttachToList(int32_t key) = 0;

    // The pending model becomes current (and stays pending, so a list sent
    // again is shown again); the list it showed before is let go.
    void OnListLoaded(CListModel* model) override;

protected:
    void OnDestroy() override;
    bool OnCommand(uint32_t id) override;
    std::unique_ptr<platform::ui::Menu> MakeGeneralMenu() const override;
    // The panes' menu wherever the right button is released.
    void OnRowContextMenu(platform::ui::Point client, int32_t row) override;

    // The window stops being a client of the model's list.
    virtual void LeaveList(const CListModel* model) = 0;
    // After an attachment: the list is pending unless it is shown already
    // and complete.
    void AttachedTo(CListModel* model);
};

// "Sector Type 1s" and "Sector Type 4s": the hidden list "~TYPESEC~t~s" of
// the list type t (1 or 4) and the symbol's sector s.
class CTypeSectorReport final : public CReportPane {
public:
    static constexpr int32_t kTagListType = 132;

    CTypeSectorReport(uint32_t commandId, int32_t listType)
        : CReportPane(commandId), m_requestType(listType) {}
    ~CTypeSectorReport() override;

    int32_t GetRequestType() const { return m_requestType; }
    void OnChartSymbol(const CDataSeries& series) override;
    void AttachToList(int32_t sector) override;
    // Item 132, the list type, and nothing more: the chart's record holds
    // its reports one after the other. Another item (or a type other than
    // 1 or 4) keeps the type it has.
    void Load(CTaggedFile& file) override;
    void Save(CTaggedFile& file) const override;

protected:
    void LeaveList(const CListModel* model) override;

private:
    int32_t m_requestType;
};

// "Group", "Group Type 1s", "Group Type 4s", "Group Power Rank >= 70" and
// "Group Power Rank <= 30": the members of the symbol's group, filtered by
// the command's preset.
class CPresetScanReport final : public CReportPane {
public:
    explicit CPresetScanReport(uint32_t commandId);
    ~CPresetScanReport() override;

    void OnChartSymbol(const CDataSeries& series) override;
    void AttachToList(int32_t group) override;

protected:
    void LeaveList(const CListModel* model) override;
    // The unfiltered "Group" pane keeps its copy when conditions change.
    bool RebuildsOnChange() const override;
};

// The list name of a type-sector report: "~TYPESEC~<type>~<sector>".
std::string TypeSectorListName(int32_t listType, int32_t sector);

// The report window of a chart's report command (34826-34830, 34870, 34871
// and the toolbar's 33826-33830, 33870, 33871), not yet created; null for
// any other id. InstallMarketWindows makes it CreateReportWnd's maker.
std::unique_ptr<CReportWnd> MakeReportWnd(uint32_t commandId);
