#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plotmere/dialogs/engine/owner_steps.h"
#include "plotmere/studies/base/dialog_bindings.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/base/study_input_list.h"
#include "plotmere/studies/base/two_input_study.h"

// The frame of every study's EditProperties, around its dialog (a
// CStudyDialog built by the study on its stack):
//  1. the entry of the current input in the input list (-1 when it isn't
//     there) and the list's names go to the source combo, the scale flags to
//     the scale checks;
//  2. copyIn puts the study's parameters and copies of its styles in;
//  3. the dialog runs;
//  4. on OK only: the scale flags come back, copyBack takes the parameters
//     and styles, and when the chosen entry differs from the one given the
//     study re-binds to it (leaving the old input's dependents and joining
//     the new one's);
//  5. the result goes back as the dialog gave it: 1 OK, 2 Cancel, 34805
//     Remove (the caller then removes the study).
// Cancel and Remove leave every parameter, style, flag and the input as they
// were.
template <class D, class CopyIn, class CopyBack>
int32_t EditStudyProperties(CStudy& study, const CStudyInputList& inputs, D& dialog, CopyIn copyIn,
                            CopyBack copyBack) {
    const std::vector<std::string> names = inputs.GetNames();
    const StudyInput& input = study.GetInput();
    const int32_t given = inputs.IndexOf(input.study, input.outputIndex);
    int32_t chosen = given;
    const int32_t result = dialogs::RunStudyPropertyDialog(
        dialog, study.scaleFlags, &names,
        [&](D& d) {
            d.SetSourceEntry(given);
            copyIn(d);
        },
        [&](D& d) {
            copyBack(d);
            chosen = d.GetSourceEntry();
        });
    if (result == CStudy::kDialogOk && chosen != given) study.SetInputFromList(inputs, chosen);
    return result;
}

// The same for a study with two inputs: the second input's entry goes to the
// second source combo and comes back the same way.
template <class D, class CopyIn, class CopyBack>
int32_t EditTwoInputStudyProperties(CTwoInputStudy& study, const CStudyInputList& inputs, D& dialog,
                                    CopyIn copyIn, CopyBack copyBack) {
    const StudyInput& second = study.GetSecondInput();
    const int32_t given = inputs.IndexOf(second.study, second.outputIndex);
    int32_t chosen = given;
    const int32_t result = EditStudyProperties(
        study, inputs, dialog,
        [&](D& d) {
            d.SetSecondSourceEntry(given);
            copyIn(d);
        },
        [&](D& d) {
            copyBack(d);
            chosen = d.GetSecondSourceEntry();
        });
    if (result == CStudy::kDialogOk && chosen != given)
        study.SetSecondInputFromList(inputs, chosen);
    return result;
}

// The same with the study's parameters copied in and back by its bindings.
template <class D, class S, class V>
int32_t EditStudyProperties(S& study, const CStudyInputList& inputs, D& dialog,
                            const DialogBindings<S, V>& bindings) {
    return EditStudyProperties(
        study, inputs, dialog, [&](D& d) { bindings.CopyIn(study, d.Values()); },
        [&](D& d) { bindings.CopyOut(study, d.Values()); });
}

template <class D, class S, class V>
int32_t EditTwoInputStudyProperties(S& study, const CStudyInputList& inputs, D& dialog,
                                    const DialogBindings<S, V>& bindings) {
    return EditTwoInputStudyProperties(
        study, inputs, dialog, [&](D& d) { bindings.CopyIn(study, d.Values()); },
        [&](D& d) { bindings.CopyOut(study, d.Values()); });
}
