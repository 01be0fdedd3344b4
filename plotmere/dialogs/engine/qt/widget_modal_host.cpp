/*
 * Two ways to put a Dialog on screen: Run blocks until the modal window is done, Open hands back
 * an object that keeps a modeless one alive. Both attach the window, then call InitDialog, then
 * show it, and both detach before the window is destroyed.
 */
#include "plotmere/dialogs/engine/qt/widget_modal_host.h"

#include "platform/ui/dialog_service.h"
#include "plotmere/dialogs/engine/dialog.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/qt/widget_dialog_window.h"

namespace dialogs {
namespace {

class OpenWidgetDialog final : public OpenDialog {
public:
    explicit OpenWidgetDialog(Dialog& dialog) : m_dialog(dialog), m_window(dialog.Decl()) {
        m_dialog.Attach(m_window);
        m_dialog.InitDialog();
        m_window.Window().show();
    }
    // The body runs before m_window is destroyed, so the dialog lets go of the window while it
    // still exists.
    ~OpenWidgetDialog() override { m_dialog.Detach(); }

private:
    Dialog& m_dialog;
    WidgetDialogWindow m_window;
};

}  // namespace

int32_t WidgetModalHost::Run(Dialog& dialog) {
    WidgetDialogWindow window(dialog.Decl());
    dialog.Attach(window);
    dialog.InitDialog();
    platform::ui::GetDialogService().RunModal(window.Window());
    // A window that goes away without the dialog having ended counts as Cancel.
    const int32_t result = dialog.IsEnded() ? dialog.GetResult() : kIdCancel;
    dialog.Detach();
    return result;
}

std::unique_ptr<OpenDialog> WidgetModalHost::Open(Dialog& dialog) {
    return std::make_unique<OpenWidgetDialog>(dialog);
}

}  // namespace dialogs
