/*
 * Runs the three installers in turn, one for each family of dialogs that lower layers reach
 * through a seam.
 */
#include "plotmere/dialogs/install_dialogs.h"

#include "plotmere/dialogs/pairs/pair_dialog_service_impl.h"
#include "plotmere/dialogs/sessions/sessions_dialog_service_impl.h"
#include "plotmere/dialogs/style/style_dialog_service_impl.h"

namespace dialogs {

void InstallProgramDialogs() {
    InstallStyleDialogs();
    InstallPairDialogs();
    InstallSessionsDialog();
}

}  // namespace dialogs
