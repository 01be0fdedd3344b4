// The script study's record in chart layouts and workspaces.
#include <string>

#include "plotmere/core/protected_text/protected_script.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/scripting/study/script_study.h"

// The inner group holds the study's own tagged items, and the outer one adds the value scale and
// the line tools behind it. Load has to open, read and close them in the same order.
void CScriptStudy::Save(CTaggedFile& file) const {
    file.BeginGroup();
    file.BeginGroup();
    file.WriteInt(kTagStudyId, studyId);
    file.WriteInt(kTagLastValueLabel, lastValueLabel);
    file.WriteInt(kTagReport, report);
    file.WriteInt(kTagScaleFlags, scaleFlags);
    // A short string: a longer title would not fit the readers' buffers.
    file.WriteString(kTagTitle, std::string_view(m_title).substr(0, kLongestSavedTitle));
    std::string stored = m_text;
    // The conversion works in place, so it is done on a copy and m_text stays usable. Load applies
    // the same call to get the text back.
    InvertAfterPrefix(stored, kProtectedMarker);
    file.WriteLongString(kTagText, stored);
    file.WriteInt(kTagChartPlacement, m_chartPlacement);
    file.EndGroup();
    valueScale.Save(file);
    GetLineTools().Save(file);
    file.EndGroup();
}

void CScriptStudy::Load(CTaggedFile& file) {
    file.BeginGroup();
    file.BeginGroup();
    // The items are told apart by tag, so their order within the group does not matter, and a
    // missing one leaves its member as it was.
    while (const CTaggedItem* item = file.ReadItem()) {
        const int32_t tag = item->GetTag();
        if (tag == kTagTitle || tag == kTagText) {
            if (!item->GetText()) continue;
            // A copy of its own, because InvertAfterPrefix changes the text in place and the
            // setters take it over by move.
            std::string text(item->GetTextBytes());
            if (tag == kTagTitle) {
                SetTitle(std::move(text));
            } else {
                InvertAfterPrefix(text, kProtectedMarker);
                SetText(std::move(text));
            }
            continue;
        }
        // An item whose type is not integer is skipped before GetInt, even if its tag is one of
        // those below.
        if (item->GetType() != CTaggedItem::kInt) continue;
        const int32_t value = item->GetInt();
        switch (tag) {
            case kTagStudyId:
                studyId = value;
                break;
            case kTagLastValueLabel:
                lastValueLabel = value;
                break;
            case kTagReport:
                report = value;
                break;
            case kTagScaleFlags:
                scaleFlags = value;
                break;
            case kTagChartPlacement:
                SetChartPlacement(value);
                break;
            default:
                break;
        }
    }
    file.EndGroup();
    valueScale.Load(file);
    GetLineTools().Load(file);
    file.EndGroup();
}
