#pragma once

#include "kqoapi/groups/fnd/fndfr_counted.h"

namespace OstraneLP {

// The representation behind a five-argument functor handle.
template <class A1, class A2, class A3, class A4, class A5>
class fndfr_Vfunc5 : public fndfr_Counted {
public:
    virtual void execute(const A1& argument1, const A2& argument2, const A3& argument3,
                         const A4& argument4, const A5& argument5) const = 0;
};

}  // namespace OstraneLP
