/*
 * Rebuilds percentage levels from a two-point price leg, while placing, moving, checking and
 * dragging go to the base class's first-line helpers.
 */
#include "plotmere/charts/tools/retracement_tool.h"

#include "plotmere/charts/tools/line_tool_ids.h"

CRetracementTool::CRetracementTool() : CLevelTool(kToolRetracement, 2) {}

std::unique_ptr<CLineTool> CRetracementTool::Clone() const {
    return std::make_unique<CRetracementTool>(*this);
}

int32_t CRetracementTool::SetAnchor(const CTimeScale& timeScale, int32_t time, double price,
                                    int32_t bar, uint32_t) {
    return SetFirstLineAnchor(timeScale, {time, price, bar}, false);
}

void CRetracementTool::MoveAnchor(const CTimeScale& timeScale, int32_t time, double price,
                                  int32_t bar, uint32_t) {
    MoveFirstLineAnchor(timeScale, {time, price, bar}, false);
}

bool CRetracementTool::IsValid() const {
    return FirstLineHasExtent();
}

void CRetracementTool::BeginDrag(const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                                 const CValueScale& scale, int32_t x, int32_t y) {
    BeginDragOnFirstLine(priceScale, timeScale, scale, x, y);
}

void CRetracementTool::RecomputeDerivedLines() {
    const CToolLine& leg = GetLine(0);
    // The range passed on is signed, so rising and falling legs need no separate case: with P1 at
    // 100 and P2 at 150 it is -50, and the 61.8 % level lands at 150 - 30.9 = 119.1.
    PlaceLevels(leg.anchor2, leg.anchor1.price - leg.anchor2.price, GetLine(1));
}
