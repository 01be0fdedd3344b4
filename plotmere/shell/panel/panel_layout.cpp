#include "plotmere/shell/panel/panel_layout.h"

#include <algorithm>

SharedLine ShareTabLine(int32_t tabs, int32_t quickLoads, int32_t least, int32_t width) {
    if (tabs + quickLoads + kPanelGap < width) return {tabs, width - tabs - kPanelGap};
    if (tabs + quickLoads + kPanelGap == width) return {tabs, quickLoads};
    if (width - least >= tabs) return {tabs, width - tabs - kPanelGap};
    const int32_t squeezed = width - least - kPanelGap;
    if (squeezed >= least) return {squeezed, least};
    if (width < least) return {width, 0};
    return {least, width - least - kPanelGap};
}

int32_t ClampNavigatorWidth(int32_t width, int32_t clientWidth) {
    return std::max(kPanelGap, std::min(width, clientWidth - 2 * kPanelGap));
}

int32_t ClampTreeHeight(int32_t height, int32_t treeTop, int32_t usableBottom) {
    const int32_t highest = usableBottom - 2 * kPanelGap - treeTop;
    return std::max(kPanelGap, std::min(height, highest));
}
