/*
 * Holds a dialog's controls as plain records keyed by id, so a dialog can run under a script
 * instead of a user at real widgets. The dialog reads and writes the records through calls such as
 * GetText and SetCheck, which don't go through Changed. Type, Click, Select and the like act as
 * the user: they first ask Usable, then alter the record and only then tell m_events, so the
 * handler sees the new state. EndModal makes Usable refuse from then on. A host attaches the
 * controls to the dialog, initialises it, and detaches it before they are destroyed.
 */
#include "plotmere/dialogs/engine/fake_controls.h"

#include <algorithm>
#include <utility>

#include "platform/ui/menu.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/dialogs/controls/style_combos.h"
#include "plotmere/dialogs/engine/custom_controls.h"
#include "plotmere/dialogs/engine/dialog.h"
#include "plotmere/dialogs/engine/spin_step.h"

namespace dialogs {

using platform::ui::COLORREF;

// Item ids start at 1, so a parent of 0 means a top-level item.
struct FakeControls::TreeNode {
    int32_t item = 0;
    int32_t parent = 0;
    std::string text;
};

// The state of one control of whatever kind; a kind uses just the fields it needs. decl points
// into the dialog's declaration or into m_labelDecls, so both must stay in place while the record
// is used. strings, checks and cells have one entry per row and are inserted, erased and cleared
// together, so a row checked against one of them may index another.
struct FakeControls::Control {
    const ControlDecl* decl = nullptr;
    std::string text;
    int32_t check = 0;
    // -1 for no selection. A colour combo keeps its selection in colors instead.
    int32_t selection = -1;
    std::vector<std::string> strings;
    bool enabled = true;
    bool visible = true;
    int32_t spinLow = 0;
    int32_t spinHigh = 100;
    ButtonPainter painter;
    int32_t invalidations = 0;
    std::unique_ptr<CColorCombo> colors;
    std::unique_ptr<CColorListBox> colorList;
    // Number of entries in a pen, marker or fill style combo, set by FillStyles; the entries
    // themselves aren't kept.
    int32_t styleCount = 0;
    COLORREF fillColor = 0;
    std::vector<int32_t> checks;  // a check list's, by row
    std::vector<TreeNode> tree;   // parents before their children
    // Next id for a tree item. ResetContent leaves it alone, so an id from before a reset doesn't
    // match a later item.
    int32_t nextItem = 1;
    int32_t treeSelection = 0;
    std::unique_ptr<CustomControlSite> site;
    std::unique_ptr<PlainScriptEdit> script;
    // A list view's cells beyond the first column, by row.
    std::vector<std::vector<std::string>> cells;
    int32_t editingRow = -1;
    platform::ui::Menu* menu = nullptr;

    ControlKind Kind() const { return decl->kind; }
    // Colour controls count in their own objects and style combos by styleCount, so code that
    // handles them must not index strings by this count.
    int32_t Count() const {
        if (colors) return colors->GetCount();
        if (colorList) return colorList->GetCount();
        if (styleCount > 0) return styleCount;
        return static_cast<int32_t>(strings.size());
    }
};

FakeControls::FakeControls(const DialogDecl& decl) : m_decl(decl) {
    for (const ControlDecl& declared : decl.controls) {
        Add(declared);
        if (declared.labelId == 0) continue;
        // The label's declaration is held by its own pointer because the record stores its
        // address: the vector may move its pointers as it grows, but the declarations stay put.
        m_labelDecls.push_back(std::make_unique<ControlDecl>(LabelDeclOf(declared)));
        Add(*m_labelDecls.back());
    }
}

// Sets the text just for kinds that show their label themselves. An edit or a list has its label
// beside it, so its text starts empty, as does a static that shows a value.
void FakeControls::Add(const ControlDecl& declared) {
    auto control = std::make_unique<Control>();
    control->decl = &declared;
    if (declared.kind == ControlKind::kColorCombo) {
        control->colors = std::make_unique<CColorCombo>();
    } else if (declared.kind == ControlKind::kColorListBox) {
        control->colorList = std::make_unique<CColorListBox>();
    } else if (declared.kind == ControlKind::kCustom) {
        control->site = CustomControlSite::Make(declared, DialogFont());
    } else if (declared.kind == ControlKind::kScriptEdit) {
        control->script = std::make_unique<PlainScriptEdit>();
    } else if (declared.kind == ControlKind::kButton || declared.kind == ControlKind::kCheck ||
               declared.kind == ControlKind::kRadio || declared.kind == ControlKind::kStatic) {
        if (!declared.showsValue) control->text = declared.label;
    }
    // A later control with the same id replaces the earlier one, so statics that share kIdStatic
    // leave a single record.
    m_controls[declared.id] = std::move(control);
}

FakeControls::~FakeControls() = default;

FakeControls::Control* FakeControls::Find(int32_t id) {
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second.get();
}

const FakeControls::Control* FakeControls::Find(int32_t id) const {
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second.get();
}

// The test for a user's action: the control exists, is enabled and visible, and the dialog hasn't
// ended. Null is refused here, so callers pass Find's result straight in.
bool FakeControls::Usable(const Control* control) const {
    return control != nullptr && control->enabled && control->visible && !m_ended;
}

// Call this after updating the record, because the handler may read it back. Without a receiver
// from SetEvents it does nothing.
void FakeControls::Changed(int32_t id) {
    if (m_events != nullptr) m_events->OnControlChanged(id);
}

// Replaces the whole text. The length limit is applied here and not in SetText: with a textLimit
// of 3, typing 12345 leaves 123, while the dialog itself can set a longer text.
bool FakeControls::Type(int32_t id, const std::string& text) {
    Control* control = Find(id);
    if (!Usable(control)) return false;
    const ControlKind kind = control->Kind();
    if (kind == ControlKind::kScriptEdit) {
        // The whole text selected and typed over.
        control->script->SetSel({0, -1});
        // Changed isn't called on this path: SetEvents has handed the script control the receiver
        // and its id.
        control->script->Type(text);
        m_focus = id;
        return true;
    }
    if (kind != ControlKind::kEdit && kind != ControlKind::kDropDown) return false;
    const int32_t limit = control->decl->textLimit;
    control->text = limit > 0 ? text.substr(0, static_cast<size_t>(limit)) : text;
    m_focus = id;
    Changed(id);
    return true;
}

bool FakeControls::Click(int32_t id) {
    Control* control = Find(id);
    if (!Usable(control)) return false;
    m_focus = id;
    switch (control->Kind()) {
        case ControlKind::kButton:
            // The handler may end the dialog, so nothing touches the record after the command is
            // sent.
            if (m_events != nullptr) m_events->OnControlCommand(id);
            return true;
        case ControlKind::kCheck:
            control->check = control->check != 0 ? 0 : 1;
            Changed(id);
            return true;
        case ControlKind::kRadio:
            // The partner is the group's first button whichever one was clicked, so the loop
            // covers the whole group before the single change is reported. With buttons 10, 11 and
            // 12 all naming 10, a click on 11 leaves the checks at 0, 1, 0.
            for (int32_t member : m_decl.RadioGroup(control->decl->partner)) {
                SetCheck(member, member == id ? 1 : 0);
            }
            Changed(id);
            return true;
        default:
            return false;
    }
}

bool FakeControls::Select(int32_t id, int32_t index) {
    Control* control = Find(id);
    if (!Usable(control) || index < 0 || index >= control->Count()) return false;
    m_focus = id;
    if (control->colors) {
        control->colors->OnSelChange(index);
    } else {
        control->selection = index;
        if (control->Kind() == ControlKind::kDropDown) {
            // A drop-down is exchanged by its text, so picking a row must also copy that row's
            // text. A later Type changes the text without moving the selection.
            control->text = control->strings[static_cast<size_t>(index)];
        }
    }
    Changed(id);
    return true;
}

// Arrives as a command under the control's own id, the same call a button click makes, so the
// dialog tells them apart by id. The focus stays where it was.
bool FakeControls::DoubleClick(int32_t id) {
    Control* control = Find(id);
    if (!Usable(control)) return false;
    if (m_events != nullptr) m_events->OnControlCommand(id);
    return true;
}

// Passes the key on for list-like kinds and changes nothing but the focus here, so an arrow key
// doesn't move the selection by itself.
bool FakeControls::PressKey(int32_t id, uint32_t key) {
    Control* control = Find(id);
    if (!Usable(control)) return false;
    const ControlKind kind = control->Kind();
    if (kind != ControlKind::kListBox && kind != ControlKind::kColorListBox &&
        kind != ControlKind::kCheckList && kind != ControlKind::kDragList &&
        kind != ControlKind::kTree && kind != ControlKind::kListView) {
        return false;
    }
    m_focus = id;
    if (m_events != nullptr) m_events->OnControlKey(id, key);
    return true;
}

bool FakeControls::ToggleCheck(int32_t id, int32_t index) {
    Control* control = Find(id);
    if (!Usable(control) || control->Kind() != ControlKind::kCheckList) return false;
    if (index < 0 || index >= control->Count()) return false;
    m_focus = id;
    int32_t& check = control->checks[static_cast<size_t>(index)];
    check = check != 0 ? 0 : 1;
    Changed(id);
    return true;
}

// The kind needs no check: InsertTreeItem adds nodes to trees alone, so FindNode fails on other
// controls.
bool FakeControls::PickTreeItem(int32_t id, int32_t item) {
    Control* control = Find(id);
    if (!Usable(control) || FindNode(*control, item) == nullptr) return false;
    m_focus = id;
    control->treeSelection = item;
    Changed(id);
    return true;
}

// Here from is a row but to is a gap between rows, from 0 before the first row to the row count
// after the last.
bool FakeControls::Drag(int32_t id, int32_t from, int32_t to) {
    Control* control = Find(id);
    if (!Usable(control) || control->Kind() != ControlKind::kDragList) return false;
    const int32_t count = control->Count();
    if (from < 0 || from >= count || to < 0 || to > count) return false;
    m_focus = id;
    // Both gaps touch the dragged row, so the order would stay the same: the drag is accepted but
    // no change is reported.
    if (to == from || to == from + 1) return true;
    std::vector<std::string>& rows = control->strings;
    const std::string moved = rows[static_cast<size_t>(from)];
    rows.erase(rows.begin() + from);
    // Erasing the row moves the gaps after it down by one. With rows A B C D, dragging row 0 to
    // gap 3 lowers the gap to 2 and gives B C A D; dragging row 3 to gap 1 needs no shift and
    // gives A D B C.
    if (from < to) --to;
    rows.insert(rows.begin() + to, moved);
    control->selection = to;
    Changed(id);
    return true;
}

// Sends the button's command, not the toolbar's id, and refuses a command the toolbar doesn't
// declare.
bool FakeControls::ClickToolButton(int32_t toolbarId, int32_t command) {
    const Control* control = Find(toolbarId);
    if (!Usable(control) || control->Kind() != ControlKind::kToolbar) return false;
    const std::vector<int32_t>& commands = control->decl->commands;
    if (std::find(commands.begin(), commands.end(), command) == commands.end()) return false;
    if (m_events != nullptr) m_events->OnControlCommand(command);
    return true;
}

// Concerns no single control, so it can't go through Usable and tests m_ended itself: a dialog
// that has ended isn't told.
void FakeControls::Deactivate() {
    if (m_events != nullptr && !m_ended) m_events->OnDeactivated();
}

// Steps the number in the partner edit within the spin's range, which is 0 to 100 until
// SetSpinRange changes it. The change is reported under the edit's id, as if it had been typed.
// The spin alone has to be usable; the edit just has to exist.
bool FakeControls::Spin(int32_t spinId, int32_t step) {
    Control* spin = Find(spinId);
    if (!Usable(spin) || spin->Kind() != ControlKind::kSpin) return false;
    Control* buddy = Find(spin->decl->partner);
    if (buddy == nullptr) return false;
    buddy->text = std::to_string(SpinStep(buddy->text, step, spin->spinLow, spin->spinHigh));
    Changed(buddy->decl->id);
    return true;
}

// Runs the control's painter on a fresh image. An unknown id or a control without a painter gives
// the plain background.
std::unique_ptr<platform::ui::ImageContext> FakeControls::Render(int32_t id, int32_t width,
                                                                 int32_t height) const {
    auto dc = std::make_unique<platform::ui::ImageContext>(width, height, 0xC0C0C0);
    const Control* control = Find(id);
    if (control != nullptr && control->painter) control->painter(*dc, {0, 0, width, height});
    return dc;
}

int32_t FakeControls::InvalidateCount(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr ? control->invalidations : 0;
}

std::vector<std::string> FakeControls::GetStrings(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr ? control->strings : std::vector<std::string>{};
}

const CColorCombo* FakeControls::GetColorCombo(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr ? control->colors.get() : nullptr;
}

const CColorListBox* FakeControls::GetColorList(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr ? control->colorList.get() : nullptr;
}

COLORREF FakeControls::GetFillColor(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr ? control->fillColor : 0;
}

bool FakeControls::Has(int32_t id) const {
    return Find(id) != nullptr;
}

// A script control's text lives in its script object, so the record's text field stays unused for
// it, here and in SetText.
std::string FakeControls::GetText(int32_t id) const {
    const Control* control = Find(id);
    if (control == nullptr) return {};
    return control->script ? control->script->GetText() : control->text;
}

void FakeControls::SetText(int32_t id, const std::string& text) {
    Control* control = Find(id);
    if (control == nullptr) return;
    if (control->script) {
        control->script->SetText(text);
    } else {
        control->text = text;
    }
}

std::string FakeControls::GetCaption() const {
    return m_caption;
}

void FakeControls::SetCaption(const std::string& caption) {
    m_caption = caption;
}

void FakeControls::SetEvents(ControlEvents* events) {
    m_events = events;
    for (auto& [id, control] : m_controls) {
        // Script controls hold the receiver themselves, so a change of it must reach each of them,
        // null included.
        if (control->script) control->script->SetOwner(events, id);
    }
}

PlainScriptEdit* FakeControls::GetPlainScriptEdit(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr ? control->script.get() : nullptr;
}

ScriptEditControl* FakeControls::GetScriptEdit(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr ? control->script.get() : nullptr;
}

// Column 0 is the row's string; column 1 onward is in cells at column - 1. A row's cells are empty
// until SetCellText writes to it, so a column beyond them reads as empty text.
std::string FakeControls::GetCellText(int32_t id, int32_t row, int32_t column) const {
    const Control* control = Find(id);
    if (control == nullptr || row < 0 || row >= static_cast<int32_t>(control->strings.size())) {
        return {};
    }
    if (column == 0) return control->strings[static_cast<size_t>(row)];
    const std::vector<std::string>& cells = control->cells[static_cast<size_t>(row)];
    if (column < 0 || column > static_cast<int32_t>(cells.size())) return {};
    return cells[static_cast<size_t>(column - 1)];
}

void FakeControls::SetCellText(int32_t id, int32_t row, int32_t column, const std::string& text) {
    Control* control = Find(id);
    if (control == nullptr || control->Kind() != ControlKind::kListView) return;
    const auto columns = static_cast<int32_t>(control->decl->items.size());
    if (row < 0 || row >= static_cast<int32_t>(control->strings.size())) return;
    if (column < 0 || column >= columns) return;
    if (column == 0) {
        control->strings[static_cast<size_t>(row)] = text;
        return;
    }
    std::vector<std::string>& cells = control->cells[static_cast<size_t>(row)];
    // The declared headers fix the width. With three headers the row gets 2 cells and column 2
    // goes to index 1; cells not yet written become empty strings.
    cells.resize(static_cast<size_t>(columns - 1));
    cells[static_cast<size_t>(column - 1)] = text;
}

// Marks the row as being edited; its text changes in FinishLabelEdit. Calling this again for
// another row drops the first edit without reporting it.
void FakeControls::EditLabel(int32_t id, int32_t row) {
    Control* control = Find(id);
    if (!Usable(control) || control->Kind() != ControlKind::kListView) return;
    if (row < 0 || row >= control->Count()) return;
    control->editingRow = row;
    m_focus = id;
}

int32_t FakeControls::EditingRow(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr ? control->editingRow : -1;
}

bool FakeControls::FinishLabelEdit(int32_t id, const std::optional<std::string>& text) {
    Control* control = Find(id);
    if (control == nullptr || control->editingRow < 0) return false;
    // Cleared before the event is sent, so a handler that calls EditLabel starts a new edit that
    // isn't wiped afterwards.
    const int32_t row = std::exchange(control->editingRow, -1);
    if (text) control->strings[static_cast<size_t>(row)] = *text;
    // No text means the edit was cancelled: the row keeps its old text and the handler gets a null
    // pointer. Otherwise the pointer is to the caller's text and must not be kept after the call.
    if (m_events != nullptr) m_events->OnLabelEdited(id, row, text ? &*text : nullptr);
    return true;
}

// The menu is borrowed: the record holds a bare pointer, so the menu must outlive its use here.
void FakeControls::SetMenu(int32_t id, platform::ui::Menu* menu) {
    Control* control = Find(id);
    if (control != nullptr && control->Kind() == ControlKind::kMenuBar) control->menu = menu;
}

const platform::ui::Menu* FakeControls::GetMenu(int32_t menuBarId) const {
    const Control* control = Find(menuBarId);
    return control != nullptr ? control->menu : nullptr;
}

// Acts as a user who opens the drop-down that holds the command and then picks it. Top-level
// entries that aren't popups are passed over.
bool FakeControls::ChooseMenuItem(int32_t menuBarId, uint32_t command) {
    const Control* control = Find(menuBarId);
    if (!Usable(control) || control->menu == nullptr) return false;
    for (int32_t i = 0; i < control->menu->GetItemCount(); ++i) {
        platform::ui::Menu::Item* top = control->menu->ItemAt(i);
        if (!top->IsPopup() || top->popup->FindItem(command) == nullptr) continue;
        if (m_events != nullptr) m_events->OnMenuPopup(*top->popup);
        // Looked up again because the popup handler may have greyed, removed or replaced the item.
        // One that is gone or grey now can't be chosen.
        const platform::ui::Menu::Item* item = top->popup->FindItem(command);
        if (item == nullptr || item->grayed) return false;
        if (m_events != nullptr) m_events->OnControlCommand(static_cast<int32_t>(command));
        return true;
    }
    return false;
}

int32_t FakeControls::GetCheck(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr ? control->check : 0;
}

// Any state but 0 is stored as 1. Click uses this for the buttons of a radio group, so that the
// group causes one change event and not one per button.
void FakeControls::SetCheck(int32_t id, int32_t state) {
    if (Control* control = Find(id)) control->check = state != 0 ? 1 : 0;
}

int32_t FakeControls::GetCurSel(int32_t id) const {
    const Control* control = Find(id);
    if (control == nullptr) return -1;
    if (control->colors) return control->colors->GetCurSel();
    return control->selection;
}

// Works on disabled and hidden controls too and reports no change, unlike Select. An index out of
// range clears the selection; a colour combo is left alone.
void FakeControls::SetCurSel(int32_t id, int32_t index) {
    Control* control = Find(id);
    if (control == nullptr || control->colors) return;
    control->selection = index >= 0 && index < control->Count() ? index : -1;
}

int32_t FakeControls::GetCount(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr ? control->Count() : 0;
}

// Empties the rows, the tree and the selection. The entries of colour combos and the count of
// style combos stay.
void FakeControls::ResetContent(int32_t id) {
    Control* control = Find(id);
    if (control == nullptr) return;
    control->strings.clear();
    control->checks.clear();
    control->cells.clear();
    control->tree.clear();
    control->treeSelection = 0;
    if (control->colorList) control->colorList->RemoveAll();
    control->selection = -1;
}

void FakeControls::AddString(int32_t id, const std::string& text) {
    InsertString(id, -1, text);
}

// A negative index, or one past the end, appends; AddString relies on that by passing -1. The
// three row vectors must grow at the same place, or checks and cells would belong to the wrong
// rows.
void FakeControls::InsertString(int32_t id, int32_t index, const std::string& text) {
    Control* control = Find(id);
    if (control == nullptr) return;
    const auto count = static_cast<int32_t>(control->strings.size());
    if (index < 0 || index > count) index = count;
    control->strings.insert(control->strings.begin() + index, text);
    control->checks.insert(control->checks.begin() + index, 0);
    control->cells.insert(control->cells.begin() + index, std::vector<std::string>());
    // Keeps the same row selected: with row 2 selected, inserting at 0 or 2 makes it 3, while
    // inserting at 3 leaves it. No selection is -1, below any index, so it stays.
    if (control->selection >= index) ++control->selection;
}

std::string FakeControls::GetItemText(int32_t id, int32_t index) const {
    const Control* control = Find(id);
    if (control == nullptr || index < 0 || index >= static_cast<int32_t>(control->strings.size())) {
        return {};
    }
    return control->strings[static_cast<size_t>(index)];
}

int32_t FakeControls::GetItemCheck(int32_t id, int32_t index) const {
    const Control* control = Find(id);
    if (control == nullptr || index < 0 || index >= static_cast<int32_t>(control->checks.size())) {
        return 0;
    }
    return control->checks[static_cast<size_t>(index)];
}

void FakeControls::SetItemCheck(int32_t id, int32_t index, int32_t state) {
    Control* control = Find(id);
    if (control == nullptr || index < 0 || index >= static_cast<int32_t>(control->checks.size())) {
        return;
    }
    control->checks[static_cast<size_t>(index)] = state != 0 ? 1 : 0;
}

const FakeControls::TreeNode* FakeControls::FindNode(const Control& control, int32_t item) const {
    for (const TreeNode& node : control.tree) {
        if (node.item == item) return &node;
    }
    return nullptr;
}

// Returns 0 on failure, an id no item has. Refusing an unknown parent is what keeps parents ahead
// of their children in the tree vector.
int32_t FakeControls::InsertTreeItem(int32_t id, int32_t parent, const std::string& text) {
    Control* control = Find(id);
    if (control == nullptr || control->Kind() != ControlKind::kTree) return 0;
    if (parent != 0 && FindNode(*control, parent) == nullptr) return 0;
    const int32_t item = control->nextItem++;
    control->tree.push_back({item, parent, text});
    return item;
}

int32_t FakeControls::GetTreeSelection(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr ? control->treeSelection : 0;
}

// An item that isn't in the tree, 0 included, clears the selection. Unlike PickTreeItem this
// reports no change.
void FakeControls::SelectTreeItem(int32_t id, int32_t item) {
    Control* control = Find(id);
    if (control == nullptr) return;
    control->treeSelection = FindNode(*control, item) != nullptr ? item : 0;
}

std::string FakeControls::GetTreeItemText(int32_t id, int32_t item) const {
    const Control* control = Find(id);
    const TreeNode* node = control != nullptr ? FindNode(*control, item) : nullptr;
    return node != nullptr ? node->text : std::string();
}

bool FakeControls::TreeItemHasChildren(int32_t id, int32_t item) const {
    const Control* control = Find(id);
    // Top-level items have 0 as their parent, so without this test item 0 would seem to have
    // children.
    if (control == nullptr || item == 0) return false;
    return std::any_of(control->tree.begin(), control->tree.end(),
                       [item](const TreeNode& node) { return node.parent == item; });
}

platform::ui::Window* FakeControls::GetCustomWindow(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr && control->site ? &control->site->Control() : nullptr;
}

void FakeControls::DeleteString(int32_t id, int32_t index) {
    Control* control = Find(id);
    if (control == nullptr || index < 0 || index >= control->Count()) return;
    if (control->colorList) {
        control->colorList->DeleteItem(index);
    } else if (!control->colors && control->styleCount == 0) {
        control->strings.erase(control->strings.begin() + index);
        control->checks.erase(control->checks.begin() + index);
        control->cells.erase(control->cells.begin() + index);
    }
    // Keeps the selection on its row: with row 3 selected, deleting row 1 makes it 2, and deleting
    // row 3 leaves none.
    if (control->selection == index) {
        control->selection = -1;
    } else if (control->selection > index) {
        --control->selection;
    }
}

void FakeControls::SetAllowTransparent(int32_t id, bool allow) {
    Control* control = Find(id);
    if (control != nullptr && control->colors) control->colors->SetAllowTransparent(allow);
}

void FakeControls::FillColors(int32_t id) {
    Control* control = Find(id);
    if (control != nullptr && control->colors) control->colors->Fill();
}

COLORREF FakeControls::GetColor(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr && control->colors ? control->colors->GetColor() : 0;
}

void FakeControls::SetColor(int32_t id, COLORREF color) {
    Control* control = Find(id);
    if (control != nullptr && control->colors) control->colors->SetColor(color);
}

// Makes a temporary combo of the matching class just to ask how many entries it has, so the count
// follows that class. Until this is called a style combo counts as empty, and Select refuses it.
void FakeControls::FillStyles(int32_t id) {
    Control* control = Find(id);
    if (control == nullptr) return;
    switch (control->Kind()) {
        case ControlKind::kPenStyleCombo:
            control->styleCount = CPenStyleCombo().ItemCount();
            break;
        case ControlKind::kMarkerCombo:
            control->styleCount = CMarkerCombo().ItemCount();
            break;
        case ControlKind::kFillStyleCombo:
            control->styleCount = CFillStyleCombo().ItemCount();
            break;
        default:
            break;
    }
}

void FakeControls::SetFillColor(int32_t id, COLORREF color) {
    if (Control* control = Find(id)) control->fillColor = color;
}

void FakeControls::AddColorItem(int32_t id, const std::string& text, COLORREF first,
                                COLORREF second) {
    Control* control = Find(id);
    if (control != nullptr && control->colorList) control->colorList->AddItem(text, first, second);
}

void FakeControls::InsertColorItem(int32_t id, int32_t index, const std::string& text,
                                   COLORREF first, COLORREF second) {
    Control* control = Find(id);
    if (control != nullptr && control->colorList) {
        control->colorList->InsertItem(index, text, first, second);
    }
}

void FakeControls::SetColorItem(int32_t id, int32_t index, const std::string& text, COLORREF first,
                                COLORREF second) {
    Control* control = Find(id);
    if (control != nullptr && control->colorList) {
        control->colorList->SetItem(index, text, first, second);
    }
}

// The painter replaces any earlier one and is kept until the next call, so whatever it refers to
// must live as long as Render may be called.
void FakeControls::SetPainter(int32_t id, ButtonPainter painter) {
    if (Control* control = Find(id)) control->painter = std::move(painter);
}

// Paints nothing; the count lets a script see through InvalidateCount that a repaint was asked
// for.
void FakeControls::Invalidate(int32_t id) {
    if (Control* control = Find(id)) ++control->invalidations;
}

bool FakeControls::IsEnabled(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr && control->enabled;
}

void FakeControls::Enable(int32_t id, bool enable) {
    Control* control = Find(id);
    if (control == nullptr) return;
    control->enabled = enable;
    // The script control has an enabled state of its own, which must agree with the record's.
    if (control->script) control->script->SetEnabled(enable);
    if (Control* label = Find(control->decl->labelId)) label->enabled = enable;
}

bool FakeControls::IsVisible(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr && control->visible;
}

// Visibility is kept apart from the enabled state, so a control shown again is as enabled or
// disabled as it was. Usable needs both.
void FakeControls::Show(int32_t id, bool show) {
    Control* control = Find(id);
    if (control == nullptr) return;
    control->visible = show;
    if (Control* label = Find(control->decl->labelId)) label->visible = show;
}

int32_t FakeControls::GetFocus() const {
    return m_focus;
}

// A custom control is a window of the stand-in: it takes the keys.
void FakeControls::SetFocus(int32_t id) {
    const Control* control = Find(id);
    if (control == nullptr) return;
    m_focus = id;
    if (control->site) platform::ui::SetFocus(control->site->Control());
}

void FakeControls::SetSpinRange(int32_t id, int32_t low, int32_t high) {
    Control* control = Find(id);
    if (control == nullptr) return;
    control->spinLow = low;
    control->spinHigh = high;
}

platform::ui::Point FakeControls::GetPosition() const {
    return m_position;
}

void FakeControls::MoveTo(platform::ui::Point screen) {
    m_position = screen;
}

// The result is ignored because the host reads it from the dialog. Setting m_ended makes Usable
// refuse the rest of a script's actions.
void FakeControls::EndModal(int32_t) {
    m_ended = true;
}

namespace {

// Keeps a modeless dialog open for as long as the object lives: attached and filled by the
// constructor, detached by the destructor.
class OpenFakeDialog final : public OpenDialog {
public:
    explicit OpenFakeDialog(Dialog& dialog) : m_dialog(dialog), m_controls(dialog.Decl()) {
        // Attaching comes first because InitDialog works on the attached controls.
        m_dialog.Attach(m_controls);
        m_dialog.InitDialog();
    }
    // The destructor's body runs before the members are destroyed, so the dialog lets go of the
    // controls while they still exist.
    ~OpenFakeDialog() override { m_dialog.Detach(); }

private:
    Dialog& m_dialog;
    FakeControls m_controls;
};

}  // namespace

// The caller owns the result, and destroying it closes the dialog. The dialog is held by reference
// and must outlive it.
std::unique_ptr<OpenDialog> OpenOnFakeControls(Dialog& dialog) {
    return std::make_unique<OpenFakeDialog>(dialog);
}

// Plays a whole modal session in one call, with the script in place of a message loop. The
// controls are local, so the dialog must be detached before the return.
int32_t ScriptedFakeHost::Run(Dialog& dialog) {
    FakeControls controls(dialog.Decl());
    dialog.Attach(controls);
    dialog.InitDialog();
    m_script(controls);
    // A script that returns without ending the dialog counts as Cancel, 2.
    const int32_t result = dialog.IsEnded() ? dialog.GetResult() : 2;
    dialog.Detach();
    return result;
}

}  // namespace dialogs
