#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "plotmere/dialogs/studies/study_value_mappings.h"
#include "plotmere/studies/base/oscillator_levels.h"

// How a study's parameters show in its property dialog's values, declared
// once per class as a list of bindings: each says how one parameter goes in
// and how it comes back, so the two directions can't drift apart.
//
//   static const DialogBindings<S, V> bindings{
//       param::Length(&S::length, &V::length),
//       param::Interval(&S::interval, &V::interval),
//       param::Style(&S::style, &V::line),
//   };
//
// A binding made over a base class's member binds every class deriving from
// it.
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

    void CopyIn(const S& study, V& values) const {
        for (const DialogBinding<S, V>& binding : m_bindings) binding.in(study, values);
    }
    void CopyOut(S& study, const V& values) const {
        for (const DialogBinding<S, V>& binding : m_bindings) binding.out(study, values);
    }

private:
    std::vector<DialogBinding<S, V>> m_bindings;
};

namespace param {

// Any other conversion: `in(study, values)` and `out(study, values)`.
template <class S, class V, class In, class Out>
DialogBinding<S, V> Custom(In in, Out out) {
    return {std::move(in), std::move(out)};
}

// The value as it is, both ways.
template <class S, class V, class T, class U>
DialogBinding<S, V> Same(T S::*study, U V::*values) {
    return {[=](const S& s, V& v) { v.*values = static_cast<U>(s.*study); },
            [=](S& s, const V& v) { s.*study = static_cast<T>(v.*values); }};
}

// A switch the dialog shows as a check: any value but 0 goes in as 1.
template <class S, class V, class T>
DialogBinding<S, V> Flag(T S::*study, int32_t V::*values) {
    return {[=](const S& s, V& v) { v.*values = s.*study ? 1 : 0; },
            [=](S& s, const V& v) { s.*study = static_cast<T>(v.*values); }};
}

// A length or period from an edit that checks no range: never below 1 back.
template <class S, class V>
DialogBinding<S, V> Length(int32_t S::*study, int32_t V::*values) {
    return {[=](const S& s, V& v) { v.*values = s.*study; },
            [=](S& s, const V& v) { s.*study = dialogs::AtLeastOne(v.*values); }};
}

// A mode or table index: a value outside [low, high] back keeps the study's.
template <class S, class V>
DialogBinding<S, V> Within(int32_t S::*study, int32_t V::*values, int32_t low, int32_t high) {
    return {[=](const S& s, V& v) { v.*values = s.*study; },
            [=](S& s, const V& v) {
                if (v.*values >= low && v.*values <= high) s.*study = v.*values;
            }};
}

// A value held to [low, high] back.
template <class S, class V>
DialogBinding<S, V> Clamped(int32_t S::*study, int32_t V::*values, int32_t low, int32_t high) {
    return {[=](const S& s, V& v) { v.*values = s.*study; },
            [=](S& s, const V& v) { s.*study = std::clamp(v.*values, low, high); }};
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
DialogBinding<S, V> Style(T S::*study, U V::*values) {
    return {[=](const S& s, V& v) { CopyStyle(v.*values, s.*study); },
            [=](S& s, const V& v) { CopyStyle(s.*study, v.*values); }};
}

// The interval code as the interval combo's text.
template <class S, class V>
DialogBinding<S, V> Interval(int32_t S::*study, std::string V::*values) {
    return {[=](const S& s, V& v) { v.*values = dialogs::IntervalToText(s.*study); },
            [=](S& s, const V& v) { s.*study = dialogs::TextToInterval(v.*values); }};
}

// An oscillator's levels as the dialog's band group.
template <class S, class V>
DialogBinding<S, V> Levels(LevelDisplay S::*study, dialogs::BandValues V::*values) {
    return {[=](const S& s, V& v) { v.*values = oscillator_levels::ToBandValues(s.*study); },
            [=](S& s, const V& v) { oscillator_levels::FromBandValues(v.*values, s.*study); }};
}

// A value format code as the price-format list's index.
template <class S, class V>
DialogBinding<S, V> ValueFormat(int32_t S::*study, int32_t V::*values) {
    return {[=](const S& s, V& v) { v.*values = dialogs::ValueFormatToIndex(s.*study); },
            [=](S& s, const V& v) { s.*study = dialogs::IndexToValueFormat(v.*values, s.*study); }};
}

// A pivot strength as the divergence list's index.
template <class S, class V>
DialogBinding<S, V> Strength(int32_t S::*study, int32_t V::*values) {
    return {[=](const S& s, V& v) { v.*values = dialogs::StrengthToIndex(s.*study); },
            [=](S& s, const V& v) { s.*study = dialogs::IndexToStrength(v.*values, s.*study); }};
}

}  // namespace param
