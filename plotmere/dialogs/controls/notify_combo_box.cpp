/*
 * Posts a combo's selection change to its owner window, without waiting for the owner's handling.
 */
#include "plotmere/dialogs/controls/notify_combo_box.h"

#include "platform/ui/message_queue.h"
#include "plotmere/core/messages/program_messages.h"

void CNotifyComboBox::OnSelChange() {
    if (m_owner == platform::ui::kNoWindow) return;
    platform::ui::PostMessage(m_owner, kWmComboSelChange, GetHandle(), 0);
}
