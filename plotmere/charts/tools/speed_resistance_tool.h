#pragma once

#include "plotmere/charts/tools/line_tool.h"

// Speed/resistance fan (kind 14006): three rays from anchor 1. Line 0 goes
// through the placed anchor 2; lines 1 and 2 through the prices one and two
// thirds of the rise below it.
class CSpeedResistanceTool final : public CLineTool {
public:
    // An empty tool; CreateLineTool gives it its rays.
    CSpeedResistanceTool();

    std::unique_ptr<CLineTool> Clone() const override;
    int32_t SetAnchor(const CTimeScale& timeScale, int32_t time, double price, int32_t bar,
                      uint32_t keyFlags) override;
    void MoveAnchor(const CTimeScale& timeScale, int32_t time, double price, int32_t bar,
                    uint32_t keyFlags) override;
    // The Line dialog on line 0's style; on OK all three rays take it.
    int32_t EditProperties() override;
    bool IsValid() const override;
    void BeginDrag(const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                   const CValueScale& scale, int32_t x, int32_t y) override;

protected:
    void RecomputeDerivedLines() override;
};
