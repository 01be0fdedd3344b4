#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/dialogs/studies/study_dialog.h"

struct QTDValues {
    // Up trend: "Trending:" and "Pullback:"; down trend: "Trending:" and
    // "Rally:".
    platform::ui::COLORREF upColor = 0;
    platform::ui::COLORREF pullbackColor = 0;
    platform::ui::COLORREF downColor = 0;
    platform::ui::COLORREF rallyColor = 0;
    int32_t longTitle = 0;
    std::string interval;  // the interval combo's text
};

// "Quenlor Trend Direction": the four trend colours, the long title and the
// interval.
class CDlgPropQTD final : public StudyDialog<QTDValues> {
public:
    static constexpr int32_t IDD = 219;
    static constexpr int32_t kIdLongTitle = 1164;
    static constexpr int32_t kIdUpColor = 1139;
    static constexpr int32_t kIdPullbackColor = 1141;
    static constexpr int32_t kIdDownColor = 1144;
    static constexpr int32_t kIdRallyColor = 1145;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQTD();
};
