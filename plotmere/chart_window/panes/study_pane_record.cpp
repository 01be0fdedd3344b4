#include <algorithm>

#include "plotmere/chart_window/panes/study_pane.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/factory/study_factory.h"

namespace {

constexpr int32_t kTagCount = 131;
constexpr int32_t kTagTypeId = 135;

bool IsInt(const CTaggedItem& item, int32_t tag) {
    return item.GetTag() == tag && item.GetType() == CTaggedItem::kInt;
}

}  // namespace

void CStudyPane::SaveStudies(CTaggedFile& file, int32_t from) const {
    file.BeginGroup();
    const int32_t first = std::max(from, 0);
    file.WriteInt(kTagCount, std::max(GetStudyCount() - first, 0));
    for (int32_t i = first; i < GetStudyCount(); ++i) {
        const CStudy& study = *m_studies[static_cast<size_t>(i)];
        file.WriteInt(kTagTypeId, study.commandId);
        study.Save(file);
    }
    file.EndGroup();
}

// Each study's record is a group of its own after its type id, so a type this
// program can't make is passed over by entering and leaving that group and
// the studies after it still load. Stopping there would lose them, and the
// next save of the layout would lose them for good.
void CStudyPane::LoadStudies(CTaggedFile& file) {
    file.BeginGroup();
    const CTaggedItem* item = file.ReadItem();
    if (item && IsInt(*item, kTagCount)) {
        const int32_t count = item->GetInt();
        for (int32_t i = 0; i < count; ++i) {
            item = file.ReadItem();
            if (!item) break;
            if (!IsInt(*item, kTagTypeId)) continue;
            std::unique_ptr<CStudy> study = CreateStudy(item->GetInt(), nullptr, m_chart, -1);
            if (!study) {
                file.BeginGroup();
                file.EndGroup();
                continue;
            }
            study->Load(file);
            AddStudy(std::move(study));
        }
    }
    file.EndGroup();
}
