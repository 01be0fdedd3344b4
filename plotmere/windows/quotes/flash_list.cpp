/*
 * Keeps at most one deadline per column in a vector guarded by the list's own lock. A flash ends
 * only when Expire removes it, so Contains needs no clock.
 */
#include "plotmere/windows/quotes/flash_list.h"

#include <algorithm>

void CFlashList::Set(int32_t column, uint64_t deadline) {
    std::lock_guard guard(m_lock);
    for (Flash& flash : m_flashes) {
        if (flash.column == column) {
            // A repeated flash replaces the deadline, even with an earlier one.
            flash.deadline = deadline;
            return;
        }
    }
    m_flashes.push_back({column, deadline});
}

bool CFlashList::Contains(int32_t column) const {
    std::lock_guard guard(m_lock);
    return std::any_of(m_flashes.begin(), m_flashes.end(),
                       [column](const Flash& flash) { return flash.column == column; });
}

bool CFlashList::Expire(uint64_t now, std::vector<int32_t>* ended) {
    std::lock_guard guard(m_lock);
    const auto before = m_flashes.size();
    // With now at 500, a deadline of 500 goes and one of 501 stays.
    std::erase_if(m_flashes, [now, ended](const Flash& flash) {
        if (flash.deadline > now) return false;
        if (ended != nullptr) ended->push_back(flash.column);
        return true;
    });
    return m_flashes.size() != before;
}

int32_t CFlashList::GetCount() const {
    std::lock_guard guard(m_lock);
    return static_cast<int32_t>(m_flashes.size());
}
