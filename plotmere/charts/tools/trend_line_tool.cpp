/*
 * Serves the tools made of a single user-placed line, with the kind given to the constructor
 * telling them apart, and adds the Ctrl constraint to the base class's first-line helpers.
 */
#include "plotmere/charts/tools/trend_line_tool.h"

#include "platform/ui/window/window_messages.h"
#include "plotmere/core_ui/styles/style_dialog_service.h"

namespace {

// Tests the Ctrl bit alone, so other keys or mouse buttons held at the same time make no
// difference.
bool Horizontal(uint32_t keyFlags) {
    return (keyFlags & platform::ui::kMkControl) != 0;
}

}  // namespace

CTrendLineTool::CTrendLineTool(int32_t kind) : CLineTool(kind, kEditAnchor2) {}

std::unique_ptr<CLineTool> CTrendLineTool::Clone() const {
    return std::make_unique<CTrendLineTool>(*this);
}

int32_t CTrendLineTool::SetAnchor(const CTimeScale& timeScale, int32_t time, double price,
                                  int32_t bar, uint32_t keyFlags) {
    return SetFirstLineAnchor(timeScale, {time, price, bar}, Horizontal(keyFlags));
}

void CTrendLineTool::MoveAnchor(const CTimeScale& timeScale, int32_t time, double price,
                                int32_t bar, uint32_t keyFlags) {
    // Ctrl is read afresh on each move, so pressing or releasing it halfway through placing
    // switches the constraint from the next move on.
    MoveFirstLineAnchor(timeScale, {time, price, bar}, Horizontal(keyFlags));
}

int32_t CTrendLineTool::EditProperties() {
    return EditSlopeLineStyle(GetLine(0).style) ? CStyleDialogService::kIdOk
                                                : CStyleDialogService::kIdCancel;
}

bool CTrendLineTool::IsValid() const {
    return FirstLineHasExtent();
}

void CTrendLineTool::BeginDrag(const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                               const CValueScale& scale, int32_t x, int32_t y) {
    BeginDragOnFirstLine(priceScale, timeScale, scale, x, y);
}
