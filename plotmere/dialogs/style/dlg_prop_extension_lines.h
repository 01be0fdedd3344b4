#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/tool_level.h"
#include "plotmere/dialogs/engine/bound_dialog.h"
#include "plotmere/dialogs/studies/level_list_dialog.h"

struct ExtensionLinesValues {
    platform::ui::COLORREF color = 0;  // the anchor lines'
    int32_t width = 1;                 // their thickness, 1 to 100
    // The caller's copy; the dialog adds, edits and deletes in it.
    CToolLevelList levels;
};

// "Extension Lines": a retracement's or an extension's anchor lines (colour
// and thickness) and its levels in a list ("Extensions:"), each row the
// level's label text beside its colour, edited one at a time in "Line" (a
// new one at 50 percent, shown with its price).
class CDlgPropExtensionLines final
    : public dialogs::LevelListDialog<dialogs::BoundDialog<ExtensionLinesValues>> {
public:
    static constexpr int32_t IDD = 251;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropExtensionLines();

protected:
    int32_t RecordCount() const override;
    std::string RecordText(int32_t index) const override;
    platform::ui::COLORREF RecordColor(int32_t index) const override;
    bool AddRecord() override;
    bool EditRecord(int32_t index) override;
    void RemoveRecord(int32_t index) override;
};
