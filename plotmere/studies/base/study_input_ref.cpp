/*
 * Writes and reads an input reference as a small tagged group, with one pair of helpers serving
 * both the first and second inputs. Only numbers pass through the file; the study pointer is left
 * untouched.
 */
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/base/two_input_study.h"

namespace {

void SaveRef(CTaggedFile& file, const StudyInput& input) {
    file.BeginGroup();
    file.WriteInt(CStudy::kTagInputOutput, input.outputIndex);
    // Saves the slot's own id rather than asking the bound study, so the slot must be kept
    // current.
    file.WriteInt(CStudy::kTagStudyId, input.studyId);
    file.EndGroup();
}

void LoadRef(CTaggedFile& file, StudyInput& input) {
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        // The type is checked before GetInt; if a tag repeats, the last value wins.
        if (item->GetType() != CTaggedItem::kInt) continue;
        if (item->GetTag() == CStudy::kTagInputOutput) input.outputIndex = item->GetInt();
        if (item->GetTag() == CStudy::kTagStudyId) input.studyId = item->GetInt();
    }
    file.EndGroup();
}

}  // namespace

void CStudy::SaveInputRef(CTaggedFile& file) const {
    SaveRef(file, m_input);
}

void CStudy::LoadInputRef(CTaggedFile& file) {
    LoadRef(file, m_input);
}

void CTwoInputStudy::SaveSecondInputRef(CTaggedFile& file) const {
    SaveRef(file, m_second);
}

void CTwoInputStudy::LoadSecondInputRef(CTaggedFile& file) {
    LoadRef(file, m_second);
}
