/*
 * Edits a single CValueCondition, binding the controls straight to its members. The comparison
 * list decides which other controls make sense, so ApplyComparisonRule runs when the form opens
 * and again whenever the comparison changes. It alters only text and visibility, never the
 * operands.
 */
#include "plotmere/dialogs/conditions/dlg_condition.h"

#include "plotmere/dialogs/conditions/condition_control_ids.h"
#include "plotmere/dialogs/engine/decl_builders.h"

using namespace dialogs::condition_ids;

const dialogs::DialogDecl& CDlgCondition::Declaration() {
    using namespace dialogs::decl;
    // The entries' positions are the condition's operators; the last has two
    // blanks before "bar", as users have always seen it.
    static const dialogs::DialogDecl decl{
        IDD,
        "Condition",
        dialogs::BaseKind::kPlain,
        Join({{DropList(kComparison, "",
                        {"between", "not between", "equal to", "not equal to", "greater than",
                         "less than", "greater than or equal to", "less than or equal to",
                         "greater than bar", "less than bar", "greater than or equal to bar",
                         "less than or equal to  bar"}),
               DoubleEdit(kFirstValue, ""), Beside(Static(kJoinText, "and"), kFirstValue),
               Beside(DoubleEdit(kSecondValue, ""), kFirstValue), ColorCombo(kColor, "Use color"),
               WithLabelId(ColorCombo(kTextColor, "Text Color:"), kTextColorLabel)},
              OkCancel()}),
        {}};
    return decl;
}

CDlgCondition::CDlgCondition()
    : BoundDialog(Declaration(), {dialogs::Bind(kComparison, &CValueCondition::m_operator),
                                  dialogs::Bind(kFirstValue, &CValueCondition::m_operandA),
                                  dialogs::Bind(kSecondValue, &CValueCondition::m_operandB),
                                  dialogs::Bind(kColor, &CValueCondition::m_color),
                                  dialogs::Bind(kTextColor, &CValueCondition::m_secondColor)}) {}

// The rule must also run here so that the form opens with the fields that suit the stored
// operator, before the user touches the list.
void CDlgCondition::OnInitDone() {
    if (!m_withTextColor) Controls().Show(kTextColor, false);
    ApplyComparisonRule();
}

void CDlgCondition::OnChanged(int32_t id) {
    if (id == kComparison) ApplyComparisonRule();
}

void CDlgCondition::ApplyComparisonRule() {
    const int32_t comparison = Controls().GetCurSel(kComparison);
    // With nothing selected the index is negative and would pass the range test below, so the
    // controls are left as they are.
    if (comparison < 0) return;
    // These tests rely on the operators' order: the two range comparisons come first and the four
    // bar comparisons last. "not between" is 1 and counts as a range, "equal to" is 2 and is
    // neither, and "less than bar" is 9 and counts as bars back.
    const bool range = comparison <= CValueCondition::kNotBetween;
    const bool barsBack = comparison >= CValueCondition::kGreaterThanBar;
    // The text between the values is set only when it will show: "between" reads "and" with a
    // second value, a bar comparison reads "previous." with none, and "greater than" hides both.
    if (range || barsBack) Controls().SetText(kJoinText, range ? "and" : "previous.");
    Controls().Show(kJoinText, range || barsBack);
    Controls().Show(kSecondValue, range);
}
