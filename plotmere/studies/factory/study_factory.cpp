#include "plotmere/studies/factory/study_factory.h"

#include <vector>

#include "plotmere/studies/base/study.h"
#include "plotmere/studies/factory/study_catalog.h"

namespace {

constexpr int32_t kScriptStudyCommand = 33798;

// One maker per catalogue entry, in catalogue order. The built-in families
// register theirs on first use, before anyone else can, so a maker set later
// (the script study's, a test's) is never overwritten; their registration
// reaches this table again and finds it started.
std::vector<StudyMaker>& Makers() {
    static std::vector<StudyMaker> makers(StudyCatalog().size(), nullptr);
    static bool started = false;
    if (!started) {
        started = true;
        RegisterBuiltInStudies();
    }
    return makers;
}

StudyMaker* Slot(int32_t commandId) {
    const StudyCatalogEntry* entry = FindStudyEntry(commandId);
    if (!entry) return nullptr;
    return &Makers()[static_cast<size_t>(entry - StudyCatalog().data())];
}

}  // namespace

bool RegisterStudyMaker(int32_t commandId, StudyMaker maker) {
    StudyMaker* slot = Slot(commandId);
    if (!slot) return false;
    *slot = maker;
    return true;
}

StudyMaker GetStudyMaker(int32_t commandId) {
    const StudyMaker* slot = Slot(commandId);
    return slot ? *slot : nullptr;
}

void SetScriptStudyMaker(StudyMaker maker) {
    RegisterStudyMaker(kScriptStudyCommand, maker);
}

std::unique_ptr<CStudy> CreateStudy(int32_t commandId, CStudy* input, CChartData* chart,
                                    int32_t studyId) {
    const StudyMaker maker = GetStudyMaker(commandId);
    return maker ? maker(input, chart, studyId) : nullptr;
}
