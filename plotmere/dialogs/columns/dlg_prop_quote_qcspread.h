#pragma once

#include "plotmere/dialogs/columns/quote_interval_values.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

// The QC Spread column: its interval and the cell colours of its four states.
class CDlgPropQuoteQCSPREAD final : public dialogs::BoundDialog<QuoteTrendValues> {
public:
    static constexpr int32_t IDD = 316;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQuoteQCSPREAD();
};
