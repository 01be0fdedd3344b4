/*
 * Makes report windows by command id through a single maker that other code installs, and gives
 * them a base that paints an empty background. Until a maker is installed, CreateReportWnd returns
 * null for every id.
 */
#include "plotmere/chart_window/embedded/report_wnd.h"

#include <utility>

#include "platform/ui/gdi/system_colors.h"

using namespace platform::ui;

namespace {

ReportWndMaker& ReportMaker() {
    static ReportWndMaker maker;
    return maker;
}

}  // namespace

CReportWnd::~CReportWnd() {
    DestroyWindow();
}

void CReportWnd::SetTarget(Window* target, uint32_t message) {
    m_target = target ? target->GetHandle() : kNoWindow;
    m_targetMessage = message;
}

bool CReportWnd::Create(Window* chart, const Rect& rect, uint32_t id) {
    return Window::Create(chart, rect, kWsChild | kWsVisible | kWsClipSiblings | kWsClipChildren,
                          id, kCaption);
}

void CReportWnd::Draw(DeviceContext& dc) {
    dc.FillSolidRect(GetClientRect(), GetSysColor(kColorWindow));
}

bool IsReportCommand(uint32_t commandId) {
    // Folds the menu's ids onto the toolbar's, so one test covers both: 34826 becomes 33826 and
    // 34871 becomes 33871, while 33826 stays as it is.
    const uint32_t id = commandId >= 34000 ? commandId - 1000 : commandId;
    return (id >= 33826 && id <= 33830) || id == 33870 || id == 33871;
}

void SetReportWndMaker(ReportWndMaker maker) {
    ReportMaker() = std::move(maker);
}

std::unique_ptr<CReportWnd> CreateReportWnd(uint32_t commandId) {
    if (!IsReportCommand(commandId) || !ReportMaker()) return nullptr;
    return ReportMaker()(commandId);
}
