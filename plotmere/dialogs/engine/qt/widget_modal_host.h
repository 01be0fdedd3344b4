#pragma once

#include "plotmere/dialogs/engine/modal_host.h"

namespace dialogs {

// Builds the dialog's window on real widgets and runs it through the
// platform's dialog service (which a test can script), or shows it
// modeless.
class WidgetModalHost final : public ModalHost {
public:
    int32_t Run(Dialog& dialog) override;
    std::unique_ptr<OpenDialog> Open(Dialog& dialog) override;
};

}  // namespace dialogs
