#pragma once

#include "plotmere/charts/tools/level_tool.h"

// Retracement (kind 14004): line 0 from P1 to P2, line 1 the vertical span of
// the levels, then the level lines at P2's bar, at P2 - (P2 - P1) x percent
// / 100 (0 % at P2, 100 % at P1).
class CRetracementTool final : public CLevelTool {
public:
    // An empty tool placing its anchor 2 first; CreateLineTool gives it its lines.
    CRetracementTool();

    std::unique_ptr<CLineTool> Clone() const override;
    int32_t SetAnchor(const CTimeScale& timeScale, int32_t time, double price, int32_t bar,
                      uint32_t keyFlags) override;
    void MoveAnchor(const CTimeScale& timeScale, int32_t time, double price, int32_t bar,
                    uint32_t keyFlags) override;
    bool IsValid() const override;
    void BeginDrag(const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                   const CValueScale& scale, int32_t x, int32_t y) override;

protected:
    void RecomputeDerivedLines() override;
};
