#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "plotmere/dialogs/engine/dialog_declaration.h"
#include "plotmere/dialogs/engine/fixed_lists.h"

// Short forms for declaring a dialog's controls, so that a dialog reads as
// its table.
namespace dialogs::decl {

using Controls = std::vector<ControlDecl>;

ControlDecl Static(int32_t id, std::string label);
// A static the dialog writes a value into, its label beside it.
ControlDecl ValueStatic(int32_t id, std::string label);
ControlDecl Button(int32_t id, std::string label);
// A push button at the foot of the dialog, beside OK and Cancel.
ControlDecl FooterButton(int32_t id, std::string label);
// The "Edit..." push button that opens the editor of `sample`.
ControlDecl EditButton(int32_t id, int32_t sample);
ControlDecl TextEdit(int32_t id, std::string label, int32_t textLimit = 0);
ControlDecl PasswordEdit(int32_t id, std::string label, int32_t textLimit = 0);
// Lines of text ending in line feeds, exchanged whole.
ControlDecl MultiLineEdit(int32_t id, std::string label);
ControlDecl IntEdit(int32_t id, std::string label, std::optional<Range> check = std::nullopt);
ControlDecl DoubleEdit(int32_t id, std::string label, std::optional<Range> check = std::nullopt);
ControlDecl Spin(int32_t id, int32_t buddy, Range range);
// An integer edit checked on OK and its spin over the same range.
Controls IntEditWithSpin(int32_t id, std::string label, int32_t spinId, Range range);
ControlDecl Check(int32_t id, std::string label);
ControlDecl Radio(int32_t id, std::string label, int32_t firstOfGroup);
ControlDecl DropList(int32_t id, std::string label, std::vector<std::string> items = {});
ControlDecl DropDown(int32_t id, std::string label, std::vector<std::string> items = {});
ControlDecl FixedDropList(int32_t id, std::string label, FixedList list);
// The interval combo 1029: a drop-down whose text is exchanged, filled when
// the dialog opens with the choices asked for.
ControlDecl IntervalCombo(ListFill choices, std::string label = "Interval:");
// The length edit 1067 with its spin 1068 over 1..1000, and the offset edit
// 1069 with its spin 1070 over 0..500.
Controls Length(std::string label = "Length:");
Controls Offset(std::string label = "Offset:");
ControlDecl ListBox(int32_t id, std::string label);
ControlDecl ColorCombo(int32_t id, std::string label, bool allowNone = false);
ControlDecl PenStyleCombo(int32_t id, std::string label);
ControlDecl MarkerCombo(int32_t id, std::string label);
ControlDecl FillStyleCombo(int32_t id, std::string label);
ControlDecl ColorListBox(int32_t id, std::string label);
// A line sample, named by the label beside it where a dialog shows several.
ControlDecl LineSample(int32_t id, std::string label = {});
ControlDecl SlopeLineSample(int32_t id);
ControlDecl BoxSample(int32_t id);
// An owner-drawn picture, painted through SetPainter.
ControlDecl Picture(int32_t id);
// A window of a registered class, width x height pixels.
ControlDecl Custom(int32_t id, std::string windowClass, std::string label, int32_t width,
                   int32_t height);
ControlDecl Tree(int32_t id, std::string label);
// A list view of one column titled `header`, a check box a row.
ControlDecl CheckList(int32_t id, std::string header, std::string label = "");
// Image buttons from the bitmap resource, one a command in order.
ControlDecl Toolbar(int32_t id, std::string label, int32_t bitmap, std::vector<int32_t> commands);
// The list dialogs' toolbar: add 1007, edit 1008 and delete 1011 from
// bitmap 182.
ControlDecl AddEditDeleteToolbar(int32_t id, std::string label);
ControlDecl DragList(int32_t id, std::string label);
ControlDecl Icon(int32_t id, int32_t icon);
// The script text control (script_edit.h), its text exchanged as an edit's.
ControlDecl ScriptEdit(int32_t id, std::string label);
// A list view of rows of cells under the columns' headers, which share its
// width alike.
ControlDecl ListView(int32_t id, std::string label, std::vector<std::string> columns);
// The dialog's menu bar (the id its menu resource's), which the dialog
// fills with SetMenu.
ControlDecl MenuBar(int32_t id);

// The control at least width x height pixels.
ControlDecl WithSize(ControlDecl control, int32_t width, int32_t height);
Controls InGroup(const std::string& group, Controls controls);
// A group box to the right of the previous group's.
Controls InGroupBeside(const std::string& group, Controls controls);
// The control on the row of `other`, after it (and after what already sits
// there).
ControlDecl Beside(ControlDecl control, int32_t other);
ControlDecl WithSuffix(ControlDecl control, std::string suffix);
// Gives the control's label an id of its own.
ControlDecl WithLabelId(ControlDecl control, int32_t labelId);
Controls Join(std::initializer_list<Controls> parts);

// OK and Cancel at the foot of the dialog.
Controls OkCancel();
// The help-button base's buttons: "Help", and "Remove" for study dialogs.
Controls HelpButtons(bool withRemove);
// "Display Scale on Left" and "Display Scale on Right".
Controls ScaleChecks();

}  // namespace dialogs::decl
