#include "plotmere/charts/tools/speed_resistance_tool.h"

#include "plotmere/charts/tools/line_tool_ids.h"
#include "plotmere/core_ui/styles/style_dialog_service.h"

CSpeedResistanceTool::CSpeedResistanceTool() : CLineTool(kToolSpeedResistance, kEditAnchor2) {}

std::unique_ptr<CLineTool> CSpeedResistanceTool::Clone() const {
    return std::make_unique<CSpeedResistanceTool>(*this);
}

int32_t CSpeedResistanceTool::SetAnchor(const CTimeScale& timeScale, int32_t time, double price,
                                        int32_t bar, uint32_t) {
    return SetFirstLineAnchor(timeScale, {time, price, bar}, false);
}

void CSpeedResistanceTool::MoveAnchor(const CTimeScale& timeScale, int32_t time, double price,
                                      int32_t bar, uint32_t) {
    MoveFirstLineAnchor(timeScale, {time, price, bar}, false);
}

int32_t CSpeedResistanceTool::EditProperties() {
    if (!EditSlopeLineStyle(GetLine(0).style)) return CStyleDialogService::kIdCancel;
    // Reached only when the dialog was accepted; on cancel the other two rays keep their style.
    GetLine(1).style = GetLine(0).style;
    GetLine(2).style = GetLine(0).style;
    return CStyleDialogService::kIdOk;
}

bool CSpeedResistanceTool::IsValid() const {
    return FirstLineHasExtent();
}

void CSpeedResistanceTool::BeginDrag(const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                                     const CValueScale& scale, int32_t x, int32_t y) {
    BeginDragOnFirstLine(priceScale, timeScale, scale, x, y);
}

void CSpeedResistanceTool::RecomputeDerivedLines() {
    const CToolLine& main = GetLine(0);
    const double rise = main.anchor2.price - main.anchor1.price;
    for (int32_t i = 1; i <= 2; ++i) {
        CToolLine& ray = GetLine(i);
        ray.anchor1 = main.anchor1;
        ray.anchor2 = main.anchor2;
        // The rise is a signed double, so thirds keep their fractions. From 100 to 130 it is 30
        // and the rays pass 120 and 110; from 130 to 100 it is -30 and they pass 110 and 120.
        ray.anchor2.price -= i * rise / 3;
    }
}
