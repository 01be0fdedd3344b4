#pragma once

#include "plotmere/core/series/default_bar_counts.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

// The default numbers of bars a new chart asks for, by interval; each
// 100..1000000.
class CDlgDefaultBars final : public dialogs::BoundDialog<DefaultBarCounts> {
public:
    static constexpr int32_t IDD = 307;
    static constexpr int32_t kIdDaily = 1317;
    static constexpr int32_t kIdWeekly = 1318;
    static constexpr int32_t kIdMonthly = 1319;
    static constexpr int32_t kIdQuarterly = 1320;
    static constexpr int32_t kIdIntraday = 1321;
    static const dialogs::DialogDecl& Declaration();

    CDlgDefaultBars();
};
