/*
 * Edits a list of named condition sets, with a list box and the vector behind it kept in step so
 * that a row number is also an index into the vector. A command goes through OnCommand to Add,
 * Edit or Delete. Add and Edit run the conditions dialog through EditSet first and touch the list
 * only when it ends with OK.
 */
#include "plotmere/dialogs/conditions/dlg_conditional_coloring.h"

#include "plotmere/dialogs/conditions/dlg_conditional_colors.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/list_commands.h"

namespace {

// The set's conditions and name, both taken only on the editor's OK.
bool EditSet(NamedConditionSet& set) {
    return EditConditionList(set.conditions, set.name, /*titleEditable=*/true,
                             /*withTextColor=*/true) == dialogs::kIdOk;
}

}  // namespace

const dialogs::DialogDecl& CDlgConditionalColoring::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Conditional Coloring",
        dialogs::BaseKind::kPlain,
        Join({{Check(kIdUse, "Use Conditional Coloring on Report Columns"),
               AddEditDeleteToolbar(dialogs::kIdListToolbar, "Columns:"),
               WithSize(ListBox(kIdList, ""), 320, 160)},
              OkCancel()}),
        {}};
    return decl;
}

CDlgConditionalColoring::CDlgConditionalColoring()
    : BoundDialog(Declaration(), {dialogs::Bind(kIdUse, &ConditionalColoringValues::use)}) {}

void CDlgConditionalColoring::OnFillLists() {
    for (const auto& set : Values().sets) Controls().AddString(kIdList, set->name);
}

bool CDlgConditionalColoring::OnCommand(int32_t id) {
    return dialogs::DispatchListCommand(
        id, kIdList, {[this] { Add(); }, [this] { Edit(); }, [this] { Delete(); }});
}

// Writes the list's selection to row even when the result is null. The pointer belongs to the
// vector and holds until that set is erased.
NamedConditionSet* CDlgConditionalColoring::Selected(int32_t& row) {
    row = Controls().GetCurSel(kIdList);
    if (row < 0 || row >= static_cast<int32_t>(Values().sets.size())) return nullptr;
    return Values().sets[static_cast<size_t>(row)].get();
}

void CDlgConditionalColoring::Add() {
    auto set = std::make_unique<NamedConditionSet>();
    // A cancelled set was never added, so the unique_ptr frees it here.
    if (!EditSet(*set)) return;
    // The name is read before the move below, which leaves set null.
    Controls().AddString(kIdList, set->name);
    Values().sets.push_back(std::move(set));
    Controls().SetCurSel(kIdList, Controls().GetCount(kIdList) - 1);
}

void CDlgConditionalColoring::Edit() {
    int32_t row = -1;
    NamedConditionSet* set = Selected(row);
    if (set == nullptr || !EditSet(*set)) return;
    // The name may have changed, so the row is made anew at the same index and still matches its
    // set.
    Controls().DeleteString(kIdList, row);
    Controls().InsertString(kIdList, row, set->name);
    Controls().SetCurSel(kIdList, row);
}

void CDlgConditionalColoring::Delete() {
    int32_t row = -1;
    if (Selected(row) == nullptr) return;
    Values().sets.erase(Values().sets.begin() + row);
    Controls().DeleteString(kIdList, row);
    // With no row selected, another Delete does nothing until the user picks one.
    Controls().SetCurSel(kIdList, -1);
}
