#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/gdi/image_context.h"
#include "plotmere/dialogs/controls/color_combo.h"
#include "plotmere/dialogs/controls/color_list_box.h"
#include "plotmere/dialogs/controls/plain_script_edit.h"
#include "plotmere/dialogs/engine/control_access.h"
#include "plotmere/dialogs/engine/dialog_declaration.h"
#include "plotmere/dialogs/engine/modal_host.h"

namespace platform::ui {
class Menu;
}

namespace dialogs {

// The controls of a declared dialog held in memory, with the user's actions
// (type, click, pick) as calls, so that a dialog's exchange, checks and rules
// run without any window. A disabled or hidden control takes no user action.
class FakeControls final : public ControlAccess {
public:
    explicit FakeControls(const DialogDecl& decl);
    ~FakeControls() override;

    const DialogDecl& Decl() const { return m_decl; }

    // The user's side; false when the control cannot take the action.
    bool Type(int32_t id, const std::string& text);
    bool Click(int32_t id);
    bool Select(int32_t id, int32_t index);
    bool DoubleClick(int32_t id);
    // A key pressed while the list has the focus.
    bool PressKey(int32_t id, uint32_t key);
    bool SpinUp(int32_t spinId) { return Spin(spinId, +1); }
    bool SpinDown(int32_t spinId) { return Spin(spinId, -1); }
    // A click on a check list row's box: the check turns over.
    bool ToggleCheck(int32_t id, int32_t index);
    // A click on a tree item (the handle InsertTreeItem gave).
    bool PickTreeItem(int32_t id, int32_t item);
    // A drag list's row dropped on the row at `to` goes before it (`to` the
    // count: at the end), and is selected; dropping it on itself or just
    // below moves nothing.
    bool Drag(int32_t id, int32_t from, int32_t to);
    // A toolbar button, by its command.
    bool ClickToolButton(int32_t toolbarId, int32_t command);
    // Another window takes the activation.
    void Deactivate();
    // The script edit control, for the user's typing, keys and margin
    // clicks (PlainScriptEdit's user side); null for another control.
    PlainScriptEdit* GetPlainScriptEdit(int32_t id) const;
    // Ends the editing of a list view's row that EditLabel started: the text
    // typed, or nothing for Escape. False when no row is being edited.
    bool FinishLabelEdit(int32_t id, const std::optional<std::string>& text);
    // The row whose first cell is being edited; -1 for none.
    int32_t EditingRow(int32_t id) const;
    // Opens the menu bar's popup that holds the command (its states brought
    // up to date) and chooses the command; false when it is grayed or not
    // there.
    bool ChooseMenuItem(int32_t menuBarId, uint32_t command);
    const platform::ui::Menu* GetMenu(int32_t menuBarId) const;
    // Custom controls are windows of the stand-in: a test drives them with
    // its input dispatchers (window_input.h) through GetCustomWindow.

    // What the user would see.
    std::unique_ptr<platform::ui::ImageContext> Render(int32_t id, int32_t width,
                                                       int32_t height) const;
    int32_t InvalidateCount(int32_t id) const;
    bool IsEnded() const { return m_ended; }
    std::vector<std::string> GetStrings(int32_t id) const;
    const CColorCombo* GetColorCombo(int32_t id) const;
    const CColorListBox* GetColorList(int32_t id) const;
    platform::ui::COLORREF GetFillColor(int32_t id) const;

#include "plotmere/dialogs/engine/control_access_overrides.inc"

private:
    struct Control;
    Control* Find(int32_t id);
    const Control* Find(int32_t id) const;
    bool Usable(const Control* control) const;
    bool Spin(int32_t spinId, int32_t step);
    void Changed(int32_t id);
    void Add(const ControlDecl& declared);
    // The tree node of an item handle; null for none.
    struct TreeNode;
    const TreeNode* FindNode(const Control& control, int32_t item) const;

    const DialogDecl& m_decl;
    // The statics of labels that have ids of their own.
    std::vector<std::unique_ptr<ControlDecl>> m_labelDecls;
    std::map<int32_t, std::unique_ptr<Control>> m_controls;
    ControlEvents* m_events = nullptr;
    std::string m_caption;
    int32_t m_focus = 0;
    bool m_ended = false;
    platform::ui::Point m_position;
};

// Opens a modeless dialog on fake controls, initialised; closing the result
// detaches it.
std::unique_ptr<OpenDialog> OpenOnFakeControls(Dialog& dialog);

// Runs each dialog on fake controls and lets the script play the user; a
// dialog the script leaves open ends as cancelled. Nested dialogs (an
// "Edit..." editor) come to the same script; it tells them apart by Decl().
// A modeless dialog opens on fake controls without the script; a test
// reaches them through the dialog's Controls().
class ScriptedFakeHost final : public ModalHost {
public:
    using Script = std::function<void(FakeControls&)>;
    explicit ScriptedFakeHost(Script script) : m_script(std::move(script)) {}
    int32_t Run(Dialog& dialog) override;

private:
    Script m_script;
};

}  // namespace dialogs
