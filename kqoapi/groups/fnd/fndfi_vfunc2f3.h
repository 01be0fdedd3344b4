#pragma once

#include <utility>

#include "kqoapi/groups/fnd/fndfr_vfunc2.h"

namespace OstraneLP {

// A two-argument functor over a function of three: the third argument is
// bound when the functor is made (the older category-name filter, for the
// adapter that turns it into the current filter form).
template <class FUNC, class A1, class A2, class A3>
class fndfi_Vfunc2F3 : public fndfr_Vfunc2<A1, A2> {
public:
    fndfi_Vfunc2F3(FUNC function, A3 bound) : d_function(function), d_bound(std::move(bound)) {}

    void execute(const A1& argument1, const A2& argument2) const override {
        d_function(argument1, argument2, d_bound);
    }

private:
    FUNC d_function;
    A3 d_bound;
};

}  // namespace OstraneLP
