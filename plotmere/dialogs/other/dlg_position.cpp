/*
 * Lays out a position's fields and binds them to a PositionEntry. The symbol sits in a static
 * control, so the user can change only size, side and price.
 */
#include "plotmere/dialogs/other/dlg_position.h"

#include "plotmere/dialogs/engine/decl_builders.h"

const dialogs::DialogDecl& CDlgPosition::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Position",
        dialogs::BaseKind::kPlain,
        Join({{ValueStatic(kIdSymbol, "Symbol:"), DoubleEdit(kIdSize, "Size:"),
               Radio(kIdLong, "Long", kIdLong), Beside(Radio(kIdShort, "Short", kIdLong), kIdLong),
               DoubleEdit(kIdEntryPrice, "Entry Price:")},
              OkCancel()}),
        {}};
    return decl;
}

// Both radios name kIdLong as their group, so the one binding on kIdLong covers the pair: side 1
// selects "Short".
CDlgPosition::CDlgPosition()
    : BoundDialog(Declaration(), {dialogs::Bind(kIdSymbol, &PositionEntry::symbol),
                                  dialogs::Bind(kIdSize, &PositionEntry::size),
                                  dialogs::Bind(kIdLong, &PositionEntry::side),
                                  dialogs::Bind(kIdEntryPrice, &PositionEntry::entryPrice)}) {}
