#pragma once

#include "plotmere/dialogs/columns/quote_interval_values.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

// "DMA Channel" of the channel's high and low columns: length, offset and
// interval only.
class CDlgPropQuoteDMAHL final : public dialogs::BoundDialog<QuoteLengthOffsetValues> {
public:
    static constexpr int32_t IDD = 1572;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQuoteDMAHL();
};
