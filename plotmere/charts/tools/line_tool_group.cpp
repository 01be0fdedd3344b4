/*
 * Owns one symbol's drawing tools and passes drawing, hit testing and series binding on to them in
 * stored order. Tools enter by being added, inserted or loaded, and each way in turns null away,
 * so the loops use the pointers without a check. Loading creates each tool from its kind item and
 * lets it read the rest of its record. Records that can't become a tool are stepped over, so that
 * the reader stands at the next one.
 */
#include "plotmere/charts/tools/line_tool_group.h"

#include <algorithm>
#include <utility>

#include "plotmere/charts/tools/create_line_tool.h"
#include "plotmere/core/stream/tagged_file.h"

namespace {

constexpr int32_t kTagSymbol = 102;
constexpr int32_t kGroupTagCount = 131;
constexpr int32_t kGroupTagKind = 132;

// Passes over the two groups of a tool record this program can't load.
// False when the first is absent: the tools' group has ended.
bool SkipToolRecord(CTaggedFile& file) {
    // Opening and closing a group without reading its contents is how the record's second group,
    // the lines, is passed over. Both groups must be consumed, or the next kind item would be
    // looked for in the wrong place.
    file.BeginGroup();
    const bool present = file.ReadItem() != nullptr;
    file.EndGroup();
    file.BeginGroup();
    file.EndGroup();
    return present;
}

}  // namespace

CLineToolGroup::CLineToolGroup(std::string symbol) : m_symbol(std::move(symbol)) {}

CLineToolGroup::~CLineToolGroup() = default;

CLineTool* CLineToolGroup::GetTool(int32_t index) const {
    if (index < 0 || index >= GetToolCount()) return nullptr;
    return m_tools[static_cast<size_t>(index)].get();
}

void CLineToolGroup::AddTool(std::unique_ptr<CLineTool> tool) {
    if (tool) m_tools.push_back(std::move(tool));
}

void CLineToolGroup::InsertTool(int32_t index, std::unique_ptr<CLineTool> tool) {
    if (!tool) return;
    // With three tools, index 7 becomes 3 and appends, while -2 becomes 0 and inserts first.
    const int32_t at = std::clamp(index, 0, GetToolCount());
    m_tools.insert(m_tools.begin() + at, std::move(tool));
}

std::unique_ptr<CLineTool> CLineToolGroup::DetachTool(int32_t index) {
    if (index < 0 || index >= GetToolCount()) return nullptr;
    auto it = m_tools.begin() + index;
    // Ownership moves out before the erase, which then destroys only an empty pointer. Later tools
    // drop by one index, but pointers to them stay valid.
    std::unique_ptr<CLineTool> tool = std::move(*it);
    m_tools.erase(it);
    return tool;
}

void CLineToolGroup::RemoveTool(int32_t index) {
    // The returned owner is discarded, which deletes the tool at once.
    DetachTool(index);
}

void CLineToolGroup::Clear() {
    m_tools.clear();
}

int32_t CLineToolGroup::HitTest(const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                                const CValueScale& scale, int32_t x, int32_t y) const {
    for (int32_t i = 0; i < GetToolCount(); ++i) {
        if (m_tools[static_cast<size_t>(i)]->HitTest(priceScale, timeScale, scale, x, y) >= 0) {
            return i;
        }
    }
    return -1;
}

void CLineToolGroup::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                          const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                          const CValueScale& scale) const {
    for (const auto& tool : m_tools) tool->Draw(dc, rect, priceScale, timeScale, scale);
}

void CLineToolGroup::BindToSeries(const CTimeScale& timeScale) {
    for (const auto& tool : m_tools) tool->BindToSeries(timeScale);
}

void CLineToolGroup::Save(CTaggedFile& file) const {
    file.BeginGroup();
    file.BeginGroup();
    // The symbol and count get a group of their own ahead of the tools, so Load knows both before
    // it meets the first record.
    file.WriteString(kTagSymbol, m_symbol);
    file.WriteInt(kGroupTagCount, GetToolCount());
    file.EndGroup();
    file.BeginGroup();
    for (const auto& tool : m_tools) tool->Save(file);
    file.EndGroup();
    file.EndGroup();
}

bool CLineToolGroup::Load(CTaggedFile& file) {
    m_tools.clear();
    bool present = false;
    int32_t count = 0;
    file.BeginGroup();
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        present = true;
        // A null text must not be assigned to a std::string; without a usable text the group keeps
        // the symbol it had.
        if (item->GetTag() == kTagSymbol && item->GetText() != nullptr) m_symbol = item->GetText();
        if (item->GetTag() == kGroupTagCount && item->GetType() == CTaggedItem::kInt) {
            count = item->GetInt();
        }
    }
    file.EndGroup();
    file.BeginGroup();
    for (int32_t i = 0; present && i < count; ++i) {
        // Every pass either reads a tool record's first group or stops, so
        // a damaged count can't make it spin.
        const CTaggedItem* item = file.ReadItem();
        const bool hasKind =
            item != nullptr && item->GetTag() == kGroupTagKind && item->GetType() == CTaggedItem::kInt;
        // The tool is created without a real point, since its lines come from the file. The kind
        // is taken from the item before anything else is read.
        std::unique_ptr<CLineTool> tool =
            hasKind
                ? CreateLineTool(item->GetInt(), CToolAnchor::kNone, kNoValue, CToolAnchor::kNone)
                : nullptr;
        if (!tool) {
            // An unknown kind costs only its own record, while an absent first group means the
            // tools have ended.
            if (!SkipToolRecord(file)) break;
            continue;
        }
        if (!tool->Load(file)) break;
        // Checked after the record has been read in full, so dropping a misshapen tool doesn't
        // disturb the reading of the next.
        if (tool->HasShape()) m_tools.push_back(std::move(tool));
    }
    file.EndGroup();
    file.EndGroup();
    return present;
}
