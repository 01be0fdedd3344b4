#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "plotmere/core/series/bar_interval.h"
#include "plotmere/dialogs/engine/dialog_ids.h"

// How an object's settings show in its property dialog's values, declared
// once per class as a list of bindings: each says how one setting goes in
// and how it comes back, so the two directions can't drift apart.
//
//   static const DialogBindings<S, V> bindings{
//       param::Length(&S::length, &V::length),
//       param::Interval(&S::interval, &V::interval),
//       param::Style(&S::style, &V::line),
//   };
//
// A binding made over a base class's member binds every class deriving from
// it. The studies add their own kinds (plotmere/studies/base/dialog_bindings.h).
template <class S, class V>
struct DialogBinding {
    std::function<void(const S&, V&)> in;
    std::function<void(S&, const V&)> out;

    DialogBinding(std::function<void(const S&, V&)> copyIn,
                  std::function<void(S&, const V&)> copyOut)
        : in(std::move(copyIn)), out(std::move(copyOut)) {}
    // A base class's binding, for a list of the derived class.
    template <class Base>
    requires(std::derived_from<S, Base> && !std::same_as<S, Base>)
        DialogBinding(const DialogBinding<Base, V>& base)
        : in(base.in), out(base.out) {}
};

template <class S, class V>
class DialogBindings {
public:
    DialogBindings(std::initializer_list<DialogBinding<S, V>> bindings) : m_bindings(bindings) {}

    void CopyIn(const S& object, V& values) const {
        for (const DialogBinding<S, V>& binding : m_bindings) binding.in(object, values);
    }
    void CopyOut(S& object, const V& values) const {
        for (const DialogBinding<S, V>& binding : m_bindings) binding.out(object, values);
    }

private:
    std::vector<DialogBinding<S, V>> m_bindings;
};

namespace param {

// Any other conversion: `in(object, values)` and `out(object, values)`.
template <class S, class V, class In, class Out>
DialogBinding<S, V> Custom(In in, Out out) {
    return {std::move(in), std::move(out)};
}

// The bindings of a part the object holds (a settings record), for the
// object's list.
template <class S, class P, class V>
DialogBinding<S, V> Part(P S::*part, DialogBindings<P, V> bindings) {
    return {[=](const S& s, V& v) { bindings.CopyIn(s.*part, v); },
            [=](S& s, const V& v) { bindings.CopyOut(s.*part, v); }};
}

// The value as it is, both ways.
template <class S, class V, class T, class U>
DialogBinding<S, V> Same(T S::*setting, U V::*values) {
    return {[=](const S& s, V& v) { v.*values = static_cast<U>(s.*setting); },
            [=](S& s, const V& v) { s.*setting = static_cast<T>(v.*values); }};
}

// A switch the dialog shows as a check: any value but 0 goes in as 1.
template <class S, class V, class T>
DialogBinding<S, V> Flag(T S::*setting, int32_t V::*values) {
    return {[=](const S& s, V& v) { v.*values = s.*setting ? 1 : 0; },
            [=](S& s, const V& v) { s.*setting = static_cast<T>(v.*values); }};
}

// A length or period from an edit that checks no range: never below 1 back.
template <class S, class V>
DialogBinding<S, V> Length(int32_t S::*setting, int32_t V::*values) {
    return {[=](const S& s, V& v) { v.*values = s.*setting; },
            [=](S& s, const V& v) { s.*setting = std::max(v.*values, 1); }};
}

// A mode or table index: a value outside [low, high] back keeps the setting.
template <class S, class V>
DialogBinding<S, V> Within(int32_t S::*setting, int32_t V::*values, int32_t low, int32_t high) {
    return {[=](const S& s, V& v) { v.*values = s.*setting; },
            [=](S& s, const V& v) {
                if (v.*values >= low && v.*values <= high) s.*setting = v.*values;
            }};
}

// A value held to [low, high] back.
template <class S, class V>
DialogBinding<S, V> Clamped(int32_t S::*setting, int32_t V::*values, int32_t low, int32_t high) {
    return {[=](const S& s, V& v) { v.*values = s.*setting; },
            [=](S& s, const V& v) { s.*setting = std::clamp(v.*values, low, high); }};
}

// Plot styles and level lists copy with Copy, box styles with CopyFrom.
template <class To, class From>
void CopyStyle(To& to, const From& from) {
    if constexpr (requires { to.Copy(from); }) {
        to.Copy(from);
    } else {
        to.CopyFrom(from);
    }
}

// A plot or box style, or a level list, through its sample: a copy each way.
template <class S, class V, class T, class U>
DialogBinding<S, V> Style(T S::*setting, U V::*values) {
    return {[=](const S& s, V& v) { CopyStyle(v.*values, s.*setting); },
            [=](S& s, const V& v) { CopyStyle(s.*setting, v.*values); }};
}

// The interval code as the interval combo's text.
template <class S, class V>
DialogBinding<S, V> Interval(int32_t S::*setting, std::string V::*values) {
    return {[=](const S& s, V& v) { FormatInterval(s.*setting, v.*values); },
            [=](S& s, const V& v) { s.*setting = ParseInterval((v.*values).c_str()); }};
}

}  // namespace param

namespace dialogs {

// The property dialog with the object's settings in its values; on OK they
// go back. Returns the dialog's result.
template <class D, class S, class V>
int32_t RunBoundDialog(D& dialog, const DialogBindings<S, V>& bindings, S& object) {
    bindings.CopyIn(object, dialog.Values());
    const int32_t result = dialog.DoModal();
    if (result == kIdOk) bindings.CopyOut(object, dialog.Values());
    return result;
}

}  // namespace dialogs
