#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plotmere/core_ui/styles/slope_line_style.h"

class CTaggedFile;

// One price level of a retracement or extension: where it lies as a percent
// of the tool's leg, whether it is drawn and whether its label shows the
// price. The style is the level's pen in the default lists and in the
// Extension Lines dialog; a level line of a tool draws with its own style.
class CToolLevel {
public:
    static constexpr int32_t kTagEnabled = 278;
    static constexpr int32_t kTagPriceLabel = 154;
    static constexpr int32_t kTagPercent = 136;

    CToolLevel() = default;
    CToolLevel(double percent, platform::ui::COLORREF color);

    // The level's list text: "ON - 61.8%" or "OFF - 61.8%", then " + Price"
    // when the label shows the price.
    std::string Format() const;

    // The values group {278 enabled, 154 price label, 136 percent}; the style
    // is not part of it.
    void SaveValues(CTaggedFile& file) const;
    // Items in any order; a missing item keeps its field. False when the
    // group held no item (absent from the file).
    bool LoadValues(CTaggedFile& file);

    bool operator==(const CToolLevel&) const = default;

    int32_t enabled = 1;
    int32_t priceLabel = 1;
    double percent = 0.0;
    CSlopeLineStyle style;
};

// The levels of a retracement or extension, in order.
class CToolLevelList {
public:
    // 0, 38.2, 50, 61.8, 100 and 161.8 percent, each shown with its price, in
    // black, blue, black, green, black and red.
    static CToolLevelList BuiltIn();

    int32_t GetCount() const { return static_cast<int32_t>(m_levels.size()); }
    const CToolLevel& At(int32_t i) const { return m_levels[static_cast<size_t>(i)]; }
    CToolLevel& At(int32_t i) { return m_levels[static_cast<size_t>(i)]; }
    void Add(const CToolLevel& level) { m_levels.push_back(level); }
    // Later levels move up one place; false, and nothing changes, outside
    // the list.
    bool RemoveAt(int32_t i);
    void Clear() { m_levels.clear(); }
    auto begin() const { return m_levels.begin(); }
    auto end() const { return m_levels.end(); }

    // { {131 count} then per level { values group, style record } }.
    void Save(CTaggedFile& file) const;
    // A list group whose count item is read replaces the whole list with the
    // levels the file really holds (the count is only an upper bound); a
    // missing or countless group leaves the list as it was.
    void Load(CTaggedFile& file);

    bool operator==(const CToolLevelList&) const = default;

private:
    std::vector<CToolLevel> m_levels;
};
