#pragma once

#include <utility>

#include "kqoapi/groups/fnd/fndfr_counted.h"

namespace OstraneLP {

// A counted reference to a functor representation, or empty. Two handles are
// the same functor when they refer to the same representation.
template <class REP>
class fndf_RepHandle {
public:
    fndf_RepHandle() = default;
    explicit fndf_RepHandle(REP* rep) : d_rep_p(rep) { take(); }
    fndf_RepHandle(const fndf_RepHandle& other) : d_rep_p(other.d_rep_p) { take(); }
    fndf_RepHandle(fndf_RepHandle&& other) noexcept
        : d_rep_p(std::exchange(other.d_rep_p, nullptr)) {}
    ~fndf_RepHandle() { drop(); }

    fndf_RepHandle& operator=(const fndf_RepHandle& other) {
        if (d_rep_p == other.d_rep_p) return *this;
        // Take the new one first: other may be held only through the old.
        REP* rep = other.d_rep_p;
        if (rep != nullptr) fndfr_Counted::acquire(rep);
        drop();
        d_rep_p = rep;
        return *this;
    }
    fndf_RepHandle& operator=(fndf_RepHandle&& other) noexcept {
        if (this == &other) return *this;
        drop();
        d_rep_p = std::exchange(other.d_rep_p, nullptr);
        return *this;
    }

    REP* rep() const { return d_rep_p; }
    bool isSet() const { return d_rep_p != nullptr; }
    friend bool operator==(const fndf_RepHandle& a, const fndf_RepHandle& b) {
        return a.d_rep_p == b.d_rep_p;
    }

private:
    void take() {
        if (d_rep_p != nullptr) fndfr_Counted::acquire(d_rep_p);
    }
    void drop() {
        if (d_rep_p != nullptr) fndfr_Counted::release(d_rep_p);
        d_rep_p = nullptr;
    }

    REP* d_rep_p = nullptr;
};

}  // namespace OstraneLP
