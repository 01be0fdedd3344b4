/*
 * Builds the wait edit with its spin and hangs the "seconds." suffix on the first control.
 */
#include "plotmere/dialogs/settings/wait_controls.h"

namespace dialogs {

decl::Controls WaitBetweenCharts(std::string label) {
    decl::Controls wait =
        decl::IntEditWithSpin(kIdWaitSeconds, std::move(label), kIdWaitSecondsSpin, kWaitSeconds);
    wait.front() = decl::WithSuffix(wait.front(), "seconds.");
    return wait;
}

}  // namespace dialogs
