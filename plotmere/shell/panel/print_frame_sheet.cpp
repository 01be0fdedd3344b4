/*
 * Passes each step of a printing run to the workspace of the owned frame, which must not be null.
 * PrepareForPrint runs before the extent is read, so the size describes the prepared views.
 */
#include "plotmere/shell/panel/print_frame_sheet.h"

#include "plotmere/core/messages/program_messages.h"

CPrintFrameSheet::~CPrintFrameSheet() {
    m_frame->DestroyWindow();
}

void CPrintFrameSheet::ApplySymbol() {
    m_frame->Workspace().BroadcastToViews(kBroadcastApplySymbol, 0);
}

bool CPrintFrameSheet::HasPendingWork() const {
    return m_frame->Workspace().HasPendingWork();
}

platform::ui::Point CPrintFrameSheet::PrepareForPrint() {
    m_frame->Workspace().PrepareForPrint();
    return m_frame->Workspace().GetChildrenExtent();
}

void CPrintFrameSheet::Draw(platform::ui::DeviceContext& dc) {
    m_frame->Workspace().DrawWorkspace(dc);
}
