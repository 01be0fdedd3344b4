#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/window_handle.h"
#include "plotmere/dialogs/engine/control_access.h"
#include "plotmere/dialogs/engine/data_exchange.h"
#include "plotmere/dialogs/engine/dialog_declaration.h"
#include "plotmere/dialogs/engine/modal_host.h"

class CSampleButton;

namespace dialogs {

// A modal dialog run from its declaration. The host that shows it (real
// widgets or the fake) attaches its controls, calls InitDialog and forwards
// the user's commands and changes; the dialog ends itself with EndDialog.
class Dialog : public ControlEvents {
public:
    explicit Dialog(const DialogDecl& decl);
    ~Dialog() override;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    const DialogDecl& Decl() const { return m_decl; }
    // Shows the dialog through the current modal host; 1 OK, 2 Cancel or the
    // result a button ended it with.
    int32_t DoModal();
    // Shows the dialog modeless: it stays open, its controls reachable
    // through Controls(), until DestroyWindow (or the dialog goes). Nothing
    // when it is open already.
    void Create();
    void DestroyWindow();
    bool IsOpen() const { return m_open != nullptr; }
    // When the dialog opens, its top-left corner goes to the point of the
    // window's client area (a window that has gone by then leaves it where
    // the host puts it).
    void SetPlacement(platform::ui::WindowHandle window, platform::ui::Point client);

    // The host's side.
    void Attach(ControlAccess& controls);
    void Detach();
    // Fills the lists, loads the values, points the samples, sets the spin
    // ranges, applies the rules and focuses the first control.
    void InitDialog();
    bool IsEnded() const { return m_ended; }
    // Between Attach and Detach: the host's controls are there.
    bool IsAttached() const { return m_controls != nullptr; }
    int32_t GetResult() const { return m_result; }
    void OnControlCommand(int32_t id) override;
    void OnControlChanged(int32_t id) override;
    void OnControlKey(int32_t id, uint32_t key) override;
    // Ends a dialog declared to cancel on deactivation as Cancel, unless it
    // is handling a command (a message box of its own takes the activation).
    void OnDeactivated() override;

    // Save: checks every value (message, focus on the field and false at the
    // first refused one) and only then stores them all. Load: fills the controls.
    bool UpdateData(bool save);
    void EndDialog(int32_t result);
    ControlAccess& Controls() { return *m_controls; }
    // A custom control as the object of its class; null when the dialog has
    // no such control.
    template <class W>
    W* CustomControl(int32_t id) const {
        return m_controls != nullptr ? dialogs::CustomControl<W>(*m_controls, id) : nullptr;
    }
    // Enables and shows the controls by the declared rules and current state.
    void ApplyRules();

protected:
    virtual void DoDataExchange(DataExchange& dx);
    // Fills the lists that the declaration does not (before the values load).
    virtual void OnFillLists() {}
    // After the values loaded: samples get their styles here.
    virtual void OnInitDone() {}
    // True when the dialog handled the command itself.
    virtual bool OnCommand(int32_t id);
    virtual void OnChanged(int32_t id);
    virtual void OnKey(int32_t id, uint32_t key);
    virtual void OnOK();
    virtual void OnCancel();

    // Ties a sample button to its control, so it paints there and, when it
    // opens its editor, its "Edit..." button (or a double click on a box)
    // does so. The style dialogs' own samples only show their record.
    void AttachSample(int32_t id, CSampleButton& sample, bool opensEditor = true);
    // Stores one control's value when it is valid, silently; for dialogs that
    // follow the user's typing.
    bool StoreOne(int32_t id);
    // A message box as the program's are captioned; its answer.
    int32_t MessageBox(const std::string& text, uint32_t style = 0) const;

private:
    void FillDeclaredLists();
    void FillIntervals(const ControlDecl& control);
    void SetSpinRanges();
    void FocusFirst();
    void Place();
    int32_t RuleSourceValue(int32_t source);
    void EditSampleOf(int32_t id);

    const DialogDecl& m_decl;
    ControlAccess* m_controls = nullptr;
    struct Sample {
        CSampleButton* button = nullptr;
        bool opensEditor = true;
    };
    std::map<int32_t, Sample> m_samples;
    bool m_ended = false;
    int32_t m_result = 0;
    int32_t m_commandDepth = 0;
    std::unique_ptr<OpenDialog> m_open;
    platform::ui::WindowHandle m_placeIn = platform::ui::kNoWindow;
    platform::ui::Point m_placeAt;
};

}  // namespace dialogs
