#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/help_dialog.h"

namespace dialogs {

// How every owner runs its property dialog (built by the caller on its
// stack): copy its values in, run the dialog, copy them back only on OK, and
// hand the result on unchanged (1 OK, 2 Cancel, 34805 Remove), so that Cancel
// and Remove leave the owner as it was.
template <class D, class CopyIn, class CopyBack>
int32_t RunPropertyDialog(D& dialog, CopyIn copyIn, CopyBack copyBack) {
    copyIn(dialog);
    const int32_t result = dialog.DoModal();
    if (result == kIdOk) copyBack(dialog);
    return result;
}

// The dialog on a copy of the owner's values, which come back on OK.
template <class D, class Values>
int32_t RunValuesDialog(D& dialog, Values& values) {
    return RunPropertyDialog(
        dialog, [&](D& d) { d.Values() = values; }, [&](D& d) { values = d.Values(); });
}

// A study's dialog also takes the study's display-flag word and the names of
// the inputs its source combo offers, and gives the flag word back on OK.
template <class D, class Flags, class CopyIn, class CopyBack>
int32_t RunStudyPropertyDialog(D& dialog, Flags& flagWord,
                               const std::vector<std::string>* sourceNames, CopyIn copyIn,
                               CopyBack copyBack) {
    CHelpDialog& help = dialog;
    help.SetDisplayFlags(static_cast<int32_t>(flagWord));
    help.SetSourceNames(sourceNames);
    return RunPropertyDialog(dialog, copyIn, [&](D& d) {
        copyBack(d);
        flagWord = static_cast<Flags>(static_cast<CHelpDialog&>(d).GetDisplayFlags());
    });
}

}  // namespace dialogs
