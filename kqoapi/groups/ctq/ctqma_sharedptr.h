#pragma once

#include <utility>

#include "kqoapi/groups/ctq/ctqma_sharedptrrep.h"
#include "kqoapi/groups/ctq/ctqma_sharedptrrepimpl.h"
#include "kqoapi/groups/fnd/fndma_default.h"

namespace OstraneLP {

// A counted reference: the address of the data and the representation that
// keeps it alive; both null when empty.
template <class TYPE>
class ctqma_SharedPtr {
public:
    ctqma_SharedPtr() = default;
    // Takes over one reference of rep that the caller already holds.
    ctqma_SharedPtr(TYPE* ptr, ctqma_SharedPtr_Rep* rep) noexcept : d_ptr_p(ptr), d_rep_p(rep) {}
    // Shares ptr, which deleter disposes of with the last reference; the
    // representation comes from allocator (null: the default allocator).
    template <class DELETER>
    ctqma_SharedPtr(TYPE* ptr, DELETER deleter, fndma_Allocator* allocator)
        : d_ptr_p(ptr),
          d_rep_p(ctqma_SharedPtr_RepImpl<TYPE, DELETER>::create(
              ptr, std::move(deleter), fndma_Default::allocator(allocator))) {}
    ctqma_SharedPtr(const ctqma_SharedPtr& other) noexcept
        : d_ptr_p(other.d_ptr_p), d_rep_p(other.d_rep_p) {
        if (d_rep_p != nullptr) d_rep_p->acquireRef();
    }
    ctqma_SharedPtr(ctqma_SharedPtr&& other) noexcept
        : d_ptr_p(std::exchange(other.d_ptr_p, nullptr)),
          d_rep_p(std::exchange(other.d_rep_p, nullptr)) {}
    ~ctqma_SharedPtr() { reset(); }

    ctqma_SharedPtr& operator=(ctqma_SharedPtr other) noexcept {
        std::swap(d_ptr_p, other.d_ptr_p);
        std::swap(d_rep_p, other.d_rep_p);
        return *this;
    }

    void reset() noexcept {
        if (d_rep_p != nullptr) d_rep_p->releaseRef();
        d_ptr_p = nullptr;
        d_rep_p = nullptr;
    }

    TYPE* ptr() const { return d_ptr_p; }
    ctqma_SharedPtr_Rep* rep() const { return d_rep_p; }
    int numReferences() const { return d_rep_p != nullptr ? d_rep_p->numReferences() : 0; }
    explicit operator bool() const { return d_ptr_p != nullptr; }

private:
    TYPE* d_ptr_p = nullptr;
    ctqma_SharedPtr_Rep* d_rep_p = nullptr;
};

}  // namespace OstraneLP
