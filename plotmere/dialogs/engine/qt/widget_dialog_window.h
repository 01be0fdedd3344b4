#pragma once

#include <QDialog>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/dialogs/engine/control_access.h"
#include "plotmere/dialogs/engine/dialog_declaration.h"

class QGridLayout;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace dialogs {

class CustomControlSite;

// The window of a declared dialog on real widgets, laid out in the declared
// order: controls of one group share a group box (below the previous one, or
// beside it when declared so), each control takes a row with its label and
// suffix, a spin sits beside its edit, an "Edit..." button beside its sample
// and a control declared beside another on that one's row; OK, Cancel, Help
// and Remove close the dialog at the bottom.
// Every widget is named by its control id.
class WidgetDialogWindow final : public ControlAccess {
public:
    explicit WidgetDialogWindow(const DialogDecl& decl);
    ~WidgetDialogWindow() override;

    QDialog& Window() { return *m_window; }

#include "plotmere/dialogs/engine/control_access_overrides.inc"

private:
    class DialogWidget;
    struct Entry {
        const ControlDecl* decl = nullptr;
        QWidget* widget = nullptr;
        QLabel* label = nullptr;
    };

    void Build();
    QWidget* Create(const ControlDecl& control, QWidget* parent);
    void Connect(const ControlDecl& control, QWidget* widget);
    void AddRow(QGridLayout& grid, int row, const ControlDecl& control, QWidget* parent);
    // The control's label, when it stands beside the control; null otherwise.
    QLabel* CreateLabel(const ControlDecl& control, QWidget* widget, QWidget* parent);
    const Entry* Find(int32_t id) const;
    template <class W>
    W* As(int32_t id) const;
    void Command(int32_t id);
    void Changed(int32_t id);
    void Key(int32_t id, uint32_t key);
    void ClickRadio(int32_t id);
    void StepSpin(int32_t spinId, int step);
    QWidget* CreateCustom(const ControlDecl& control, QWidget* parent);
    QWidget* CreateToolbar(const ControlDecl& control, QWidget* parent);
    void ConnectLabelEdits(int32_t id, QTreeWidget& list);
    void FillMenu(QMenu& qmenu, const platform::ui::Menu& popup);
    // A check list's or list view's tree widget; null for other controls.
    QTreeWidget* CheckListOf(int32_t id) const;
    QTreeWidget* TreeOf(int32_t id) const;
    QTreeWidgetItem* TreeItem(int32_t id, int32_t item) const;

    const DialogDecl& m_decl;
    std::unique_ptr<QDialog> m_window;
    std::map<int32_t, Entry> m_entries;
    // The statics of labels that have ids of their own.
    std::vector<std::unique_ptr<ControlDecl>> m_labelDecls;
    std::map<int32_t, int32_t> m_companionOf;  // spin or "Edit..." -> the control it sits beside
    ControlEvents* m_events = nullptr;
    int32_t m_focus = 0;
    // Tree items by control and handle.
    std::map<int32_t, std::map<int32_t, QTreeWidgetItem*>> m_treeItems;
    int32_t m_nextTreeItem = 1;
    // List views whose row's first cell the user is editing.
    std::map<int32_t, int32_t> m_editingRows;
    // The custom controls' sites; their widgets sit in the dialog's layout
    // but belong to them, so they go before the dialog's window.
    std::map<int32_t, std::unique_ptr<CustomControlSite>> m_sites;
};

}  // namespace dialogs
