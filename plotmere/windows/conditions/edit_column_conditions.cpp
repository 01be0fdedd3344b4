/*
 * Runs the dialog on copies of a list's sets, so that a cancelled edit has nothing to undo. CopyIn
 * fills the dialog's values before it opens, and CopyBack rebuilds the list from them only after
 * OK. The overload without arguments adds the save.
 */
#include "plotmere/windows/conditions/edit_column_conditions.h"

#include <memory>

#include "plotmere/dialogs/conditions/dlg_conditional_coloring.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/windows/conditions/column_conditions_file.h"
#include "plotmere/windows/conditions/condition_set_list.h"

namespace {

constexpr int32_t kUseFlag = 1;

void CopyIn(const CConditionSetList& list, ConditionalColoringValues& values) {
    values.use = (list.GetFlags() & kUseFlag) != 0 ? 1 : 0;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        auto set = std::make_unique<NamedConditionSet>();
        set->name = list.GetAt(i)->GetName();
        set->conditions.Copy(list.GetAt(i)->GetConditions());
        values.sets.push_back(std::move(set));
    }
}

void CopyBack(const ConditionalColoringValues& values, CConditionSetList& list) {
    // This destroys the old sets, so pointers taken earlier from GetAt or Find don't survive an
    // OK.
    list.RemoveAll();
    for (const auto& edited : values.sets) {
        auto set = std::make_unique<CConditionSet>(edited->name);
        set->GetConditions().Copy(edited->conditions);
        list.Add(std::move(set));
    }
    // Only the use bit changes: flags of 5 become 4 with the option off, and 4 becomes 5 with it
    // on.
    list.SetFlags(values.use != 0 ? list.GetFlags() | kUseFlag : list.GetFlags() & ~kUseFlag);
}

}  // namespace

int32_t EditColumnConditions(CConditionSetList& list) {
    CDlgConditionalColoring dialog;
    CopyIn(list, dialog.Values());
    if (dialog.DoModal() != dialogs::kIdOk) return 0;
    CopyBack(dialog.Values(), list);
    return 1;
}

int32_t EditColumnConditions() {
    if (EditColumnConditions(GetColumnConditions()) == 0) return 0;
    // The result stays 1 if the save fails, because the list has changed all the same.
    SaveColumnConditions();
    return 1;
}
