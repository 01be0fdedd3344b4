/*
 * Runs a declared dialog from opening to result. A modal host opens it; Attach must supply the
 * controls before InitDialog fills the lists, loads the members and applies the rules. From then
 * on control events arrive through the OnControl methods, which pass them to overridable hooks and
 * ignore them once m_ended is set. Members and controls meet in DoDataExchange, which UpdateData
 * and StoreOne run in separate passes. EndDialog records the result and tells the controls to
 * close.
 */
#include "plotmere/dialogs/engine/dialog.h"

#include <algorithm>

#include "platform/ui/dialog_service.h"
#include "platform/ui/window/window.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/dialogs/controls/sample_button.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/modal_host.h"

namespace dialogs {
namespace {

bool IsStyleCombo(ControlKind kind) {
    return kind == ControlKind::kPenStyleCombo || kind == ControlKind::kMarkerCombo ||
           kind == ControlKind::kFillStyleCombo;
}

// Kinds not named here may take the focus, push buttons and samples included.
bool TakesFocus(ControlKind kind) {
    return kind != ControlKind::kStatic && kind != ControlKind::kSpin &&
           kind != ControlKind::kIcon && kind != ControlKind::kToolbar &&
           kind != ControlKind::kMenuBar;
}

// The interval list goes into the combo's items; their codes are not kept,
// the combo exchanges its text.
class IntervalItems final : public CIntervalCombo {
public:
    IntervalItems(ControlAccess& controls, int32_t id) : m_controls(controls), m_id(id) {}
    int32_t AddString(const std::string& text) override {
        m_controls.AddString(m_id, text);
        // The new entry's index, given that the combo appends: the third string added to an empty
        // list returns 2.
        return m_controls.GetCount(m_id) - 1;
    }
    void SetItemData(int32_t, int32_t) override {}

private:
    ControlAccess& m_controls;
    int32_t m_id;
};

}  // namespace

Dialog::Dialog(const DialogDecl& decl) : m_decl(decl) {}

Dialog::~Dialog() {
    // The samples, members of the derived dialog, are gone already.
    m_samples.clear();
    // Comes after the samples are cleared, so that a Detach reached while the window closes finds
    // no destroyed button to call.
    m_open.reset();
    if (m_controls != nullptr) m_controls->SetEvents(nullptr);
}

// Clearing the end state first lets the same object be run again; otherwise its events would be
// ignored from the start.
int32_t Dialog::DoModal() {
    m_ended = false;
    m_result = 0;
    return GetModalHost().Run(*this);
}

// A second call while the dialog is open does nothing, so a half-edited dialog is not reset.
void Dialog::Create() {
    if (m_open != nullptr) return;
    m_ended = false;
    m_result = 0;
    m_open = GetModalHost().Open(*this);
}

void Dialog::DestroyWindow() {
    m_open.reset();
}

// Only remembers the place. Place applies it at the end of InitDialog, so a call on an open dialog
// does not move it.
void Dialog::SetPlacement(platform::ui::WindowHandle window, platform::ui::Point client) {
    m_placeIn = window;
    m_placeAt = client;
}

void Dialog::Place() {
    const platform::ui::Window* window = platform::ui::Window::FromHandle(m_placeIn);
    if (window == nullptr) return;
    // ClientToScreen changes its argument, so it works on a copy; m_placeAt stays in client
    // coordinates for the next opening.
    platform::ui::Point at = m_placeAt;
    window->ClientToScreen(at);
    m_controls->MoveTo(at);
}

void Dialog::Attach(ControlAccess& controls) {
    m_controls = &controls;
    m_controls->SetEvents(this);
}

void Dialog::Detach() {
    // The buttons let go while the controls are still attached, before m_controls is cleared.
    for (auto& [id, sample] : m_samples) sample.button->Detach();
    m_samples.clear();
    if (m_controls != nullptr) m_controls->SetEvents(nullptr);
    m_controls = nullptr;
}

// The order matters. Lists are filled before loading, since an index can only be selected once its
// entry exists. Rules follow loading because they read the controls, and focus follows the rules
// because it passes over disabled and hidden controls.
void Dialog::InitDialog() {
    m_controls->SetCaption(m_decl.caption);
    FillDeclaredLists();
    OnFillLists();
    UpdateData(false);
    OnInitDone();
    SetSpinRanges();
    ApplyRules();
    FocusFirst();
    Place();
}

void Dialog::FillDeclaredLists() {
    for (const ControlDecl& control : m_decl.controls) {
        if (!m_controls->Has(control.id)) continue;
        if (control.kind == ControlKind::kColorCombo) {
            // Set first, so that the choice is in force when the colours are filled.
            m_controls->SetAllowTransparent(control.id, control.allowNone);
            m_controls->FillColors(control.id);
        } else if (IsStyleCombo(control.kind)) {
            m_controls->FillStyles(control.id);
        } else if (control.fill != ListFill::kDeclared) {
            FillIntervals(control);
        } else if (!control.items.empty() && control.kind != ControlKind::kListView) {
            m_controls->ResetContent(control.id);
            for (const std::string& item : control.items) m_controls->AddString(control.id, item);
        }
    }
}

void Dialog::FillIntervals(const ControlDecl& control) {
    m_controls->ResetContent(control.id);
    IntervalItems items(*m_controls, control.id);
    // The two other interval fills come from FillIntervalCombo, with or without its default entry;
    // only the daily-and-longer list is built here.
    if (control.fill != ListFill::kDailyAndLonger) {
        FillIntervalCombo(items, control.fill == ListFill::kIntervalsWithDefault);
        return;
    }
    // The codes fall from daily to quarterly, so the loop counts down and includes both ends.
    for (int32_t code = kIntervalDaily; code >= kIntervalQuarterly; --code) {
        std::string text;
        FormatInterval(code, text);
        items.AddString(text);
    }
}

void Dialog::SetSpinRanges() {
    for (const ControlDecl& control : m_decl.controls) {
        if (control.kind != ControlKind::kSpin || !control.spin) continue;
        m_controls->SetSpinRange(control.id, static_cast<int32_t>(control.spin->min),
                                 static_cast<int32_t>(control.spin->max));
    }
}

// Takes the first suitable control in declaration order. If there is none, the focus is left as it
// is.
void Dialog::FocusFirst() {
    for (const ControlDecl& control : m_decl.controls) {
        if (!TakesFocus(control.kind) || !m_controls->Has(control.id)) continue;
        if (!m_controls->IsEnabled(control.id) || !m_controls->IsVisible(control.id)) continue;
        m_controls->SetFocus(control.id);
        return;
    }
}

void Dialog::DoDataExchange(DataExchange&) {}

// Saving runs DoDataExchange twice, first to validate and then to store, so an override should
// bind members without other side effects.
bool Dialog::UpdateData(bool save) {
    if (!save) {
        DataExchange load(DataExchange::Mode::kLoad, *m_controls, m_decl);
        DoDataExchange(load);
        return true;
    }
    DataExchange validate(DataExchange::Mode::kValidate, *m_controls, m_decl);
    DoDataExchange(validate);
    if (validate.Failed()) {
        MessageBox(validate.Message(), platform::ui::kMbIconExclamation);
        // Set after the message box has closed, so that the user lands on the refused entry.
        m_controls->SetFocus(validate.FailedId());
        return false;
    }
    DataExchange store(DataExchange::Mode::kStore, *m_controls, m_decl);
    DoDataExchange(store);
    return true;
}

// Stores a single control without a message on failure, so a number still being typed, such as
// "-", just keeps the old member value. Bad entries elsewhere do not matter here.
bool Dialog::StoreOne(int32_t id) {
    DataExchange validate(DataExchange::Mode::kValidate, *m_controls, m_decl);
    validate.SetOnly(id);
    DoDataExchange(validate);
    if (validate.Failed()) return false;
    DataExchange store(DataExchange::Mode::kStore, *m_controls, m_decl);
    store.SetOnly(id);
    DoDataExchange(store);
    return true;
}

int32_t Dialog::MessageBox(const std::string& text, uint32_t style) const {
    return platform::ui::GetDialogService().MessageBox(nullptr, text, "Plotmere", style);
}

void Dialog::EndDialog(int32_t result) {
    // Set before EndModal, so that events raised while the window closes are ignored.
    m_ended = true;
    m_result = result;
    if (m_controls != nullptr) m_controls->EndModal(result);
}

void Dialog::OnControlCommand(int32_t id) {
    if (m_ended) return;
    // Counts the commands in progress. A message box opened by a handler can deactivate the
    // dialog, and OnDeactivated must not take that for the user leaving.
    ++m_commandDepth;
    // A true result means handled and also suppresses the defaults, even for OK and Cancel.
    if (!OnCommand(id)) {
        if (id == kIdOk) {
            OnOK();
        } else if (id == kIdCancel) {
            OnCancel();
        } else {
            EditSampleOf(id);
        }
    }
    --m_commandDepth;
}

void Dialog::OnDeactivated() {
    if (m_decl.cancelOnDeactivate && !m_ended && m_commandDepth == 0) EndDialog(kIdCancel);
}

void Dialog::OnControlChanged(int32_t id) {
    if (m_ended) return;
    OnChanged(id);
    // Runs after OnChanged, so that the rules see whatever it changed in the controls.
    ApplyRules();
}

void Dialog::OnControlKey(int32_t id, uint32_t key) {
    if (!m_ended) OnKey(id, key);
}

bool Dialog::OnCommand(int32_t) {
    return false;
}

void Dialog::OnChanged(int32_t) {}

void Dialog::OnKey(int32_t, uint32_t) {}

void Dialog::OnOK() {
    // A refused entry leaves the dialog open with its members unchanged.
    if (UpdateData(true)) EndDialog(kIdOk);
}

// Skips the exchange, but values already stored through StoreOne are not rolled back.
void Dialog::OnCancel() {
    EndDialog(kIdCancel);
}

// Needs attached controls, so it belongs in or after InitDialog. The sample is held by pointer and
// must stay alive while attached; attaching another under the same id replaces the entry.
void Dialog::AttachSample(int32_t id, CSampleButton& sample, bool opensEditor) {
    m_samples[id] = {&sample, opensEditor};
    sample.Attach(*m_controls, id);
}

void Dialog::EditSampleOf(int32_t id) {
    const ControlDecl* control = m_decl.Find(id);
    if (control == nullptr) return;
    int32_t sample = 0;
    if (control->kind == ControlKind::kButton) sample = control->partner;
    // A double click on a box sample opens its editor too.
    if (control->kind == ControlKind::kBoxSample) sample = id;
    const auto it = m_samples.find(sample);
    if (it != m_samples.end() && it->second.opensEditor) it->second.button->Edit();
}

// Reduces a source to one number: the check state, the selected index, or the position of the
// checked radio button. An undeclared source or a group with nothing chosen gives -1.
int32_t Dialog::RuleSourceValue(int32_t source) {
    const ControlDecl* control = m_decl.Find(source);
    if (control == nullptr) return -1;
    if (control->kind == ControlKind::kCheck) return m_controls->GetCheck(source);
    if (control->kind != ControlKind::kRadio) return m_controls->GetCurSel(source);
    const std::vector<int32_t> group = m_decl.RadioGroup(control->partner);
    for (size_t i = 0; i < group.size(); ++i) {
        if (m_controls->GetCheck(group[i]) != 0) return static_cast<int32_t>(i);
    }
    return -1;
}

// Each target is set both ways: with when holding 1, checking the source enables it and unchecking
// disables it. If two rules apply the same effect to one target, the later one wins.
void Dialog::ApplyRules() {
    for (const ControlRule& rule : m_decl.rules) {
        const int32_t value = RuleSourceValue(rule.source);
        const bool on = std::find(rule.when.begin(), rule.when.end(), value) != rule.when.end();
        for (int32_t target : rule.targets) {
            if (rule.effect == ControlRule::Effect::kEnable) {
                m_controls->Enable(target, on);
            } else {
                m_controls->Show(target, on);
            }
        }
    }
}

}  // namespace dialogs
