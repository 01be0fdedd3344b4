#pragma once

#include "plotmere/dialogs/columns/quote_interval_values.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

// "Rate of Change (ROC)" of a quote column. Only the adjusted kind has an
// offset: for the plain kind the offset is hidden and passes through as it
// came.
class CDlgPropQuoteROC final : public dialogs::BoundDialog<QuoteLengthOffsetValues> {
public:
    static constexpr int32_t IDD = 1566;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQuoteROC();
    // Set before DoModal; plain by default.
    void SetAdjusted(bool adjusted) { m_adjusted = adjusted; }

protected:
    void OnInitDone() override;

private:
    bool m_adjusted = false;
};
