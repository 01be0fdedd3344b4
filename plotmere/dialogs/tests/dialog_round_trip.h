#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "plotmere/dialogs/engine/dialog_declaration.h"
#include "plotmere/dialogs/engine/fake_controls.h"

// A property dialog's round trip as the user sees it: what every control
// shows, and every control changed to another valid value, for tests that
// check an owner gives back what its dialog set.
namespace dialogs::testing {

// What a dialog shows, control by control; numbers as numbers, so that a
// value typed as "2.5" and shown as "2.50" read the same.
using Shown = std::map<int32_t, std::string>;

inline Shown Read(const FakeControls& c) {
    Shown shown;
    for (const ControlDecl& control : c.Decl().controls) {
        const int32_t id = control.id;
        if (!c.IsVisible(id)) continue;
        switch (control.kind) {
            case ControlKind::kEdit:
                shown[id] = control.number == NumberKind::kText
                                ? c.GetText(id)
                                : std::to_string(std::strtod(c.GetText(id).c_str(), nullptr));
                break;
            case ControlKind::kCheck:
            case ControlKind::kRadio:
                shown[id] = std::to_string(c.GetCheck(id));
                break;
            case ControlKind::kDropDown:
                shown[id] = c.GetText(id);
                break;
            case ControlKind::kDropList:
            case ControlKind::kListBox:
            case ControlKind::kPenStyleCombo:
            case ControlKind::kMarkerCombo:
            case ControlKind::kFillStyleCombo:
                shown[id] = std::to_string(c.GetCurSel(id));
                break;
            case ControlKind::kColorCombo:
                shown[id] = std::to_string(c.GetColor(id));
                break;
            default:
                break;
        }
    }
    return shown;
}

// Another valid value for an edit: `steps` up, or down past the top of its
// range.
inline std::string Another(const ControlDecl& control, const std::string& text, int32_t steps) {
    if (control.number == NumberKind::kText) return text + "X";
    const double value = std::strtod(text.c_str(), nullptr);
    const double step = (control.number == NumberKind::kInt ? 1 : 0.5) * steps;
    const bool pastTop = control.check && value + step > control.check->max;
    const double next = pastTop ? value - step : value + step;
    return control.number == NumberKind::kInt ? std::to_string(static_cast<int64_t>(next))
                                              : std::to_string(next);
}

// Another entry of a list: `steps` on, never the one it has.
inline int32_t AnotherEntry(const FakeControls& c, int32_t id, int32_t steps) {
    const int32_t count = c.GetCount(id);
    const int32_t next = (c.GetCurSel(id) + steps) % count;
    return next == c.GetCurSel(id) ? (next + 1) % count : next;
}

// The user changes every control that takes a change, in the order the
// dialog lists them, but the `kept` ones; each by a different amount, so
// that two settings starting alike end apart.
inline void ChangeEverything(FakeControls& c, const std::vector<int32_t>& kept = {}) {
    int32_t steps = 0;
    for (const ControlDecl& control : c.Decl().controls) {
        const int32_t id = control.id;
        if (std::find(kept.begin(), kept.end(), id) != kept.end()) continue;
        if (!c.IsEnabled(id) || !c.IsVisible(id)) continue;
        steps = steps % 4 + 1;
        switch (control.kind) {
            case ControlKind::kEdit:
                c.Type(id, Another(control, c.GetText(id), steps));
                break;
            case ControlKind::kCheck:
                c.Click(id);
                break;
            case ControlKind::kRadio:
                if (!c.GetCheck(id)) c.Click(id);
                break;
            case ControlKind::kDropDown: {
                // The interval lists start with the chart's own interval
                // under two names: the last entry is another.
                const int32_t last = c.GetCount(id) - 1;
                if (last > 0) c.Select(id, c.GetCurSel(id) == last ? 0 : last);
                break;
            }
            case ControlKind::kDropList:
            case ControlKind::kListBox:
            case ControlKind::kColorCombo:
            case ControlKind::kPenStyleCombo:
            case ControlKind::kMarkerCombo:
            case ControlKind::kFillStyleCombo:
                if (c.GetCount(id) > 1) c.Select(id, AnotherEntry(c, id, steps));
                break;
            default:
                break;
        }
    }
}

}  // namespace dialogs::testing
