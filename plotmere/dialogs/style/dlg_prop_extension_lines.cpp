/*
 * Shows a list of levels with the anchor lines' colour and thickness, and answers the list base's
 * requests for row count, text and colour from the values' level list. Adding and editing both go
 * through RunLevelEditor, which changes the level it is given only on OK. The row index is passed
 * on unchecked, so callers must keep it within the count.
 */
#include "plotmere/dialogs/style/dlg_prop_extension_lines.h"

#include "plotmere/dialogs/engine/owner_steps.h"
#include "plotmere/dialogs/style/dlg_prop_level_line.h"
#include "plotmere/dialogs/style/style_control_ids.h"

using namespace dialogs::style_ids;

namespace {

// "Line" on a copy of the level, copied back on OK.
bool RunLevelEditor(CToolLevel& level) {
    CDlgPropLevelLine editor;
    return dialogs::RunPropertyDialog(
               editor, [&](CDlgPropLevelLine& d) { d.Level() = level; },
               [&](CDlgPropLevelLine& d) { level = d.Level(); }) == dialogs::kIdOk;
}

}  // namespace

const dialogs::DialogDecl& CDlgPropExtensionLines::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Extension Lines",
        dialogs::BaseKind::kPlain,
        Join({InGroup("Anchor Lines", Join({{ColorCombo(kLineColor, "Color:")},
                                            IntEditWithSpin(kThickness, "Thickness:",
                                                            kThicknessSpin, kThicknessRange)})),
              LevelList("Extensions:"), OkCancel()}),
        {}};
    return decl;
}

CDlgPropExtensionLines::CDlgPropExtensionLines()
    : LevelListDialog(Declaration(), {dialogs::Bind(kLineColor, &ExtensionLinesValues::color),
                                      dialogs::Bind(kThickness, &ExtensionLinesValues::width)}) {}

int32_t CDlgPropExtensionLines::RecordCount() const {
    return Values().levels.GetCount();
}

std::string CDlgPropExtensionLines::RecordText(int32_t index) const {
    return Values().levels.At(index).Format();
}

platform::ui::COLORREF CDlgPropExtensionLines::RecordColor(int32_t index) const {
    // A level's line has separate rising and falling colours; the row shows the rising one.
    return Values().levels.At(index).style.m_risingColor;
}

bool CDlgPropExtensionLines::AddRecord() {
    // The new level stays local until the editor returns OK, so cancelling leaves no half-made row
    // in the list.
    CToolLevel level;
    level.percent = CDlgPropLevelLine::kNewLevelPercent;
    if (!RunLevelEditor(level)) return false;
    Values().levels.Add(level);
    return true;
}

bool CDlgPropExtensionLines::EditRecord(int32_t index) {
    // At gives a reference to the stored level, so OK overwrites it in place and its row index
    // stays the same.
    return RunLevelEditor(Values().levels.At(index));
}

void CDlgPropExtensionLines::RemoveRecord(int32_t index) {
    Values().levels.RemoveAt(index);
}
