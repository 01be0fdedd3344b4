#include "plotmere/dialogs/engine/fake_controls.h"

#include "plotmere/dialogs/controls/style_combos.h"
#include "plotmere/dialogs/engine/dialog.h"
#include "plotmere/dialogs/engine/spin_step.h"

namespace dialogs {

using platform::ui::COLORREF;

struct FakeControls::Control {
    const ControlDecl* decl = nullptr;
    std::string text;
    int32_t check = 0;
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
    int32_t styleCount = 0;
    COLORREF fillColor = 0;

    ControlKind Kind() const { return decl->kind; }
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
        m_labelDecls.push_back(std::make_unique<ControlDecl>(LabelDeclOf(declared)));
        Add(*m_labelDecls.back());
    }
}

void FakeControls::Add(const ControlDecl& declared) {
    auto control = std::make_unique<Control>();
    control->decl = &declared;
    if (declared.kind == ControlKind::kColorCombo) {
        control->colors = std::make_unique<CColorCombo>();
    } else if (declared.kind == ControlKind::kColorListBox) {
        control->colorList = std::make_unique<CColorListBox>();
    } else if (declared.kind == ControlKind::kButton || declared.kind == ControlKind::kCheck ||
               declared.kind == ControlKind::kRadio || declared.kind == ControlKind::kStatic) {
        control->text = declared.label;
    }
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

bool FakeControls::Usable(const Control* control) const {
    return control != nullptr && control->enabled && control->visible && !m_ended;
}

void FakeControls::Changed(int32_t id) {
    if (m_events != nullptr) m_events->OnControlChanged(id);
}

bool FakeControls::Type(int32_t id, const std::string& text) {
    Control* control = Find(id);
    if (!Usable(control)) return false;
    const ControlKind kind = control->Kind();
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
            if (m_events != nullptr) m_events->OnControlCommand(id);
            return true;
        case ControlKind::kCheck:
            control->check = control->check != 0 ? 0 : 1;
            Changed(id);
            return true;
        case ControlKind::kRadio:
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
            control->text = control->strings[static_cast<size_t>(index)];
        }
    }
    Changed(id);
    return true;
}

bool FakeControls::DoubleClick(int32_t id) {
    Control* control = Find(id);
    if (!Usable(control)) return false;
    if (m_events != nullptr) m_events->OnControlCommand(id);
    return true;
}

bool FakeControls::PressKey(int32_t id, uint32_t key) {
    Control* control = Find(id);
    if (!Usable(control)) return false;
    const ControlKind kind = control->Kind();
    if (kind != ControlKind::kListBox && kind != ControlKind::kColorListBox) return false;
    m_focus = id;
    if (m_events != nullptr) m_events->OnControlKey(id, key);
    return true;
}

bool FakeControls::Spin(int32_t spinId, int32_t step) {
    Control* spin = Find(spinId);
    if (!Usable(spin) || spin->Kind() != ControlKind::kSpin) return false;
    Control* buddy = Find(spin->decl->partner);
    if (buddy == nullptr) return false;
    buddy->text = std::to_string(SpinStep(buddy->text, step, spin->spinLow, spin->spinHigh));
    Changed(buddy->decl->id);
    return true;
}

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

std::string FakeControls::GetText(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr ? control->text : std::string();
}

void FakeControls::SetText(int32_t id, const std::string& text) {
    if (Control* control = Find(id)) control->text = text;
}

int32_t FakeControls::GetCheck(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr ? control->check : 0;
}

void FakeControls::SetCheck(int32_t id, int32_t state) {
    if (Control* control = Find(id)) control->check = state != 0 ? 1 : 0;
}

int32_t FakeControls::GetCurSel(int32_t id) const {
    const Control* control = Find(id);
    if (control == nullptr) return -1;
    if (control->colors) return control->colors->GetCurSel();
    return control->selection;
}

void FakeControls::SetCurSel(int32_t id, int32_t index) {
    Control* control = Find(id);
    if (control == nullptr || control->colors) return;
    control->selection = index >= 0 && index < control->Count() ? index : -1;
}

int32_t FakeControls::GetCount(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr ? control->Count() : 0;
}

void FakeControls::ResetContent(int32_t id) {
    Control* control = Find(id);
    if (control == nullptr) return;
    control->strings.clear();
    if (control->colorList) control->colorList->RemoveAll();
    control->selection = -1;
}

void FakeControls::AddString(int32_t id, const std::string& text) {
    if (Control* control = Find(id)) control->strings.push_back(text);
}

void FakeControls::DeleteString(int32_t id, int32_t index) {
    Control* control = Find(id);
    if (control == nullptr || index < 0 || index >= control->Count()) return;
    if (control->colorList) {
        control->colorList->DeleteItem(index);
    } else if (!control->colors && control->styleCount == 0) {
        control->strings.erase(control->strings.begin() + index);
    }
    if (control->selection >= control->Count()) control->selection = -1;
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

void FakeControls::SetPainter(int32_t id, ButtonPainter painter) {
    if (Control* control = Find(id)) control->painter = std::move(painter);
}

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
    if (Control* label = Find(control->decl->labelId)) label->enabled = enable;
}

bool FakeControls::IsVisible(int32_t id) const {
    const Control* control = Find(id);
    return control != nullptr && control->visible;
}

void FakeControls::Show(int32_t id, bool show) {
    Control* control = Find(id);
    if (control == nullptr) return;
    control->visible = show;
    if (Control* label = Find(control->decl->labelId)) label->visible = show;
}

void FakeControls::SetFocus(int32_t id) {
    if (Find(id) != nullptr) m_focus = id;
}

void FakeControls::SetSpinRange(int32_t id, int32_t low, int32_t high) {
    Control* control = Find(id);
    if (control == nullptr) return;
    control->spinLow = low;
    control->spinHigh = high;
}

void FakeControls::EndModal(int32_t) {
    m_ended = true;
}

int32_t ScriptedFakeHost::Run(Dialog& dialog) {
    FakeControls controls(dialog.Decl());
    dialog.Attach(controls);
    dialog.InitDialog();
    m_script(controls);
    const int32_t result = dialog.IsEnded() ? dialog.GetResult() : 2;
    dialog.Detach();
    return result;
}

}  // namespace dialogs
