#pragma once

#include <cstdint>
#include <functional>

#include "plotmere/dialogs/engine/data_exchange.h"

namespace dialogs {

// One member of a dialog's value struct tied to one control.
template <class V>
struct Binding {
    int32_t id = 0;
    std::function<ExchangeValue(const V&)> get;
    std::function<void(V&, const ExchangeValue&)> set;

    void Exchange(DataExchange& dx, V& values) const {
        dx.Value(id, get(values), [&](const ExchangeValue& v) { set(values, v); });
    }
};

template <class V, class T>
Binding<V> Bind(int32_t id, T V::*member) {
    return {id, [member](const V& v) { return ToExchange(v.*member); },
            [member](V& v, const ExchangeValue& x) { v.*member = FromExchange<T>(x); }};
}

// For members behind accessors: get(const V&) -> T, set(V&, T).
template <class T, class V, class Get, class Set>
Binding<V> BindAccessors(int32_t id, Get get, Set set) {
    return {id, [get](const V& v) { return ToExchange(static_cast<T>(get(v))); },
            [set](V& v, const ExchangeValue& x) { set(v, FromExchange<T>(x)); }};
}

}  // namespace dialogs
