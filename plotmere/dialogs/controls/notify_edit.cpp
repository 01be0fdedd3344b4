/*
 * Turns Enter and Tab into notices sent to the owner, and passes other characters to the base
 * edit.
 */
#include "plotmere/dialogs/controls/notify_edit.h"

#include "plotmere/core/messages/program_messages.h"

using namespace platform::ui;

void CNotifyEdit::OnChar(uint32_t character, uint32_t repeat) {
    // Zero stands for no notice, so both message ids must be non-zero.
    const uint32_t notice = character == kVkReturn ? kWmEditEnter
                            : character == kVkTab  ? kWmEditTab
                                                   : 0;
    if (notice == 0 || m_owner == kNoWindow) {
        EditWindow::OnChar(character, repeat);
        return;
    }
    platform::ui::SendMessage(m_owner, notice, GetHandle(), 0);
}
