/*
 * Carries values between a dialog's members and its controls, one Value or Bind call per member.
 * Value drops the calls that do not apply, then sends loading to Load and both other modes to
 * Read, which turns the control's content into an ExchangeValue. Validating and storing share that
 * reading path, so both parse and check ranges, but only storing calls back into the member. The
 * first failure is kept in m_failedId and m_message and turns the later calls of the pass into
 * no-ops. Nothing resets it, so each pass needs a new object.
 */
#include "plotmere/dialogs/engine/data_exchange.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

namespace dialogs {
namespace {

// Judges the tail that strtoll or strtod left unread: "12 " passes, "12x" and "12 3" do not.
bool OnlyBlanksFrom(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return *p == '\0';
}

// Accepts a text only when all of it is one decimal integer. strtoll skips leading white space
// itself, so " 42 " gives 42, while "4.5" stops at the point and is refused. On failure out is
// left alone.
bool ParseInt(const std::string& text, int64_t& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoll reports overflow through errno but never clears it, so an ERANGE left by an earlier
    // call would refuse a good number.
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE || !OnlyBlanksFrom(end)) return false;
    // The value travels in 64 bits but has to fit 32: 3000000000 is refused here instead of being
    // mangled by the cast to a 32-bit member.
    if (value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    out = value;
    return true;
}

// Works as ParseInt does, but takes fractions and exponents. The decimal separator is the one of
// the current C locale.
bool ParseDouble(const std::string& text, double& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE || !OnlyBlanksFrom(end)) return false;
    // strtod takes "nan" and "inf": a NaN would pass every range check and
    // reach the studies as a length or a level.
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

// The cast drops the fraction, so a bound of 1000 prints as "1000"; to_string on the double itself
// would give "1000.000000".
std::string FormatInt(double value) {
    return std::to_string(static_cast<int64_t>(value));
}

// Kinds whose exchanged value is a position, where a negative number means no choice. The
// drop-down is left out because it exchanges text, the colour combo because it exchanges a colour.
// A new list kind read through GetCurSel belongs here, or its -1 reaches the member.
bool IsIndexKind(ControlKind kind) {
    switch (kind) {
        case ControlKind::kRadio:
        case ControlKind::kDropList:
        case ControlKind::kListBox:
        case ControlKind::kPenStyleCombo:
        case ControlKind::kMarkerCombo:
        case ControlKind::kFillStyleCombo:
        case ControlKind::kColorListBox:
            return true;
        default:
            return false;
    }
}

int32_t AsInt(const ExchangeValue& value) {
    return FromExchange<int32_t>(value);
}

}  // namespace

// Fifteen significant digits show 0.1 as "0.1" and 20.0 as "20". A double that needs more digits
// comes back rounded when the shown text is saved.
std::string FormatExchangeNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::string IntRangeMessage(const Range& range) {
    return "Please enter an integer between " + FormatInt(range.min) + " and " +
           FormatInt(range.max) + ".";
}

std::string DoubleRangeMessage(const Range& range) {
    return "Please enter a number between " + FormatExchangeNumber(range.min) + " and " +
           FormatExchangeNumber(range.max) + ".";
}

// Keeps references only, so the controls and the declaration must outlive the pass.
DataExchange::DataExchange(Mode mode, ControlAccess& controls, const DialogDecl& decl)
    : m_mode(mode), m_controls(controls), m_decl(decl) {}

void DataExchange::Value(int32_t id, const ExchangeValue& current,
                         const std::function<void(const ExchangeValue&)>& store) {
    // Zero in m_only means no limit, so a control with id 0 cannot be singled out.
    if (Failed() || (m_only != 0 && id != m_only)) return;
    const ControlDecl* control = m_decl.Find(id);
    if (control == nullptr || !m_controls.Has(id)) return;
    if (m_mode == Mode::kLoad) {
        Load(*control, current);
        return;
    }
    // A hidden control shows nothing the user could have meant: its member
    // keeps its value, and a stale entry there never blocks OK.
    if (!m_controls.IsVisible(id)) return;
    ExchangeValue read;
    if (!Read(*control, read)) return;
    // An empty list or a group with nothing chosen keeps the member's index,
    // so that no caller indexes its list with -1.
    if (IsIndexKind(control->kind) && FromExchange<int64_t>(read) < 0) return;
    // When validating, the work is done once Read has succeeded, and the member stays untouched.
    if (m_mode == Mode::kStore) store(read);
}

void DataExchange::Load(const ControlDecl& control, const ExchangeValue& current) {
    switch (control.kind) {
        case ControlKind::kEdit:
            // The type of the member picks the format here, not the declared number kind.
            if (const double* d = std::get_if<double>(&current)) {
                m_controls.SetText(control.id, FormatExchangeNumber(*d));
            } else if (const int64_t* i = std::get_if<int64_t>(&current)) {
                m_controls.SetText(control.id, std::to_string(*i));
            } else {
                m_controls.SetText(control.id, std::get<std::string>(current));
            }
            return;
        case ControlKind::kDropDown:
        case ControlKind::kStatic:
        case ControlKind::kScriptEdit:
            // A number bound to one of these kinds would show as an empty text, because
            // FromExchange does not convert numbers to strings.
            m_controls.SetText(control.id, FromExchange<std::string>(current));
            return;
        case ControlKind::kCheck:
            m_controls.SetCheck(control.id, AsInt(current));
            return;
        case ControlKind::kRadio: {
            const std::vector<int32_t> group = m_decl.RadioGroup(control.id);
            for (size_t i = 0; i < group.size(); ++i) {
                // Every button is written, so the earlier choice is cleared: index 2 of three
                // gives 0, 0, 1. An index outside the group clears them all.
                m_controls.SetCheck(group[i], static_cast<int32_t>(i) == AsInt(current) ? 1 : 0);
            }
            return;
        }
        case ControlKind::kColorCombo:
            m_controls.SetColor(control.id, FromExchange<platform::ui::COLORREF>(current));
            return;
        default:
            m_controls.SetCurSel(control.id, AsInt(current));
            return;
    }
}

bool DataExchange::Read(const ControlDecl& control, ExchangeValue& out) {
    switch (control.kind) {
        case ControlKind::kEdit:
            if (control.number != NumberKind::kText) return ReadNumber(control, out);
            out = m_controls.GetText(control.id);
            return true;
        case ControlKind::kDropDown:
        case ControlKind::kStatic:
        case ControlKind::kScriptEdit:
            out = m_controls.GetText(control.id);
            return true;
        case ControlKind::kCheck:
            out = int64_t{m_controls.GetCheck(control.id)};
            return true;
        case ControlKind::kRadio: {
            const std::vector<int32_t> group = m_decl.RadioGroup(control.id);
            // Stays -1 when no button is checked, which Value then drops. The loop ends at the
            // first checked button.
            int64_t index = -1;
            for (size_t i = 0; i < group.size() && index < 0; ++i) {
                if (m_controls.GetCheck(group[i]) != 0) index = static_cast<int64_t>(i);
            }
            out = index;
            return true;
        }
        case ControlKind::kColorCombo:
            out = int64_t{m_controls.GetColor(control.id)};
            return true;
        default:
            out = int64_t{m_controls.GetCurSel(control.id)};
            return true;
    }
}

bool DataExchange::ReadNumber(const ControlDecl& control, ExchangeValue& out) {
    const std::string text = m_controls.GetText(control.id);
    if (control.number == NumberKind::kInt) {
        int64_t value = 0;
        if (!ParseInt(text, value)) {
            Fail(control.id, kNotAnInteger);
            return false;
        }
        // Both bounds are allowed: with 1 to 1000, 1 and 1000 pass while 0 and 1001 fail. Without
        // a declared range only the 32-bit limit of ParseInt applies.
        if (control.check && (value < control.check->min || value > control.check->max)) {
            Fail(control.id, IntRangeMessage(*control.check));
            return false;
        }
        out = value;
        return true;
    }
    double value = 0;
    if (!ParseDouble(text, value)) {
        Fail(control.id, kNotANumber);
        return false;
    }
    if (control.check && (value < control.check->min || value > control.check->max)) {
        Fail(control.id, DoubleRangeMessage(*control.check));
        return false;
    }
    out = value;
    return true;
}

// The id doubles as the failure flag, so it must not be 0, or Failed would still answer false.
void DataExchange::Fail(int32_t id, std::string message) {
    m_failedId = id;
    m_message = std::move(message);
}

}  // namespace dialogs
