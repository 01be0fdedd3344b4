#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>

#include "plotmere/dialogs/engine/control_access.h"
#include "plotmere/dialogs/engine/dialog_declaration.h"

namespace dialogs {

// A value on its way between a dialog's member and its control: integers
// (also check states, indices and colours), doubles and texts.
using ExchangeValue = std::variant<int64_t, double, std::string>;

template <class T>
ExchangeValue ToExchange(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<double>(value);
    } else {
        return static_cast<int64_t>(value);
    }
}

template <class T>
T FromExchange(const ExchangeValue& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        const std::string* text = std::get_if<std::string>(&value);
        return text != nullptr ? *text : std::string();
    } else if (const double* d = std::get_if<double>(&value)) {
        return static_cast<T>(*d);
    } else if (const int64_t* i = std::get_if<int64_t>(&value)) {
        return static_cast<T>(*i);
    } else {
        return T{};
    }
}

// One pass of a dialog's data exchange. Loading writes the members into the
// controls; validating reads every control and checks it against its declared
// range, stopping at the first that fails; storing writes the controls into
// the members. Saving is validate-then-store, so a refused OK leaves every
// member as it was.
class DataExchange {
public:
    enum class Mode { kLoad, kValidate, kStore };

    DataExchange(Mode mode, ControlAccess& controls, const DialogDecl& decl);

    // Limits the pass to one control, for values that follow every keystroke.
    void SetOnly(int32_t id) { m_only = id; }
    bool Failed() const { return m_failedId != 0; }
    int32_t FailedId() const { return m_failedId; }
    const std::string& Message() const { return m_message; }

    // Exchanges one member by the declared kind of its control; controls the
    // dialog does not declare or have are skipped, and so are hidden ones
    // when saving.
    void Value(int32_t id, const ExchangeValue& current,
               const std::function<void(const ExchangeValue&)>& store);

    template <class T>
    void Bind(int32_t id, T& member) {
        Value(id, ToExchange(member),
              [&member](const ExchangeValue& v) { member = FromExchange<T>(v); });
    }

private:
    void Load(const ControlDecl& control, const ExchangeValue& current);
    // False (with the message set) when the control's content is refused.
    bool Read(const ControlDecl& control, ExchangeValue& out);
    bool ReadNumber(const ControlDecl& control, ExchangeValue& out);
    void Fail(int32_t id, std::string message);

    Mode m_mode;
    ControlAccess& m_controls;
    const DialogDecl& m_decl;
    int32_t m_only = 0;
    int32_t m_failedId = 0;
    std::string m_message;
};

// The platform's texts for numbers that are not numbers or out of range.
std::string FormatExchangeNumber(double value);
std::string IntRangeMessage(const Range& range);
std::string DoubleRangeMessage(const Range& range);
inline constexpr const char* kNotAnInteger = "Please enter an integer.";
inline constexpr const char* kNotANumber = "Please enter a number.";

}  // namespace dialogs
