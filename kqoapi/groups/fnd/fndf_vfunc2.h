#pragma once

#include "kqoapi/groups/fnd/fndf_rephandle.h"
#include "kqoapi/groups/fnd/fndfr_vfunc2.h"
#include "kqoapi/groups/fnd/fnds_assert.h"

namespace OstraneLP {

// A shared two-argument functor: copies share one representation.
template <class A1, class A2>
class fndf_Vfunc2 {
public:
    using Rep = fndfr_Vfunc2<A1, A2>;

    fndf_Vfunc2() = default;
    explicit fndf_Vfunc2(Rep* rep) : d_handle(rep) {}

    // Calling an empty functor is a contract violation; past a handler that
    // returns it does nothing.
    void operator()(const A1& argument1, const A2& argument2) const {
        FNDS_ASSERT(isSet());
        if (!isSet()) return;
        d_handle.rep()->execute(argument1, argument2);
    }
    bool isSet() const { return d_handle.isSet(); }
    explicit operator bool() const { return isSet(); }
    const Rep* rep() const { return d_handle.rep(); }
    friend bool operator==(const fndf_Vfunc2& a, const fndf_Vfunc2& b) {
        return a.d_handle == b.d_handle;
    }

private:
    fndf_RepHandle<Rep> d_handle;
};

}  // namespace OstraneLP
