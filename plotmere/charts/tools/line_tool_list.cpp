/*
 * Owns the tool groups of the different symbols and tracks which one is current. The current group
 * is a plain pointer into the owned ones, so it has to be cleared before they are destroyed. After
 * a load nothing is current until SelectSymbol or AddGroup sets it.
 */
#include "plotmere/charts/tools/line_tool_list.h"

#include "plotmere/core/stream/tagged_file.h"

namespace {

constexpr int32_t kListTagCount = 131;

}  // namespace

CLineToolList::CLineToolList() = default;

CLineToolList::~CLineToolList() = default;

void CLineToolList::SelectSymbol(const std::string& symbol, const CTimeScale& timeScale) {
    // Cleared first, so a symbol without a group leaves no current group instead of the previous
    // symbol's.
    m_current = nullptr;
    for (const auto& group : m_groups) {
        if (group->GetSymbol() != symbol) continue;
        m_current = group.get();
        // Only the chosen group is bound to the series; the others wait until they are selected.
        m_current->BindToSeries(timeScale);
        return;
    }
}

CLineToolGroup& CLineToolList::AddGroup(const std::string& symbol) {
    m_groups.push_back(std::make_unique<CLineToolGroup>(symbol));
    // Groups are held by pointer, so this address stays good when the vector grows.
    m_current = m_groups.back().get();
    return *m_current;
}

CLineToolGroup* CLineToolList::GetGroup(int32_t index) const {
    if (index < 0 || index >= GetGroupCount()) return nullptr;
    return m_groups[static_cast<size_t>(index)].get();
}

void CLineToolList::Clear() {
    m_current = nullptr;
    m_groups.clear();
}

void CLineToolList::Save(CTaggedFile& file) const {
    file.BeginGroup();
    file.BeginGroup();
    file.WriteInt(kListTagCount, GetGroupCount());
    file.EndGroup();
    file.BeginGroup();
    for (const auto& group : m_groups) group->Save(file);
    file.EndGroup();
    file.EndGroup();
}

bool CLineToolList::Load(CTaggedFile& file) {
    Clear();
    bool present = false;
    int32_t count = 0;
    file.BeginGroup();
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        present = true;
        if (item->GetTag() == kListTagCount && item->GetType() == CTaggedItem::kInt) {
            count = item->GetInt();
        }
    }
    file.EndGroup();
    file.BeginGroup();
    for (int32_t i = 0; present && i < count; ++i) {
        auto group = std::make_unique<CLineToolGroup>();
        // The count is just an upper limit: the first absent group ends the loop, and the groups
        // already read are kept.
        if (!group->Load(file)) break;
        m_groups.push_back(std::move(group));
    }
    file.EndGroup();
    file.EndGroup();
    return present;
}
