/*
 * Answers lookups over a dialog's declared controls by scanning them in order, and makes the
 * declaration of a label that has its own id.
 */
#include "plotmere/dialogs/engine/dialog_declaration.h"

namespace dialogs {

const ControlDecl* DialogDecl::Find(int32_t id) const {
    for (const ControlDecl& control : controls) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

ControlDecl LabelDeclOf(const ControlDecl& control) {
    ControlDecl label;
    label.id = control.labelId;
    label.kind = ControlKind::kStatic;
    label.label = control.label;
    label.group = control.group;
    return label;
}

// The first button must name itself as partner to be in the list.
std::vector<int32_t> DialogDecl::RadioGroup(int32_t first) const {
    std::vector<int32_t> ids;
    for (const ControlDecl& control : controls) {
        if (control.kind == ControlKind::kRadio && control.partner == first) {
            ids.push_back(control.id);
        }
    }
    return ids;
}

}  // namespace dialogs
