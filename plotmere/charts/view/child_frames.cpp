/*
 * Turns a kind's number into a new frame object that the caller owns. A kind added here needs
 * traits first, since its frame's constructor dereferences what FindChildFrameTraits returns.
 */
#include "plotmere/charts/view/child_frames.h"

std::unique_ptr<CBaseFrame> MakeChildFrame(int32_t kind) {
    switch (kind) {
        case kViewKindChart:
            return std::make_unique<CChartFrame>();
        case kViewKindSeasonality:
            return std::make_unique<CSeasFrame>();
        case kViewKindLevel2:
            return std::make_unique<CLevel2Frame>();
        case kViewKindQuoteSheet:
            return std::make_unique<CQuoteSheetFrame>();
        case kViewKindBrowser:
            return std::make_unique<CBrowserFrame>();
        default:
            return nullptr;
    }
}
