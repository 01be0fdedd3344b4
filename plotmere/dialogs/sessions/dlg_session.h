#pragma once

#include <cstdint>

#include "plotmere/core/sessions/trading_session.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

// "Session": one trading session's name, start and end (hour 0-23 and
// minute 0-59 each) and the symbol or kind of symbol it is chosen for
// automatically. The session named "Default" keeps its name, symbol and
// type; only its times change. An automatic window (-1) shows as 0:00.
class CDlgSession final : public dialogs::BoundDialog<CTradingSession> {
public:
    static constexpr int32_t IDD = 303;
    static constexpr int32_t kIdName = 1002;
    static constexpr int32_t kIdAutoSymbol = 1003;
    static constexpr int32_t kIdAutoType = 1055;
    static constexpr int32_t kIdStartHour = 1312;
    static constexpr int32_t kIdStartHourSpin = 1313;
    static constexpr int32_t kIdStartMinute = 1314;
    static constexpr int32_t kIdStartMinuteSpin = 1315;
    static constexpr int32_t kIdEndHour = 1316;
    static constexpr int32_t kIdEndHourSpin = 1317;
    static constexpr int32_t kIdEndMinute = 1318;
    static constexpr int32_t kIdEndMinuteSpin = 1319;
    static const dialogs::DialogDecl& Declaration();

    CDlgSession();

protected:
    void OnInitDone() override;
};
