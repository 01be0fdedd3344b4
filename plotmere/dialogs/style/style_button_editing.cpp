/*
 * Runs a style's dialog on the record a sample button points to, with one shared helper for the
 * three button types.
 */
#include "plotmere/dialogs/style/style_button_editing.h"

#include "plotmere/dialogs/controls/sample_buttons.h"
#include "plotmere/dialogs/engine/dialog_ids.h"

namespace {

template <class Button, class EditRecord>
int32_t EditButtonStyle(Button& button, EditRecord edit) {
    // The null test must come first, since the edit call dereferences the pointer.
    if (button.GetStyle() == nullptr || !edit(*button.GetStyle())) return dialogs::kIdCancel;
    button.Invalidate();
    return dialogs::kIdOk;
}

}  // namespace

int32_t EditLineStyle(CLineSampleButton& button) {
    // The argument is a style, not a button, so overload resolution picks the style's function and
    // this does not recurse.
    return EditButtonStyle(button, [](CPlotStyle& style) { return ::EditLineStyle(style); });
}

int32_t EditSlopeLineStyle(CSlopeLineSampleButton& button) {
    return EditButtonStyle(button,
                           [](CSlopeLineStyle& style) { return ::EditSlopeLineStyle(style); });
}

int32_t EditBoxStyle(CBoxSampleButton& button) {
    return EditButtonStyle(button, [](CBoxStyle& style) { return ::EditBoxStyle(style); });
}
