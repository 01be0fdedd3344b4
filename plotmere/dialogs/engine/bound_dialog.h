#pragma once

#include <utility>
#include <vector>

#include "plotmere/dialogs/engine/binding.h"
#include "plotmere/dialogs/engine/dialog.h"

namespace dialogs {

// A dialog whose values are one plain struct, the contract with its caller:
// the caller fills Values() before DoModal and reads it back after OK.
template <class V, class Base = Dialog>
class BoundDialog : public Base {
public:
    BoundDialog(const DialogDecl& decl, std::vector<Binding<V>> bindings)
        : Base(decl), m_bindings(std::move(bindings)) {}

    V& Values() { return m_values; }
    const V& Values() const { return m_values; }

protected:
    void DoDataExchange(DataExchange& dx) override {
        Base::DoDataExchange(dx);
        for (const Binding<V>& binding : m_bindings) binding.Exchange(dx, m_values);
    }

private:
    std::vector<Binding<V>> m_bindings;
    V m_values{};
};

}  // namespace dialogs
