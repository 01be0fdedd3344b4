#pragma once

#include "plotmere/dialogs/engine/dialog_bindings.h"
#include "plotmere/dialogs/studies/study_value_mappings.h"
#include "plotmere/studies/base/oscillator_levels.h"

// The studies' own kinds of dialog binding, beside the general ones.
namespace param {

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
