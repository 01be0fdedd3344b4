#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

// The columns of one row whose cells are highlighted until a deadline on the
// 64-bit monotonic millisecond clock (a 32-bit tick count wraps after 49.7
// days and would end every flash at once, or none).
//
// The list has a lock of its own: the quote callback sets flashes on the
// adapter's thread under the grid's lock, while the flash timer expires them
// and painting reads them on the interface thread under the quote's lock, so
// neither of those locks excludes the other side. The lock is taken last and
// nothing is called while it is held.
class CFlashList {
public:
    // Sets the column's deadline, adding the column when it has none.
    void Set(int32_t column, uint64_t deadline);
    bool Contains(int32_t column) const;
    // Removes every column whose deadline is at or before now; true when any
    // went. Their columns are appended to `ended` when one is given.
    bool Expire(uint64_t now, std::vector<int32_t>* ended = nullptr);
    int32_t GetCount() const;

private:
    struct Flash {
        int32_t column;
        uint64_t deadline;
    };

    mutable std::mutex m_lock;
    std::vector<Flash> m_flashes;
};
