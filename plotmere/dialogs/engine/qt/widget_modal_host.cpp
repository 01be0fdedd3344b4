#include "plotmere/dialogs/engine/qt/widget_modal_host.h"

#include "platform/ui/dialog_service.h"
#include "plotmere/dialogs/engine/dialog.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/qt/widget_dialog_window.h"

namespace dialogs {

int32_t WidgetModalHost::Run(Dialog& dialog) {
    WidgetDialogWindow window(dialog.Decl());
    dialog.Attach(window);
    dialog.InitDialog();
    platform::ui::GetDialogService().RunModal(window.Window());
    const int32_t result = dialog.IsEnded() ? dialog.GetResult() : kIdCancel;
    dialog.Detach();
    return result;
}

}  // namespace dialogs
