#pragma once

#include <string>
#include <utility>

#include "plotmere/core_ui/styles/style_dialog_service.h"
#include "plotmere/dialogs/engine/fake_controls.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/dialogs/style/dlg_line.h"
#include "plotmere/dialogs/style/style_control_ids.h"
#include "plotmere/dialogs/style/style_dialog_service_impl.h"
#include "plotmere/dialogs/tests/scripted_services.h"

namespace study_kit {

// The names a study dialog's script uses: the controls it drives, the ids
// the study dialogs share and their length and interval fields.
using dialogs::FakeControls;
namespace ids = dialogs::study_ids;
using dialogs::property_ids::kInterval;
using dialogs::property_ids::kLength;

// Plays the user of every dialog a study opens, for the driver's life: each
// modal dialog runs on the fake controls with the script as the user (a
// nested dialog, such as the "Line" editor behind "Edit...", comes to the
// same script; Decl() tells them apart) and message boxes, colour choices and
// help pages are answered and recorded by `service`. The style editors are
// the real dialogs while it lives.
class DialogDriver {
public:
    explicit DialogDriver(dialogs::ScriptedFakeHost::Script script) : m_host(std::move(script)) {
        SetStyleDialogService(&m_styles);
    }
    ~DialogDriver() { SetStyleDialogService(nullptr); }
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    dialogs::testing::ScriptedDialogService service;

private:
    dialogs::ScriptedFakeHost m_host;
    dialogs::StyleDialogs m_styles;
    dialogs::testing::DialogServiceScope m_serviceScope{service};
    dialogs::testing::ModalHostScope m_hostScope{m_host};
};

// Plays the nested "Line" editor (behind an "Edit..." button) when it is the
// dialog the script is called for: types the thickness, clicks OK and
// returns true. False, doing nothing, in any other dialog.
inline bool EditLineThickness(FakeControls& c, const std::string& thickness) {
    if (c.Decl().templateId != CDlgLine::IDD) return false;
    c.Type(dialogs::style_ids::kThickness, thickness);
    c.Click(dialogs::kIdOk);
    return true;
}

}  // namespace study_kit
