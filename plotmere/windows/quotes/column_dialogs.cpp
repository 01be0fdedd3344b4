/*
 * Runs the column property dialogs behind a replaceable interface. Each method passes the dialog
 * runner one step that loads the caller's values into the dialog and one that writes them back
 * through the same references. GetColumnDialogs picks the installed object or, without one, the
 * built-in.
 */
#include "plotmere/windows/quotes/column_dialogs.h"

#include "plotmere/dialogs/columns/dlg_prop_column.h"
#include "plotmere/dialogs/columns/dlg_prop_parser_user.h"
#include "plotmere/dialogs/engine/owner_steps.h"

namespace {

// The program's column dialogs: the dialogs subsystem's own.
class DialogColumnDialogs final : public CColumnDialogs {
public:
    int RunColumnDialog(platform::ui::WindowHandle, int32_t& formatIndex, int32_t& alignmentIndex,
                        CLevelSet& conditions) override {
        CDlgPropColumn dialog;
        return dialogs::RunPropertyDialog(
            dialog,
            [&](CDlgPropColumn& d) {
                d.Values().format = formatIndex;
                d.Values().alignment = alignmentIndex;
                // The dialog works on its own copy of the conditions, so the caller's set changes
                // only in the write-back step below.
                d.Values().conditions.Copy(conditions);
            },
            [&](CDlgPropColumn& d) {
                formatIndex = d.Values().format;
                alignmentIndex = d.Values().alignment;
                conditions.Copy(d.Values().conditions);
            });
    }
    int RunUserColumnDialog(platform::ui::WindowHandle, std::string& title,
                            int32_t& alignmentIndex) override {
        CDlgPropParserUser dialog;
        return dialogs::RunPropertyDialog(
            dialog,
            [&](CDlgPropParserUser& d) {
                d.Values().title = title;
                d.Values().alignment = alignmentIndex;
            },
            [&](CDlgPropParserUser& d) {
                title = d.Values().title;
                alignmentIndex = d.Values().alignment;
            });
    }
};

CColumnDialogs* g_dialogs = nullptr;

}  // namespace

// The pointer is not owned and must outlive its use; null brings the built-in dialogs back.
void SetColumnDialogs(CColumnDialogs* dialogs) {
    g_dialogs = dialogs;
}

CColumnDialogs& GetColumnDialogs() {
    static DialogColumnDialogs program;
    return g_dialogs != nullptr ? *g_dialogs : program;
}
