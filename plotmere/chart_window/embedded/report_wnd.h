#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "plotmere/charts/view/buffered_wnd.h"

class CDataSeries;
class CTaggedFile;

// A report window in a chart's report column: a list from the server that
// follows the chart's symbol. The chart makes it by command id through
// CreateReportWnd, tells it where its notices go, creates it as its own
// child, hands it the chart's series, passes it the value of each 0x8009
// code 3, keeps it in its layout record (the command id first) and removes
// it when it asks (kWmChartNotify code 9). This base shows an empty window;
// the market windows install the real kinds.
class CReportWnd : public CBufferedWnd {
public:
    static constexpr const char* kCaption = "Report";

    explicit CReportWnd(uint32_t commandId) : m_commandId(commandId) {}
    ~CReportWnd() override;

    // The command id that made it, which layouts keep.
    uint32_t GetCommandId() const { return m_commandId; }
    // Where the window's notices go and with which message; set before
    // Create. Null for none.
    void SetTarget(platform::ui::Window* target, uint32_t message);
    platform::ui::WindowHandle GetTarget() const { return m_target; }
    uint32_t GetTargetMessage() const { return m_targetMessage; }

    // A visible child of the chart named kCaption with the id; false when it
    // can't be made.
    virtual bool Create(platform::ui::Window* chart, const platform::ui::Rect& rect, uint32_t id);
    // The chart's main series, each time it loads; not owned.
    virtual void SetSeries(CDataSeries* /*series*/) {}
    // The value of a 0x8009 code 3 broadcast (a list the user chose).
    virtual void TakeBroadcastValue(platform::ui::LPARAM /*value*/) {}
    // The window's own record in the chart's layout.
    virtual void Load(CTaggedFile& /*file*/) {}
    virtual void Save(CTaggedFile& /*file*/) const {}

    // The system's window colour.
    void Draw(platform::ui::DeviceContext& dc) override;

private:
    uint32_t m_commandId;
    platform::ui::WindowHandle m_target = platform::ui::kNoWindow;
    uint32_t m_targetMessage = 0;
};

// Whether the command id names a kind of report window: 34826-34830, 34870,
// 34871 and the toolbar's 33826-33830, 33870, 33871.
bool IsReportCommand(uint32_t commandId);

// The market windows install the maker of the real kinds at start-up; a test
// installs its own (and puts back an empty one). Unset, no kind is made.
using ReportWndMaker = std::function<std::unique_ptr<CReportWnd>(uint32_t commandId)>;
void SetReportWndMaker(ReportWndMaker maker);

// A new report window of the command's kind, not yet created; null for
// another id or when the maker makes none.
std::unique_ptr<CReportWnd> CreateReportWnd(uint32_t commandId);
