/*
 * Edits an ordered list of conditions, where each change goes to the condition set and to the list
 * box at the same index. Add and Edit work on a local condition that RunEditor passes through the
 * condition dialog, and store it only on OK. EditConditionList wraps the whole dialog for callers:
 * it sets the two options, copies the set and title in, and copies them back at the end.
 */
#include "plotmere/dialogs/conditions/dlg_conditional_colors.h"

#include "platform/ui/window/window_messages.h"
#include "plotmere/dialogs/conditions/condition_control_ids.h"
#include "plotmere/dialogs/conditions/dlg_condition.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/list_commands.h"
#include "plotmere/dialogs/engine/owner_steps.h"

using namespace dialogs::condition_ids;
using platform::ui::COLORREF;

namespace {

// A text colour of -1 (the default) shows as one swatch of the colour.
COLORREF TextColorOf(const CValueCondition& condition) {
    // The cast turns -1 into 0xFFFFFFFF.
    return static_cast<COLORREF>(condition.m_secondColor);
}

}  // namespace

const dialogs::DialogDecl& CDlgConditionalColors::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Conditional Colors",
        dialogs::BaseKind::kPlain,
        Join({{TextEdit(dialogs::condition_ids::kTitle, "Title:"), ColorListBox(kList, ""),
               Button(kAdd, "Add..."), Beside(Button(kEdit, "Edit.."), kAdd),
               Beside(Button(kDelete, "Delete"), kAdd)},
              OkCancel()}),
        {}};
    return decl;
}

CDlgConditionalColors::CDlgConditionalColors()
    : BoundDialog(Declaration(), {dialogs::Bind(dialogs::condition_ids::kTitle,
                                                &ConditionalColorsValues::title)}) {}

// Rows are added in the set's order, so row i of the list stands for condition i. Edit and Delete
// rely on this when they use the selected row as an index.
void CDlgConditionalColors::OnFillLists() {
    const CLevelSet& conditions = Values().conditions;
    for (int32_t i = 0; i < conditions.GetCount(); ++i) {
        const CValueCondition& condition = *conditions.GetAt(i);
        Controls().AddColorItem(kList, condition.Format(), condition.m_color,
                                TextColorOf(condition));
    }
}

void CDlgConditionalColors::OnInitDone() {
    Controls().Enable(dialogs::condition_ids::kTitle, m_titleEditable);
}

bool CDlgConditionalColors::OnCommand(int32_t id) {
    return dialogs::DispatchListCommand(
        id, kList, {[this] { Add(); }, [this] { Edit(); }, [this] { Delete(); }});
}

// The key does the same as the Delete button, but only when it was pressed in the condition list,
// so it still erases text in the title.
void CDlgConditionalColors::OnKey(int32_t id, uint32_t key) {
    if (id == kList && key == platform::ui::kVkDelete) Delete();
}

// The first function loads the dialog from the condition and the second writes the result back.
// The text colour option has to be set before the dialog runs.
int32_t CDlgConditionalColors::RunEditor(CValueCondition& condition) const {
    CDlgCondition editor;
    editor.SetWithTextColor(m_withTextColor);
    return dialogs::RunPropertyDialog(
        editor, [&](CDlgCondition& d) { d.Condition().Copy(condition); },
        [&](CDlgCondition& d) { condition.Copy(d.Condition()); });
}

void CDlgConditionalColors::Add() {
    CValueCondition condition;
    // Without the text colour option the field keeps its default, and the new row shows a single
    // swatch.
    if (m_withTextColor) condition.m_secondColor = 0;  // black
    if (RunEditor(condition) != dialogs::kIdOk) return;
    Values().conditions.Add(condition);
    Controls().AddColorItem(kList, condition.Format(), condition.m_color, TextColorOf(condition));
    Controls().SetCurSel(kList, Controls().GetCount(kList) - 1);
}

void CDlgConditionalColors::Edit() {
    const int32_t row = Controls().GetCurSel(kList);
    // The null check covers a missing selection as well as a row outside the set.
    CValueCondition* selected = Values().conditions.GetAt(row);
    if (selected == nullptr) return;
    // A copy is edited, so a cancelled dialog leaves the stored condition untouched.
    CValueCondition condition = *selected;
    if (RunEditor(condition) != dialogs::kIdOk) return;
    // Copying into the stored object keeps the condition at its place in the order.
    selected->Copy(condition);
    Controls().SetColorItem(kList, row, condition.Format(), condition.m_color,
                            TextColorOf(condition));
    Controls().SetCurSel(kList, row);
}

void CDlgConditionalColors::Delete() {
    const int32_t row = Controls().GetCurSel(kList);
    // The set decides first: when it has no such row, the list box is left alone and the two stay
    // in step.
    if (!Values().conditions.DeleteAt(row)) return;
    Controls().DeleteString(kList, row);
    Controls().SetCurSel(kList, -1);
}

int32_t EditConditionList(CLevelSet& set, std::string& title, bool titleEditable,
                          bool withTextColor) {
    CDlgConditionalColors dialog;
    // Both options must be in place before the dialog runs: OnInitDone reads the first, and
    // RunEditor passes the second to each condition it opens.
    dialog.SetTitleEditable(titleEditable);
    dialog.SetWithTextColor(withTextColor);
    return dialogs::RunPropertyDialog(
        dialog,
        [&](CDlgConditionalColors& d) {
            d.Values().title = title;
            d.Values().conditions.Copy(set);
        },
        [&](CDlgConditionalColors& d) {
            title = d.Values().title;
            set.Copy(d.Values().conditions);
        });
}
