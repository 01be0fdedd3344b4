#pragma once

#include "plotmere/charts/tools/level_tool.h"

// Extension (kind 14005) of three points: line 0 from P1 to P2, line 1 from
// P2 to P3, line 2 the vertical span of the levels, then the level lines at
// P3's bar, at P3 + (P2 - P1) x percent / 100. Placing takes two releases:
// the first fixes P2 and shows the rest, the second fixes P3.
class CExtensionTool final : public CLevelTool {
public:
    // An empty tool placing P2 first; CreateLineTool gives it its lines.
    CExtensionTool();

    std::unique_ptr<CLineTool> Clone() const override;
    // 0 after P2 (P3 comes next), 1 when the tool is complete.
    int32_t SetAnchor(const CTimeScale& timeScale, int32_t time, double price, int32_t bar,
                      uint32_t keyFlags) override;
    void MoveAnchor(const CTimeScale& timeScale, int32_t time, double price, int32_t bar,
                    uint32_t keyFlags) override;
    // Line 0 has extent; while P3 is being placed, line 1.
    bool IsValid() const override;
    // Handles of side line 0's pen width + 6 on P1, P2 and P3.
    void BeginDrag(const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                   const CValueScale& scale, int32_t x, int32_t y) override;

protected:
    // Only once P3 is placed (line 1 visible).
    void RecomputeDerivedLines() override;

private:
    void Place(const CTimeScale& timeScale, const CToolAnchor& point);
    // Line 1 is shown once P2 is fixed.
    bool HasThirdPoint() const;
};
