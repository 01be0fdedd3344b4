/*
 * Lets the user edit the title and alignment of a user column, with both values carried by
 * bindings alone and no handlers.
 */
#include "plotmere/dialogs/columns/dlg_prop_parser_user.h"

#include "plotmere/dialogs/columns/column_control_ids.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/property_ids.h"

using namespace dialogs::column_ids;
using namespace dialogs::property_ids;

const dialogs::DialogDecl& CDlgPropParserUser::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Properties",
        dialogs::BaseKind::kPlain,
        Join({{TextEdit(dialogs::column_ids::kTitle, "Title:"),
               FixedDropList(kAlignment, "Alignment:", dialogs::FixedList::kAlignment)},
              OkCancel()}),
        {}};
    return decl;
}

// The alignment bound here is the position in the list, so "Center" is 2 on this side, not the
// column's own code 6.
CDlgPropParserUser::CDlgPropParserUser()
    : BoundDialog(Declaration(),
                  {dialogs::Bind(dialogs::column_ids::kTitle, &ParserUserValues::title),
                   dialogs::Bind(kAlignment, &ParserUserValues::alignment)}) {}
