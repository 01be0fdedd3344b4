#pragma once

#include <utility>

#include "kqoapi/groups/ctq/ctqfr_vfunc1.h"

namespace OstraneLP {

// A one-argument functor over a function of two: the second argument is bound
// when the functor is made (the record pool's creator, a function of a
// storage address and the allocator the new object is to use).
template <class FUNC, class A1, class A2>
class ctqfi_Vfunc1F2 : public ctqfr_Vfunc1<A1> {
public:
    ctqfi_Vfunc1F2(FUNC function, A2 bound) : d_function(function), d_bound(std::move(bound)) {}

    void execute(const A1& argument) const override { d_function(argument, d_bound); }

private:
    FUNC d_function;
    A2 d_bound;
};

}  // namespace OstraneLP
