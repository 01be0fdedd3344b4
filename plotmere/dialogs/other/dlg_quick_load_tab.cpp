/*
 * Edits a quick-load button's label, colour and workspace path through bindings, with the label
 * held to kLabelLimit on its way in and out.
 */
#include "plotmere/dialogs/other/dlg_quick_load_tab.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/settings/file_prompts.h"

namespace {

// "Technology Stocks" becomes "Technology", its first 10 characters; a shorter or empty label
// passes unchanged.
std::string Cut(const std::string& label) {
    return label.substr(0, CDlgQuickLoadTab::kLabelLimit);
}

}  // namespace

const dialogs::DialogDecl& CDlgQuickLoadTab::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Quick Load Tab",
        dialogs::BaseKind::kPlain,
        Join({{TextEdit(kIdLabel, "Label:", kLabelLimit), ColorCombo(kIdColor, "Color:"),
               WithSize(TextEdit(kIdWorkspace, "Workspace:"), 260, 0),
               Beside(Button(kIdBrowse, "Browse..."), kIdWorkspace)},
              OkCancel()}),
        {}};
    return decl;
}

// The label uses accessors instead of a plain Bind because the edit's own limit covers typing,
// while a stored label may already be longer.
CDlgQuickLoadTab::CDlgQuickLoadTab()
    : BoundDialog(Declaration(),
                  {dialogs::BindAccessors<std::string, QuickLoadTabValues>(
                       kIdLabel, [](const QuickLoadTabValues& v) { return Cut(v.label); },
                       [](QuickLoadTabValues& v, std::string label) { v.label = Cut(label); }),
                   dialogs::Bind(kIdColor, &QuickLoadTabValues::color),
                   dialogs::Bind(kIdWorkspace, &QuickLoadTabValues::workspace)}) {}

bool CDlgQuickLoadTab::OnCommand(int32_t id) {
    if (id != kIdBrowse) return false;
    // Works on the edit control, not on Values(), so a picked file is still subject to OK or
    // Cancel.
    dialogs::BrowseForWorkspace(Controls(), kIdWorkspace);
    return true;
}
