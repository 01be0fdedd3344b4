/*
 * Builds ControlDecl values, the plain data that Dialog and DataExchange later act on; no window
 * is touched here. Builders start from Make, directly or through a more general builder, and set
 * just the fields that differ. Modifiers such as WithSize or Beside take a finished declaration by
 * value and return the changed copy, so they can be nested around a builder. Builders that yield
 * several controls return a Controls list, which Join strings together in order. That order
 * matters later, since the dialog walks its controls in it, for example to find the first focus.
 */
#include "plotmere/dialogs/engine/decl_builders.h"

#include <utility>

#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"

namespace dialogs::decl {
namespace {

// Fields not set here or by the calling builder keep the defaults of ControlDecl.
ControlDecl Make(int32_t id, ControlKind kind, std::string label) {
    ControlDecl control;
    control.id = id;
    control.kind = kind;
    control.label = std::move(label);
    return control;
}

// The number kind sends the edit through DataExchange's number parsing. Without a range the text
// must still parse, but no bounds are checked.
ControlDecl Numeric(int32_t id, std::string label, NumberKind number, std::optional<Range> check) {
    ControlDecl control = Make(id, ControlKind::kEdit, std::move(label));
    control.number = number;
    control.check = check;
    return control;
}

// The items are added to the control when the dialog opens. An empty list leaves the control's
// content alone, for the dialog to fill in OnFillLists.
ControlDecl List(int32_t id, ControlKind kind, std::string label, std::vector<std::string> items) {
    ControlDecl control = Make(id, kind, std::move(label));
    control.items = std::move(items);
    return control;
}

}  // namespace

ControlDecl Static(int32_t id, std::string label) {
    return Make(id, ControlKind::kStatic, std::move(label));
}

// The kind stays kStatic, so the exchange sets its text on loading and also reads that text back
// when saving.
ControlDecl ValueStatic(int32_t id, std::string label) {
    ControlDecl control = Static(id, std::move(label));
    control.showsValue = true;
    return control;
}

ControlDecl Button(int32_t id, std::string label) {
    return Make(id, ControlKind::kButton, std::move(label));
}

ControlDecl FooterButton(int32_t id, std::string label) {
    ControlDecl control = Button(id, std::move(label));
    control.footer = true;
    return control;
}

// The partner links the button to its sample: Dialog::EditSampleOf follows it from the click to
// the sample's editor. That works only if the dialog attached the sample under this id with
// opensEditor set.
ControlDecl EditButton(int32_t id, int32_t sample) {
    ControlDecl control = Make(id, ControlKind::kButton, "Edit...");
    control.partner = sample;
    return control;
}

ControlDecl TextEdit(int32_t id, std::string label, int32_t textLimit) {
    ControlDecl control = Make(id, ControlKind::kEdit, std::move(label));
    control.textLimit = textLimit;
    return control;
}

ControlDecl PasswordEdit(int32_t id, std::string label, int32_t textLimit) {
    ControlDecl control = TextEdit(id, std::move(label), textLimit);
    control.password = true;
    return control;
}

ControlDecl MultiLineEdit(int32_t id, std::string label) {
    ControlDecl control = TextEdit(id, std::move(label));
    control.multiLine = true;
    return control;
}

ControlDecl IntEdit(int32_t id, std::string label, std::optional<Range> check) {
    return Numeric(id, std::move(label), NumberKind::kInt, check);
}

ControlDecl DoubleEdit(int32_t id, std::string label, std::optional<Range> check) {
    return Numeric(id, std::move(label), NumberKind::kDouble, check);
}

// The range goes into the spin field, which Dialog::SetSpinRanges hands to the control as whole
// numbers. Validation does not look at it; typed values are held to the check of the edit.
ControlDecl Spin(int32_t id, int32_t buddy, Range range) {
    ControlDecl control = Make(id, ControlKind::kSpin, "");
    control.partner = buddy;
    control.spin = range;
    return control;
}

// Both controls get the same range, so the two limits cannot drift apart. The spin finds its edit
// by id through its partner.
Controls IntEditWithSpin(int32_t id, std::string label, int32_t spinId, Range range) {
    return {IntEdit(id, std::move(label), range), Spin(spinId, id, range)};
}

ControlDecl Check(int32_t id, std::string label) {
    return Make(id, ControlKind::kCheck, std::move(label));
}

// All buttons of a group carry the same partner. Dialog::RuleSourceValue looks up the group
// through it, so a rule may name any button of the group as its source.
ControlDecl Radio(int32_t id, std::string label, int32_t firstOfGroup) {
    ControlDecl control = Make(id, ControlKind::kRadio, std::move(label));
    control.partner = firstOfGroup;
    return control;
}

// The exchange carries the selected index, so reordering the items changes what a stored value
// means.
ControlDecl DropList(int32_t id, std::string label, std::vector<std::string> items) {
    return List(id, ControlKind::kDropList, std::move(label), std::move(items));
}

// The exchange carries the text, so here the items can be reordered without changing the meaning
// of stored values.
ControlDecl DropDown(int32_t id, std::string label, std::vector<std::string> items) {
    return List(id, ControlKind::kDropDown, std::move(label), std::move(items));
}

ControlDecl FixedDropList(int32_t id, std::string label, FixedList list) {
    return DropList(id, std::move(label), FixedListItems(list));
}

// No items are declared; the fill choice makes Dialog::FillIntervals supply them. With
// ListFill::kDeclared the combo would get no entries from the engine.
ControlDecl IntervalCombo(ListFill choices, std::string label) {
    ControlDecl control = DropDown(property_ids::kInterval, std::move(label));
    control.fill = choices;
    return control;
}

// With the range 1 to 1000, a typed 0 is refused on saving with "Please enter an integer between 1
// and 1000."
Controls Length(std::string label) {
    using namespace property_ids;
    return IntEditWithSpin(kLength, std::move(label), kLengthSpin, kLengthRange);
}

Controls Offset(std::string label) {
    using namespace property_ids;
    return IntEditWithSpin(kOffset, std::move(label), kOffsetSpin, kOffsetRange);
}

// Declares no items, so the dialog has to add them before its members are loaded, or there is
// nothing to select.
ControlDecl ListBox(int32_t id, std::string label) {
    return Make(id, ControlKind::kListBox, std::move(label));
}

// The member bound to it is a colour value, not an index. allowNone reaches the control before its
// colours are filled.
ControlDecl ColorCombo(int32_t id, std::string label, bool allowNone) {
    ControlDecl control = Make(id, ControlKind::kColorCombo, std::move(label));
    control.allowNone = allowNone;
    return control;
}

// Needs no items, as the dialog has the control fill its own styles on opening. The same holds for
// the marker and fill style combos, and all three exchange an index.
ControlDecl PenStyleCombo(int32_t id, std::string label) {
    return Make(id, ControlKind::kPenStyleCombo, std::move(label));
}

ControlDecl MarkerCombo(int32_t id, std::string label) {
    return Make(id, ControlKind::kMarkerCombo, std::move(label));
}

ControlDecl FillStyleCombo(int32_t id, std::string label) {
    return Make(id, ControlKind::kFillStyleCombo, std::move(label));
}

// Unlike the colour combo it exchanges an index and is not filled by the engine.
ControlDecl ColorListBox(int32_t id, std::string label) {
    return Make(id, ControlKind::kColorListBox, std::move(label));
}

// Activating a line sample does not open its editor; that takes an EditButton naming it.
ControlDecl LineSample(int32_t id, std::string label) {
    return Make(id, ControlKind::kLineSample, std::move(label));
}

ControlDecl SlopeLineSample(int32_t id) {
    return Make(id, ControlKind::kSlopeLineSample, "");
}

// Needs no EditButton to be editable, because EditSampleOf takes the box's own id as the sample.
ControlDecl BoxSample(int32_t id) {
    return Make(id, ControlKind::kBoxSample, "");
}

ControlDecl Picture(int32_t id) {
    return Make(id, ControlKind::kPicture, "");
}

ControlDecl Custom(int32_t id, std::string windowClass, std::string label, int32_t width,
                   int32_t height) {
    ControlDecl control = Make(id, ControlKind::kCustom, std::move(label));
    control.windowClass = std::move(windowClass);
    control.width = width;
    control.height = height;
    return control;
}

ControlDecl Tree(int32_t id, std::string label) {
    return Make(id, ControlKind::kTree, std::move(label));
}

ControlDecl CheckList(int32_t id, std::string header, std::string label) {
    ControlDecl control = Make(id, ControlKind::kCheckList, std::move(label));
    control.header = std::move(header);
    return control;
}

ControlDecl Toolbar(int32_t id, std::string label, int32_t bitmap, std::vector<int32_t> commands) {
    ControlDecl control = Make(id, ControlKind::kToolbar, std::move(label));
    control.resource = bitmap;
    control.commands = std::move(commands);
    return control;
}

// The order of the ids has to match the order of the images in the bitmap, or a button would show
// the picture of another command.
ControlDecl AddEditDeleteToolbar(int32_t id, std::string label) {
    return Toolbar(id, std::move(label), kListToolbarBitmap, {kIdAdd, kIdEdit, kIdDelete});
}

ControlDecl DragList(int32_t id, std::string label) {
    return Make(id, ControlKind::kDragList, std::move(label));
}

// The icon shares the resource field with the toolbar's bitmap; the kind tells which one it holds.
ControlDecl Icon(int32_t id, int32_t icon) {
    ControlDecl control = Make(id, ControlKind::kIcon, "");
    control.resource = icon;
    return control;
}

ControlDecl ScriptEdit(int32_t id, std::string label) {
    return Make(id, ControlKind::kScriptEdit, std::move(label));
}

// The column titles travel in items. Dialog::FillDeclaredLists skips list views for that reason,
// or the titles would be added as entries.
ControlDecl ListView(int32_t id, std::string label, std::vector<std::string> columns) {
    ControlDecl control = Make(id, ControlKind::kListView, std::move(label));
    control.items = std::move(columns);
    return control;
}

ControlDecl MenuBar(int32_t id) {
    return Make(id, ControlKind::kMenuBar, "");
}

// Replaces a size set earlier, such as the one given to Custom.
ControlDecl WithSize(ControlDecl control, int32_t width, int32_t height) {
    control.width = width;
    control.height = height;
    return control;
}

// Overwrites a group set before, so with nested calls the outermost name wins.
Controls InGroup(const std::string& group, Controls controls) {
    for (ControlDecl& control : controls) control.group = group;
    return controls;
}

Controls InGroupBeside(const std::string& group, Controls controls) {
    controls = InGroup(group, std::move(controls));
    // Only the first control carries the flag for the whole group. The test is needed because
    // front() on an empty vector is undefined.
    if (!controls.empty()) controls.front().groupBeside = true;
    return controls;
}

ControlDecl Beside(ControlDecl control, int32_t other) {
    control.beside = other;
    return control;
}

ControlDecl WithSuffix(ControlDecl control, std::string suffix) {
    control.suffix = std::move(suffix);
    return control;
}

ControlDecl WithLabelId(ControlDecl control, int32_t labelId) {
    control.labelId = labelId;
    return control;
}

Controls Join(std::initializer_list<Controls> parts) {
    Controls all;
    // The elements of an initializer_list are const, so the declarations are copied, not moved.
    for (const Controls& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Dialog::OnControlCommand gives these two ids their default actions, so a dialog need not handle
// them itself.
Controls OkCancel() {
    return {Button(kIdOk, "OK"), Button(kIdCancel, "Cancel")};
}

// Neither button has a default action in Dialog::OnControlCommand; a dialog that shows them acts
// on them in OnCommand.
Controls HelpButtons(bool withRemove) {
    Controls buttons{Button(kIdHelp, "Help")};
    if (withRemove) buttons.push_back(Button(kIdRemove, "Remove"));
    return buttons;
}

// Two independent check boxes, each bound to its own member, so both or neither may be set.
Controls ScaleChecks() {
    return {Check(kIdScaleLeft, "Display Scale on Left"),
            Check(kIdScaleRight, "Display Scale on Right")};
}

}  // namespace dialogs::decl
