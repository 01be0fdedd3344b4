#pragma once

#include "kqoapi/groups/fnd/fndfr_counted.h"

namespace OstraneLP {

// The representation behind a two-argument functor handle.
template <class A1, class A2>
class fndfr_Vfunc2 : public fndfr_Counted {
public:
    virtual void execute(const A1& argument1, const A2& argument2) const = 0;
};

}  // namespace OstraneLP
