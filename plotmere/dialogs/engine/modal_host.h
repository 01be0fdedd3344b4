#pragma once

#include <cstdint>
#include <memory>

namespace dialogs {

class Dialog;

// A modeless dialog's window while it is open; destroying it closes the
// window and detaches the dialog.
class OpenDialog {
public:
    virtual ~OpenDialog() = default;
};

// Shows a dialog and waits for its end. The program's host builds real
// widgets; tests put in a host that scripts the user.
class ModalHost {
public:
    virtual ~ModalHost() = default;
    // The dialog's result; 2 when its window closed without one.
    virtual int32_t Run(Dialog& dialog) = 0;
    // Shows the dialog, initialised, and returns at once. A host that only
    // scripts modal runs opens it on in-memory controls (fake_controls.h),
    // reached through the dialog's Controls().
    virtual std::unique_ptr<OpenDialog> Open(Dialog& dialog);
};

ModalHost& GetModalHost();
// Not owned; null restores the widget host.
void SetModalHost(ModalHost* host);

}  // namespace dialogs
