#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "plotmere/dialogs/engine/dialog_declaration.h"

// Short forms for declaring a dialog's controls, so that a dialog reads as
// its table.
namespace dialogs::decl {

using Controls = std::vector<ControlDecl>;

ControlDecl Static(int32_t id, std::string label);
ControlDecl Button(int32_t id, std::string label);
// The "Edit..." push button that opens the editor of `sample`.
ControlDecl EditButton(int32_t id, int32_t sample);
ControlDecl TextEdit(int32_t id, std::string label, int32_t textLimit = 0);
ControlDecl IntEdit(int32_t id, std::string label, std::optional<Range> check = std::nullopt);
ControlDecl DoubleEdit(int32_t id, std::string label, std::optional<Range> check = std::nullopt);
ControlDecl Spin(int32_t id, int32_t buddy, Range range);
// An integer edit checked on OK and its spin over the same range.
Controls IntEditWithSpin(int32_t id, std::string label, int32_t spinId, Range range);
ControlDecl Check(int32_t id, std::string label);
ControlDecl Radio(int32_t id, std::string label, int32_t firstOfGroup);
ControlDecl DropList(int32_t id, std::string label, std::vector<std::string> items = {});
ControlDecl DropDown(int32_t id, std::string label, std::vector<std::string> items = {});
ControlDecl ListBox(int32_t id, std::string label);
ControlDecl ColorCombo(int32_t id, std::string label, bool allowNone = false);
ControlDecl PenStyleCombo(int32_t id, std::string label);
ControlDecl MarkerCombo(int32_t id, std::string label);
ControlDecl FillStyleCombo(int32_t id, std::string label);
ControlDecl ColorListBox(int32_t id, std::string label);
ControlDecl LineSample(int32_t id);
ControlDecl SlopeLineSample(int32_t id);
ControlDecl BoxSample(int32_t id);

Controls InGroup(const std::string& group, Controls controls);
Controls Join(std::initializer_list<Controls> parts);

// OK and Cancel at the foot of the dialog.
Controls OkCancel();
// The help-button base's buttons: "Help", and "Remove" for study dialogs.
Controls HelpButtons(bool withRemove);
// "Display Scale on Left" and "Display Scale on Right".
Controls ScaleChecks();

}  // namespace dialogs::decl
