#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "plotmere/core/conditions/value_condition.h"
#include "plotmere/core/format/colors.h"

class CSeriesView;
class CTaggedFile;

// An ordered list of value conditions: the first that holds decides.
class CLevelSet {
public:
    static constexpr int32_t kTagCount = 131;

    CLevelSet() = default;
    ~CLevelSet() = default;
    CLevelSet(const CLevelSet&) = delete;
    CLevelSet& operator=(const CLevelSet&) = delete;

    int32_t GetCount() const { return static_cast<int32_t>(m_conditions.size()); }
    // Null outside 0..count-1.
    CValueCondition* GetAt(int32_t index);
    const CValueCondition* GetAt(int32_t index) const;
    CValueCondition& Add(const CValueCondition& condition);

    void RemoveAll() { m_conditions.clear(); }
    // False, and nothing changes, for an index outside 0..count-1.
    bool DeleteAt(int32_t index);
    void Copy(const CLevelSet& other);

    ColorRef GetColor(double x, ColorRef defaultColor) const;
    // Both colours of the first condition that holds, and 1; 0 when none holds.
    int Match(double x, ColorRef& color, int32_t& secondColor) const;
    ColorRef ColorAt(const CSeriesView& series, int32_t bar,
                                   ColorRef defaultColor) const;

    void Save(CTaggedFile& file) const;
    void Load(CTaggedFile& file);

    // Appends built-in set 1..6; any other number does nothing.
    void AddDefaultSet(int set);

private:
    const CValueCondition* FirstHolding(double x) const;

    std::vector<std::unique_ptr<CValueCondition>> m_conditions;
};
