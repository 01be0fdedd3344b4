#pragma once

#include <cstdint>

class CPriceScaleWnd;
class CValueScale;

// What a price scale window's parent does with a click on one of its value
// labels: the scale window, the value scale the label belongs to and the
// label's index. The chart window is one; a parent that is none hears
// nothing.
class IScaleLabelTarget {
public:
    virtual ~IScaleLabelTarget() = default;
    virtual void OnScaleLabel(CPriceScaleWnd& window, CValueScale& scale, int32_t label) = 0;
};
