#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/dialogs/controls/owner_draw.h"

namespace dialogs {

// What a control tells its dialog: a button pressed, or the user changed a
// value (typed, picked, ticked). Values set by the program raise nothing.
class ControlEvents {
public:
    virtual ~ControlEvents() = default;
    virtual void OnControlCommand(int32_t id) = 0;
    virtual void OnControlChanged(int32_t id) = 0;
    // A key pressed in a list (virtual key codes, kVkDelete and the like).
    virtual void OnControlKey(int32_t id, uint32_t key) = 0;
};

// The controls of one open dialog, by id. A dialog's exchange, checks and
// rules run only through this, so they behave the same on real widgets and on
// the in-memory fake. Calls naming an id the dialog does not have do nothing
// and read as empty.
class ControlAccess {
public:
    virtual ~ControlAccess() = default;

    virtual void SetEvents(ControlEvents* events) = 0;
    virtual bool Has(int32_t id) const = 0;

    virtual std::string GetCaption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;

    // Edits, statics, buttons and the text of drop-down combos.
    virtual std::string GetText(int32_t id) const = 0;
    virtual void SetText(int32_t id, const std::string& text) = 0;

    // Check boxes and radio buttons: 0 or 1.
    virtual int32_t GetCheck(int32_t id) const = 0;
    virtual void SetCheck(int32_t id, int32_t state) = 0;

    // Combos and list boxes of any kind; -1 is no selection.
    virtual int32_t GetCurSel(int32_t id) const = 0;
    virtual void SetCurSel(int32_t id, int32_t index) = 0;
    virtual int32_t GetCount(int32_t id) const = 0;
    virtual void ResetContent(int32_t id) = 0;
    virtual void AddString(int32_t id, const std::string& text) = 0;
    // Any list, colour lists too; an index outside the list changes nothing.
    virtual void DeleteString(int32_t id, int32_t index) = 0;

    // Colour combos. Allow-transparent takes effect at the next Fill.
    virtual void SetAllowTransparent(int32_t id, bool allow) = 0;
    virtual void FillColors(int32_t id) = 0;
    virtual platform::ui::COLORREF GetColor(int32_t id) const = 0;
    virtual void SetColor(int32_t id, platform::ui::COLORREF color) = 0;

    // Pen, marker and fill-style combos get their item values; the fill combo
    // paints in its fill colour.
    virtual void FillStyles(int32_t id) = 0;
    virtual void SetFillColor(int32_t id, platform::ui::COLORREF color) = 0;

    // Colour list boxes; second colour kColorNone for a single swatch.
    virtual void AddColorItem(int32_t id, const std::string& text, platform::ui::COLORREF first,
                              platform::ui::COLORREF second) = 0;
    virtual void InsertColorItem(int32_t id, int32_t index, const std::string& text,
                                 platform::ui::COLORREF first, platform::ui::COLORREF second) = 0;
    // Replaces one row's text and colours; an index outside the list changes
    // nothing.
    virtual void SetColorItem(int32_t id, int32_t index, const std::string& text,
                              platform::ui::COLORREF first, platform::ui::COLORREF second) = 0;

    // Owner-drawn buttons (the samples) paint through the painter.
    virtual void SetPainter(int32_t id, ButtonPainter painter) = 0;
    virtual void Invalidate(int32_t id) = 0;

    virtual bool IsEnabled(int32_t id) const = 0;
    virtual void Enable(int32_t id, bool enable) = 0;
    virtual bool IsVisible(int32_t id) const = 0;
    virtual void Show(int32_t id, bool show) = 0;
    virtual int32_t GetFocus() const = 0;
    virtual void SetFocus(int32_t id) = 0;

    virtual void SetSpinRange(int32_t id, int32_t low, int32_t high) = 0;

    // Closes the window with the result; the modal run then returns it.
    virtual void EndModal(int32_t result) = 0;
};

}  // namespace dialogs
