/*
 * Owns condition sets in an ordered list and holds the program's shared instance, which the free
 * lookup by name searches.
 */
#include "plotmere/windows/conditions/condition_set_list.h"

CConditionSet* CConditionSetList::GetAt(int32_t index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_sets[static_cast<size_t>(index)].get();
}

const CConditionSet* CConditionSetList::GetAt(int32_t index) const {
    // The const_cast only lets both overloads share one range check; the other GetAt changes
    // nothing.
    return const_cast<CConditionSetList*>(this)->GetAt(index);
}

CConditionSet& CConditionSetList::Add(std::unique_ptr<CConditionSet> set) {
    m_sets.push_back(std::move(set));
    return *m_sets.back();
}

const CConditionSet* CConditionSetList::Find(std::string_view name) const {
    for (const auto& set : m_sets) {
        if (set->GetName() == name) return set.get();
    }
    return nullptr;
}

void CConditionSetList::Copy(const CConditionSetList& other) {
    // Without this check, copying a list onto itself would clear the very sets it is about to
    // read.
    if (&other == this) return;
    m_sets.clear();
    for (const auto& set : other.m_sets) {
        auto copy = std::make_unique<CConditionSet>();
        copy->Copy(*set);
        m_sets.push_back(std::move(copy));
    }
    m_flags = other.m_flags;
}

CConditionSetList& GetColumnConditions() {
    // Built on the first call, so it exists whichever caller comes first.
    static CConditionSetList list;
    return list;
}

const CConditionSet* FindConditionSet(std::string_view name) {
    return GetColumnConditions().Find(name);
}
