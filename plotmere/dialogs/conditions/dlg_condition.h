#pragma once

#include "plotmere/core/conditions/value_condition.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

// The condition editor: one comparison, its values and the colours used when
// it holds. The second value shows only for "between" and "not between"; the
// bar comparisons read their first value as bars back ("previous.").
class CDlgCondition final : public dialogs::BoundDialog<CValueCondition> {
public:
    static constexpr int32_t IDD = 186;
    static const dialogs::DialogDecl& Declaration();

    CDlgCondition();
    CValueCondition& Condition() { return Values(); }
    // Without a text colour the "Text Color:" choice is hidden and the
    // condition's text colour kept. Set before DoModal; on by default.
    void SetWithTextColor(bool with) { m_withTextColor = with; }

protected:
    void OnInitDone() override;
    void OnChanged(int32_t id) override;

private:
    void ApplyComparisonRule();

    bool m_withTextColor = true;
};
