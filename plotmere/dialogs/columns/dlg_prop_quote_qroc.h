#pragma once

#include "plotmere/dialogs/columns/quote_interval_values.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

// The QROC column: its interval and the cell colours of its four states.
class CDlgPropQuoteQROC final : public dialogs::BoundDialog<QuoteTrendValues> {
public:
    static constexpr int32_t IDD = 1567;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQuoteQROC();
};
