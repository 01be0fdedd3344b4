#pragma once

#include "kqoapi/groups/ctq/ctqfr_vfunc1.h"
#include "kqoapi/groups/fnd/fndf_rephandle.h"
#include "kqoapi/groups/fnd/fnds_assert.h"

namespace OstraneLP {

// A shared one-argument functor: copies share one representation.
template <class A1>
class ctqf_Vfunc1 {
public:
    using Rep = ctqfr_Vfunc1<A1>;

    ctqf_Vfunc1() = default;
    explicit ctqf_Vfunc1(Rep* rep) : d_handle(rep) {}

    // Calling an empty functor is a contract violation; past a handler that
    // returns it does nothing.
    void operator()(const A1& argument) const {
        FNDS_ASSERT(isSet());
        if (!isSet()) return;
        d_handle.rep()->execute(argument);
    }
    bool isSet() const { return d_handle.isSet(); }
    explicit operator bool() const { return isSet(); }
    const Rep* rep() const { return d_handle.rep(); }
    friend bool operator==(const ctqf_Vfunc1& a, const ctqf_Vfunc1& b) {
        return a.d_handle == b.d_handle;
    }

private:
    fndf_RepHandle<Rep> d_handle;
};

}  // namespace OstraneLP
