#pragma once

#include "plotmere/dialogs/columns/quote_interval_values.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

// The trend-direction column: a daily or longer interval and the colours of both trends.
class CDlgPropQuoteQTD final : public dialogs::BoundDialog<QuoteTrendValues> {
public:
    static constexpr int32_t IDD = 1556;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQuoteQTD();
};
