/*
 * Picks the host that runs dialogs: the one installed, else a widget host built on first use.
 */
#include "plotmere/dialogs/engine/modal_host.h"

#include "plotmere/dialogs/engine/fake_controls.h"
#include "plotmere/dialogs/engine/qt/widget_modal_host.h"

namespace dialogs {
namespace {

ModalHost* g_host = nullptr;

}  // namespace

std::unique_ptr<OpenDialog> ModalHost::Open(Dialog& dialog) {
    return OpenOnFakeControls(dialog);
}

ModalHost& GetModalHost() {
    static WidgetModalHost widgets;
    return g_host != nullptr ? *g_host : widgets;
}

void SetModalHost(ModalHost* host) {
    // The host must outlive its installation, since only the pointer is kept.
    g_host = host;
}

}  // namespace dialogs
