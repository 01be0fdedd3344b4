#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/style_dialog_service.h"

class CLineSampleButton;
class CSlopeLineSampleButton;
class CBoxSampleButton;

// The "Edit..." handlers of the sample buttons: the style's dialog edits a
// copy of the button's record, OK copies it back and repaints the button.
// The dialog's result (1 OK, 2 Cancel); a button without a style is cancelled.
int32_t EditLineStyle(CLineSampleButton& button);
int32_t EditSlopeLineStyle(CSlopeLineSampleButton& button);
int32_t EditBoxStyle(CBoxSampleButton& button);
