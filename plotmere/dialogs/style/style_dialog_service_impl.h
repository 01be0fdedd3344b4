#pragma once

#include "plotmere/core_ui/styles/style_dialog_service.h"

namespace dialogs {

// Runs the Line, slope-line Line and Box dialogs for the style records' edit
// handlers, and "Extension Lines" for the retracement and extension tools.
class StyleDialogs final : public CStyleDialogService {
public:
    int RunLineDialog(CPlotStyle& style) override;
    int RunSlopeLineDialog(CSlopeLineStyle& style) override;
    int RunBoxDialog(CBoxStyle& style) override;
    int RunExtensionLinesDialog(platform::ui::COLORREF& color, int32_t& width,
                                CToolLevelList& levels) override;
};

// Puts the dialogs behind the style records' edit handlers; the program calls
// this once at start-up.
void InstallStyleDialogs();

}  // namespace dialogs
