#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"

class CTaggedFile;

// One fan line of the Auto Support/Resistance Lines study: whether it shows,
// the percent of a segment's move it retraces, and the style it is drawn in.
class CFanLevel {
public:
    static constexpr int32_t kTagShown = 154;
    static constexpr int32_t kTagPercent = 136;

    CFanLevel() = default;
    CFanLevel(int32_t shownFlag, double percentValue, platform::ui::COLORREF color);
    CFanLevel(const CFanLevel&) = delete;
    CFanLevel& operator=(const CFanLevel&) = delete;

    // The flag, the percent and a deep copy of the style.
    void Copy(const CFanLevel& other);

    int32_t shown = 1;
    double percent = 50.0;
    CPlotStyle style;
};

// The fan levels of a study in their order, each owned by the list.
class CFanLevelList {
public:
    static constexpr int32_t kTagCount = 131;

    CFanLevelList() = default;
    CFanLevelList(const CFanLevelList&) = delete;
    CFanLevelList& operator=(const CFanLevelList&) = delete;
    CFanLevelList(CFanLevelList&&) = default;
    CFanLevelList& operator=(CFanLevelList&&) = default;

    // A new study's levels: 25 (hidden, 0x808080), 38.2 (0x808000), 50
    // (0x008080), 61.8 (0x0000FF) and 75 (hidden, 0x808080).
    static CFanLevelList Defaults();

    int32_t GetCount() const { return static_cast<int32_t>(m_levels.size()); }
    // Null outside the list.
    CFanLevel* GetAt(int32_t index);
    const CFanLevel* GetAt(int32_t index) const;
    // Appends a shown level at 50 percent in a new style and returns it.
    CFanLevel& Add();
    // Removes and frees the level; later levels move up. False, and nothing
    // changes, outside the list.
    bool RemoveAt(int32_t index);
    void Clear() { m_levels.clear(); }
    // Clears, then appends a deep copy of each of the other's levels;
    // copying a list onto itself keeps it.
    void Copy(const CFanLevelList& other);

    // { {131 count} per level { {154 shown, 136 percent} style } }.
    void Save(CTaggedFile& file) const;
    // Clears, then reads every level group the file holds, in order: the
    // count item is not trusted, so a damaged count neither loses levels nor
    // makes the reader allocate for levels that aren't there. In a level's
    // item group other tags, and a percent that is not a finite double, are
    // skipped (the level keeps a new level's value).
    void Load(CTaggedFile& file);

    auto begin() const { return m_levels.begin(); }
    auto end() const { return m_levels.end(); }

private:
    std::vector<std::unique_ptr<CFanLevel>> m_levels;
};
