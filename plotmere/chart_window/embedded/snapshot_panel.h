#pragma once

#include <functional>
#include <memory>
#include <string>

#include "plotmere/charts/view/buffered_wnd.h"

class CChartData;
class CTaggedFile;

// The small panel of live quote fields of the chart's symbol that a chart
// embeds (the market windows' snapshot window). The chart creates it hidden,
// shows it while its snapshot flag is set, gives it the main series' symbol
// after each load and keeps its record inside the chart's layout record.
class CSnapshotPanel : public CBufferedWnd {
public:
    static constexpr uint32_t kId = 1001;
    static constexpr const char* kCaption = "Snapshot";
    // Posted to the chart (kWmChartNotify, lParam 0) whenever the panel's
    // size changed: a real panel sizes itself to its cells as it paints, and
    // the chart keeps its data window clear of it.
    static constexpr uint32_t kNotifySized = 0x10A;

    // The chart record is not owned and must outlive the panel.
    explicit CSnapshotPanel(CChartData* chart) : m_chart(chart) {}
    ~CSnapshotPanel() override;

    // A hidden child of the chart, (0, 0, 100, 16), named kCaption with
    // kId; false when it can't be made.
    bool CreatePanel(platform::ui::Window* chart);

    virtual void SetSymbol(const std::string& symbol) = 0;
    virtual void Save(CTaggedFile& file) const = 0;
    virtual void Load(CTaggedFile& file) = 0;

protected:
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;

    CChartData* m_chart;
};

// The market windows install the maker of the real panel at start-up; a test
// its own. Unset (or making none), charts get the stand-in below.
using SnapshotPanelMaker = std::function<std::unique_ptr<CSnapshotPanel>(CChartData* chart)>;
void SetSnapshotPanelMaker(SnapshotPanelMaker maker);
std::unique_ptr<CSnapshotPanel> MakeSnapshotPanel(CChartData* chart);

// The panel until the real one is installed: no cells, so, sizing itself to
// its cells, nothing of it shows; it keeps the symbol it is given and writes
// the panel's record (vertical, no cells), reading one back whole.
class CSnapshotStandIn final : public CSnapshotPanel {
public:
    static constexpr int32_t kTagVertical = 340;
    static constexpr int32_t kTagCount = 131;

    using CSnapshotPanel::CSnapshotPanel;

    void SetSymbol(const std::string& symbol) override { m_symbol = symbol; }
    const std::string& GetSymbol() const { return m_symbol; }
    // A group holding {340 vertical, 131 cell count} and an empty group of
    // cells.
    void Save(CTaggedFile& file) const override;
    // Such a record, whatever cells it holds.
    void Load(CTaggedFile& file) override;
    void Draw(platform::ui::DeviceContext& dc) override;

protected:
    void OnShowWindow(bool show) override;

private:
    std::string m_symbol;
    int32_t m_vertical = 1;
};
