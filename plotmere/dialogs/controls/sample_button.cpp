/*
 * Links a sample button to one control of a dialog. The installed painter captures this, so the
 * button must outlive it or call Detach before it is destroyed.
 */
#include "plotmere/dialogs/controls/sample_button.h"

#include "plotmere/dialogs/engine/control_access.h"

void CSampleButton::Attach(dialogs::ControlAccess& controls, int32_t id) {
    m_controls = &controls;
    m_id = id;
    controls.SetPainter(id, [this](platform::ui::DeviceContext& dc, const platform::ui::Rect& r) {
        DrawItem(dc, r);
    });
}

void CSampleButton::Detach() {
    if (m_controls != nullptr) m_controls->SetPainter(m_id, nullptr);
    m_controls = nullptr;
}

void CSampleButton::Invalidate() {
    if (m_controls != nullptr) m_controls->Invalidate(m_id);
}
