/*
 * Asks for one folder name: the text edit is bound to the folder field, so the base dialog moves
 * the text both ways and nothing is overridden here.
 */
#include "plotmere/dialogs/pairs/dlg_destination_folder.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"

const dialogs::DialogDecl& CDlgDestinationFolder::Declaration() {
    using namespace dialogs::decl;
    // Built on the first call and shared by each later dialog.
    static const dialogs::DialogDecl decl{
        IDD,
        "Destination Folder",
        dialogs::BaseKind::kPlain,
        Join({{Static(dialogs::kIdStatic,
                      "Name of Pairs Folder Destintation\n"
                      "(This can be an existing folder or a new one)"),
               TextEdit(kIdFolder, "")},
              OkCancel()}),
        {}};
    return decl;
}

CDlgDestinationFolder::CDlgDestinationFolder()
    : BoundDialog(Declaration(), {dialogs::Bind(kIdFolder, &DestinationFolder::folder)}) {}
