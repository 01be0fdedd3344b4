#pragma once

#include "kqoapi/groups/ctq/ctqfr_vfunc1.h"

namespace OstraneLP {

// A one-argument functor calling a member operation of an object it does not
// own (a logger's way to make the manager publish every logger).
template <class OBJECT, class MEMBER, class A1>
class ctqfi_Vfunc1M1 : public ctqfr_Vfunc1<A1> {
public:
    ctqfi_Vfunc1M1(OBJECT* object, MEMBER member) : d_object_p(object), d_member(member) {}

    void execute(const A1& argument) const override { (d_object_p->*d_member)(argument); }

private:
    OBJECT* d_object_p;
    MEMBER d_member;
};

}  // namespace OstraneLP
