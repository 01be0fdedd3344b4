#include "plotmere/studies/factory/study_factory.h"

// One line per built-in class, added by the family that builds it:
//     RegisterStudyMaker(32800, MakeStudy<CStudyMA>);
void RegisterBuiltInStudies() {}
