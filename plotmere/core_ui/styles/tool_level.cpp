/*
 * Formats, saves and loads percent levels and the ordered list that holds them. A list is written
 * as one group containing a count group and then one group per level, each with the level's values
 * followed by its style. Load walks the same nesting and takes an empty values group as the sign
 * that the levels have run out.
 */
#include "plotmere/core_ui/styles/tool_level.h"

#include <cstdio>

#include "plotmere/core/stream/tagged_file.h"

namespace {

constexpr int32_t kTagCount = 131;

}  // namespace

CToolLevel::CToolLevel(double p, platform::ui::COLORREF color) : percent(p) {
    // Both directions get the same colour, so the level looks alike whichever way its line runs;
    // the marker colours keep their defaults.
    style.m_risingColor = color;
    style.m_fallingColor = color;
}

std::string CToolLevel::Format() const {
    char text[64];
    // %g drops trailing zeros, so 50.0 prints as 50% and 61.8 as 61.8%.
    std::snprintf(text, sizeof text, enabled ? "ON - %g%%" : "OFF - %g%%", percent);
    std::string result = text;
    if (priceLabel) result += " + Price";
    return result;
}

void CToolLevel::SaveValues(CTaggedFile& file) const {
    file.BeginGroup();
    file.WriteInt(kTagEnabled, enabled);
    file.WriteInt(kTagPriceLabel, priceLabel);
    file.WriteDouble(kTagPercent, percent);
    file.EndGroup();
}

bool CToolLevel::LoadValues(CTaggedFile& file) {
    bool present = false;
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        present = true;
        const bool isInt = item->GetType() == CTaggedItem::kInt;
        if (item->GetTag() == kTagEnabled && isInt) enabled = item->GetInt();
        if (item->GetTag() == kTagPriceLabel && isInt) priceLabel = item->GetInt();
        if (item->GetTag() == kTagPercent && item->GetType() == CTaggedItem::kDouble) {
            percent = item->GetDouble();
        }
    }
    file.EndGroup();
    return present;
}

CToolLevelList CToolLevelList::BuiltIn() {
    CToolLevelList list;
    list.Add({0.0, 0x000000});
    list.Add({38.2, 0xFF0000});
    list.Add({50.0, 0x000000});
    list.Add({61.8, 0x008000});
    list.Add({100.0, 0x000000});
    list.Add({161.8, 0x0000FF});
    return list;
}

bool CToolLevelList::RemoveAt(int32_t i) {
    if (i < 0 || i >= GetCount()) return false;
    m_levels.erase(m_levels.begin() + i);
    return true;
}

void CToolLevelList::Save(CTaggedFile& file) const {
    file.BeginGroup();
    file.BeginGroup();
    file.WriteInt(kTagCount, GetCount());
    file.EndGroup();
    for (const CToolLevel& level : m_levels) {
        file.BeginGroup();
        level.SaveValues(file);
        level.style.Save(file);
        file.EndGroup();
    }
    file.EndGroup();
}

void CToolLevelList::Load(CTaggedFile& file) {
    file.BeginGroup();
    bool counted = false;
    int32_t count = 0;
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        if (item->GetTag() != kTagCount || item->GetType() != CTaggedItem::kInt) continue;
        counted = true;
        count = item->GetInt();
    }
    file.EndGroup();
    // Tells a stored count of 0, which empties the list, from a missing count, which leaves it
    // alone.
    if (counted) {
        m_levels.clear();
        for (int32_t i = 0; i < count; ++i) {
            CToolLevel level;
            file.BeginGroup();
            const bool present = level.LoadValues(file);
            if (present) level.style.Load(file);
            file.EndGroup();
            // Breaks after EndGroup, so the groups stay paired. With a count of 6 and four stored
            // levels, the fifth pass stops here and the list holds four.
            if (!present) break;
            m_levels.push_back(level);
        }
    }
    file.EndGroup();
}
