#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "plotmere/windows/conditions/condition_set.h"

// The named condition sets of list and report columns, in file order, and a
// flag word saved with them. The program has one (GetColumnConditions),
// filled at start-up and replaced whole when the "Conditional Coloring"
// dialog ends with OK. Interface thread only.
class CConditionSetList {
public:
    static constexpr int32_t kDefaultFlags = 1;

    CConditionSetList() = default;
    CConditionSetList(const CConditionSetList&) = delete;
    CConditionSetList& operator=(const CConditionSetList&) = delete;

    int32_t GetCount() const { return static_cast<int32_t>(m_sets.size()); }
    // Null outside 0..count-1.
    CConditionSet* GetAt(int32_t index);
    const CConditionSet* GetAt(int32_t index) const;
    CConditionSet& Add(std::unique_ptr<CConditionSet> set);
    void RemoveAll() { m_sets.clear(); }
    // The first set whose name equals the text exactly (letter case counts), or null.
    const CConditionSet* Find(std::string_view name) const;
    // Replaces the sets and the flag word with copies of the other list's.
    void Copy(const CConditionSetList& other);

    int32_t GetFlags() const { return m_flags; }
    void SetFlags(int32_t flags) { m_flags = flags; }

private:
    std::vector<std::unique_ptr<CConditionSet>> m_sets;
    int32_t m_flags = kDefaultFlags;
};

// The program's one list.
CConditionSetList& GetColumnConditions();

// The program's set of that name (case-sensitive), or null.
const CConditionSet* FindConditionSet(std::string_view name);
