#pragma once

#include <cstdint>

#include "plotmere/studies/factory/study_factory.h"

namespace study_kit {

// Registers a maker for the test's life and puts the one before it back.
class ScopedStudyMaker {
public:
    ScopedStudyMaker(int32_t commandId, StudyMaker maker)
        : m_commandId(commandId), m_previous(GetStudyMaker(commandId)) {
        RegisterStudyMaker(commandId, maker);
    }
    ~ScopedStudyMaker() { RegisterStudyMaker(m_commandId, m_previous); }
    ScopedStudyMaker(const ScopedStudyMaker&) = delete;
    ScopedStudyMaker& operator=(const ScopedStudyMaker&) = delete;

private:
    int32_t m_commandId;
    StudyMaker m_previous;
};

}  // namespace study_kit
