#pragma once

#include "kqoapi/groups/ctq/ctqma_deleter.h"

namespace OstraneLP {

template <class TYPE>
class ctqc_ObjectPool;

// Gives objects back to the pool they were taken from, for shared handles
// whose last reference returns the object instead of destroying it. It is
// also the deleter a ctqma_SharedPtr calls by value.
template <class TYPE, class POOL = ctqc_ObjectPool<TYPE>>
class ctqc_ObjectPoolReleaser : public ctqma_Deleter<TYPE> {
public:
    explicit ctqc_ObjectPoolReleaser(POOL* pool) : d_pool_p(pool) {}

    void deleteObject(TYPE* object) override { d_pool_p->releaseObject(object); }
    void operator()(TYPE* object) { deleteObject(object); }
    POOL* pool() const { return d_pool_p; }

private:
    POOL* d_pool_p;
};

}  // namespace OstraneLP
