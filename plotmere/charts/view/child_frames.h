#pragma once

#include <cstdint>
#include <memory>

#include "plotmere/charts/view/base_frame.h"

// The frames of the five kinds of window; each makes its kind's view.
class CChartFrame final : public CBaseFrame {
public:
    CChartFrame() : CBaseFrame(*FindChildFrameTraits(kViewKindChart)) {}
};

class CSeasFrame final : public CBaseFrame {
public:
    CSeasFrame() : CBaseFrame(*FindChildFrameTraits(kViewKindSeasonality)) {}
};

class CLevel2Frame final : public CBaseFrame {
public:
    CLevel2Frame() : CBaseFrame(*FindChildFrameTraits(kViewKindLevel2)) {}
};

class CQuoteSheetFrame final : public CBaseFrame {
public:
    CQuoteSheetFrame() : CBaseFrame(*FindChildFrameTraits(kViewKindQuoteSheet)) {}
};

class CBrowserFrame final : public CBaseFrame {
public:
    CBrowserFrame() : CBaseFrame(*FindChildFrameTraits(kViewKindBrowser)) {}
};

// The frame object of a kind, not yet created; null for a kind without
// frames.
std::unique_ptr<CBaseFrame> MakeChildFrame(int32_t kind);
