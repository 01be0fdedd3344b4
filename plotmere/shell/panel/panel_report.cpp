/*
 * Paints the empty report field in the system's window colour and reports the erasing as done.
 */
#include "plotmere/shell/panel/panel_report.h"

#include "platform/ui/gdi/system_colors.h"

using namespace platform::ui;

CPanelReport::~CPanelReport() {
    DestroyWindow();
}

bool CPanelReport::OnEraseBkgnd(DeviceContext& dc) {
    dc.FillSolidRect(GetClientRect(), GetSysColor(kColorWindow));
    return true;
}
