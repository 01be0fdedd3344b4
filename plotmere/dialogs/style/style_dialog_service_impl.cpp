/*
 * Lends a caller's style values to a dialog and brings them back. Each Run method builds a new
 * dialog on the stack and gives RunPropertyDialog two callbacks, one copying the caller's values
 * in and one copying the dialog's values out, then returns its result unchanged.
 */
#include "plotmere/dialogs/style/style_dialog_service_impl.h"

#include "plotmere/dialogs/engine/owner_steps.h"
#include "plotmere/dialogs/style/dlg_box.h"
#include "plotmere/dialogs/style/dlg_line.h"
#include "plotmere/dialogs/style/dlg_prop_extension_lines.h"
#include "plotmere/dialogs/style/dlg_slope_line.h"

namespace dialogs {

int StyleDialogs::RunLineDialog(CPlotStyle& style) {
    CDlgLine dialog;
    return RunPropertyDialog(
        dialog, [&](CDlgLine& d) { d.Style().Copy(style); },
        [&](CDlgLine& d) { style.Copy(d.Style()); });
}

int StyleDialogs::RunSlopeLineDialog(CSlopeLineStyle& style) {
    CDlgSlopeLine dialog;
    return RunPropertyDialog(
        dialog, [&](CDlgSlopeLine& d) { d.Style().CopyFrom(style); },
        [&](CDlgSlopeLine& d) { style.CopyFrom(d.Style()); });
}

int StyleDialogs::RunBoxDialog(CBoxStyle& style) {
    CDlgBox dialog;
    return RunPropertyDialog(
        dialog, [&](CDlgBox& d) { d.Style().CopyFrom(style); },
        [&](CDlgBox& d) { style.CopyFrom(d.Style()); });
}

int StyleDialogs::RunExtensionLinesDialog(platform::ui::COLORREF& color, int32_t& width,
                                          CToolLevelList& levels) {
    CDlgPropExtensionLines dialog;
    return RunPropertyDialog(
        dialog,
        [&](CDlgPropExtensionLines& d) {
            // These are loose values rather than one style record, so they move singly; a fourth
            // value would need a line in both callbacks.
            d.Values().color = color;
            d.Values().width = width;
            d.Values().levels = levels;
        },
        [&](CDlgPropExtensionLines& d) {
            color = d.Values().color;
            width = d.Values().width;
            levels = d.Values().levels;
        });
}

void InstallStyleDialogs() {
    // A function-local static lives until the program ends, so the registered pointer stays valid,
    // and a second call registers the same object.
    static StyleDialogs dialogs;
    SetStyleDialogService(&dialogs);
}

}  // namespace dialogs
