/*
 * Shows a column's price format and alignment through bound drop lists, and opens a second editor
 * for its colour conditions from a button. The two lists travel through the bindings, while the
 * conditions have no control to bind and are reached in OnCommand.
 */
#include "plotmere/dialogs/columns/dlg_prop_column.h"

#include <string>

#include "plotmere/dialogs/columns/column_control_ids.h"
#include "plotmere/dialogs/conditions/dlg_conditional_colors.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/property_ids.h"

using namespace dialogs::column_ids;
using namespace dialogs::property_ids;

const dialogs::DialogDecl& CDlgPropColumn::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Properties",
        dialogs::BaseKind::kPlain,
        Join({{FixedDropList(kPriceFormat, "Price Format:", dialogs::FixedList::kPriceFormat),
               FixedDropList(kAlignment, "Alignment:", dialogs::FixedList::kAlignment),
               Button(dialogs::column_ids::kEditConditions, "Edit Color Conditions...")},
              OkCancel()}),
        {}};
    return decl;
}

CDlgPropColumn::CDlgPropColumn()
    : BoundDialog(Declaration(), {dialogs::Bind(kPriceFormat, &ColumnValues::format),
                                  dialogs::Bind(kAlignment, &ColumnValues::alignment)}) {}

// A format of -1 greys the list out; index 0 is a real entry, so the test is >= 0.
void CDlgPropColumn::OnInitDone() {
    Controls().Enable(kPriceFormat, Values().format >= 0);
}

// Returns true only for the conditions button, which it deals with itself; any other id is
// reported as not handled.
bool CDlgPropColumn::OnCommand(int32_t id) {
    if (id != dialogs::column_ids::kEditConditions) return false;
    std::string title = "Conditions";
    EditConditionList(Values().conditions, title, false, true);
    return true;
}
