#include "plotmere/dialogs/controls/notify_combo_box.h"

#include "platform/ui/message_ids.h"
#include "platform/ui/message_queue.h"

void CNotifyComboBox::OnSelChange() {
    if (m_owner == platform::ui::kNoWindow) return;
    platform::ui::PostMessage(m_owner, platform::ui::kWmComboSelChange, GetHandle(), 0);
}
