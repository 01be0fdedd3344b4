/*
 * Forwards to the record from here, where its full type is known, so the template needs only
 * declarations.
 */
#include "plotmere/studies/base/recorded_study.h"

#include "plotmere/studies/base/study_record.h"

void LoadStudyRecord(const StudyRecord& record, CStudy& study, CTaggedFile& file) {
    record.Load(study, file);
}

void SaveStudyRecord(const StudyRecord& record, const CStudy& study, CTaggedFile& file) {
    record.Save(study, file);
}
