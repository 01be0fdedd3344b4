#pragma once

#include "kqoapi/groups/fnd/fndf_rephandle.h"
#include "kqoapi/groups/fnd/fndfr_vfunc5.h"
#include "kqoapi/groups/fnd/fnds_assert.h"

namespace OstraneLP {

// A shared five-argument functor: copies share one representation (the
// logging core's default-threshold-levels callback).
template <class A1, class A2, class A3, class A4, class A5>
class fndf_Vfunc5 {
public:
    using Rep = fndfr_Vfunc5<A1, A2, A3, A4, A5>;

    fndf_Vfunc5() = default;
    explicit fndf_Vfunc5(Rep* rep) : d_handle(rep) {}

    // Calling an empty functor is a contract violation; past a handler that
    // returns it does nothing.
    void operator()(const A1& argument1, const A2& argument2, const A3& argument3,
                    const A4& argument4, const A5& argument5) const {
        FNDS_ASSERT(isSet());
        if (!isSet()) return;
        d_handle.rep()->execute(argument1, argument2, argument3, argument4, argument5);
    }
    bool isSet() const { return d_handle.isSet(); }
    explicit operator bool() const { return isSet(); }
    const Rep* rep() const { return d_handle.rep(); }
    friend bool operator==(const fndf_Vfunc5& a, const fndf_Vfunc5& b) {
        return a.d_handle == b.d_handle;
    }

private:
    fndf_RepHandle<Rep> d_handle;
};

}  // namespace OstraneLP
