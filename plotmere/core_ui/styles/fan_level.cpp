/*
 * Keeps an ordered list of fan levels, each with a shown flag, a percent and a style, and moves it
 * to and from a tagged file. Save puts the count straight into the outer group, followed by one
 * group per level, and Load follows that order: it reads past the items first, then takes the
 * groups. Levels are held by pointer, so a level's address survives changes to the others.
 */
#include "plotmere/core_ui/styles/fan_level.h"

#include <cmath>

#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/tagged_group_list.h"

CFanLevel::CFanLevel(int32_t shownFlag, double percentValue, platform::ui::COLORREF color)
    : shown(shownFlag), percent(percentValue) {
    // Only the pen colour is set here; the rest of the style keeps its defaults.
    style.m_penColor = color;
}

void CFanLevel::Copy(const CFanLevel& other) {
    shown = other.shown;
    percent = other.percent;
    style.Copy(other.style);
}

CFanLevelList CFanLevelList::Defaults() {
    struct Default {
        int32_t shown;
        double percent;
        platform::ui::COLORREF color;
    };
    static constexpr Default kDefaults[] = {{0, 25.0, 0x808080},
                                            {1, 38.2, 0x808000},
                                            {1, 50.0, 0x008080},
                                            {1, 61.8, 0x0000FF},
                                            {0, 75.0, 0x808080}};
    CFanLevelList levels;
    for (const Default& level : kDefaults) {
        levels.m_levels.push_back(
            std::make_unique<CFanLevel>(level.shown, level.percent, level.color));
    }
    return levels;
}

CFanLevel* CFanLevelList::GetAt(int32_t index) {
    // The sign is tested before the cast to size_t below, which would turn -1 into a huge index.
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_levels[static_cast<size_t>(index)].get();
}

const CFanLevel* CFanLevelList::GetAt(int32_t index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_levels[static_cast<size_t>(index)].get();
}

CFanLevel& CFanLevelList::Add() {
    return *m_levels.emplace_back(std::make_unique<CFanLevel>());
}

bool CFanLevelList::RemoveAt(int32_t index) {
    if (index < 0 || index >= GetCount()) return false;
    m_levels.erase(m_levels.begin() + index);
    return true;
}

void CFanLevelList::Copy(const CFanLevelList& other) {
    // Copying a list onto itself would otherwise clear the levels it is about to read.
    if (&other == this) return;
    Clear();
    for (const auto& level : other.m_levels) Add().Copy(*level);
}

void CFanLevelList::Save(CTaggedFile& file) const {
    file.BeginGroup();
    // Unlike the band array, which wraps its count in a group of its own, this list writes it as a
    // bare item, so the two layouts cannot be read by each other's loader.
    file.WriteInt(kTagCount, GetCount());
    for (const auto& level : m_levels) {
        file.BeginGroup();
        file.BeginGroup();
        file.WriteInt(CFanLevel::kTagShown, level->shown);
        file.WriteDouble(CFanLevel::kTagPercent, level->percent);
        file.EndGroup();
        level->style.Save(file);
        file.EndGroup();
    }
    file.EndGroup();
}

namespace {

// Reads the item group and then the style, as Save writes them. The two items may come in either
// order; if neither is usable, the level stays shown at 50 percent.
void LoadLevel(CTaggedFile& file, CFanLevel& level) {
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        if (item->GetTag() == CFanLevel::kTagShown && item->GetType() == CTaggedItem::kInt) {
            // Kept as read, so a file can bring in values other than 0 and 1.
            level.shown = item->GetInt();
        } else if (item->GetTag() == CFanLevel::kTagPercent &&
                   item->GetType() == CTaggedItem::kDouble && std::isfinite(item->GetDouble())) {
            level.percent = item->GetDouble();
        }
    }
    file.EndGroup();
    level.style.Load(file);
}

}  // namespace

void CFanLevelList::Load(CTaggedFile& file) {
    Clear();
    file.BeginGroup();
    // The count item: written for older readers, which trusted it.
    while (file.ReadItem()) {
    }
    LoadGroupList(file, kEveryGroup, [this](CTaggedFile& f) { LoadLevel(f, Add()); });
    file.EndGroup();
}
