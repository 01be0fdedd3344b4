#pragma once

#include "kqoapi/groups/fnd/fndfr_counted.h"

namespace OstraneLP {

// The representation behind a one-argument functor handle.
template <class A1>
class ctqfr_Vfunc1 : public fndfr_Counted {
public:
    virtual void execute(const A1& argument) const = 0;
};

}  // namespace OstraneLP
