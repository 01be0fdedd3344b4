#include "plotmere/dialogs/engine/dialog_declaration.h"
#include "plotmere/dialogs/style/dlg_box.h"
#include "plotmere/dialogs/style/dlg_line.h"
#include "plotmere/dialogs/style/dlg_slope_line.h"

namespace dialogs {

const std::vector<const DialogDecl*>& DeclaredDialogs() {
    static const std::vector<const DialogDecl*> all{
        &CDlgLine::Declaration(),
        &CDlgSlopeLine::Declaration(),
        &CDlgBox::Declaration(),
    };
    return all;
}

}  // namespace dialogs
