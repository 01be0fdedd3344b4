#pragma once

#include "plotmere/charts/tools/line_tool.h"

// Trend line, ray or extended ray (kinds 14001 to 14003): one line between
// two points. With Ctrl held the point being placed keeps the other's price,
// so the line is horizontal.
class CTrendLineTool final : public CLineTool {
public:
    // An empty tool of the kind; CreateLineTool gives it its line.
    explicit CTrendLineTool(int32_t kind);

    std::unique_ptr<CLineTool> Clone() const override;
    int32_t SetAnchor(const CTimeScale& timeScale, int32_t time, double price, int32_t bar,
                      uint32_t keyFlags) override;
    void MoveAnchor(const CTimeScale& timeScale, int32_t time, double price, int32_t bar,
                    uint32_t keyFlags) override;
    // The Line dialog on line 0's style.
    int32_t EditProperties() override;
    bool IsValid() const override;
    void BeginDrag(const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                   const CValueScale& scale, int32_t x, int32_t y) override;
};
