#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/charts/tools/line_tool_group.h"

// The drawing tools a study keeps: one group per symbol, of which the chart's
// current symbol's is current. Switching the chart to another symbol shows
// that symbol's tools.
class CLineToolList {
public:
    CLineToolList();
    ~CLineToolList();
    CLineToolList(const CLineToolList&) = delete;
    CLineToolList& operator=(const CLineToolList&) = delete;

    // The group whose symbol is exactly this one (letter case included)
    // becomes current, or none; then its tools find their bars in the time
    // scale's series, and those with an anchor the series has no bar for are
    // flagged off-series (kept, not drawn). The chart calls it after a symbol
    // or interval change, studies when their data changes.
    void SelectSymbol(const std::string& symbol, const CTimeScale& timeScale);
    // Appends an empty group for the symbol and makes it current.
    CLineToolGroup& AddGroup(const std::string& symbol);
    // Null when no group is current.
    CLineToolGroup* GetCurrentGroup() const { return m_current; }
    int32_t GetGroupCount() const { return static_cast<int32_t>(m_groups.size()); }
    // Null for an index outside the list.
    CLineToolGroup* GetGroup(int32_t index) const;
    // Deletes every group and tool; no group is current.
    void Clear();

    // { {131 group count} { each group's record } }.
    void Save(CTaggedFile& file) const;
    // Replaces the list with the groups the file holds (the count only bounds
    // them); none is current until the next SelectSymbol. False when the
    // list's group is absent.
    bool Load(CTaggedFile& file);

private:
    std::vector<std::unique_ptr<CLineToolGroup>> m_groups;
    CLineToolGroup* m_current = nullptr;
};
