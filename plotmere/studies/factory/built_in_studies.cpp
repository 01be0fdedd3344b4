#include "plotmere/studies/averages/study_adaptive_ma.h"
#include "plotmere/studies/averages/study_hull_ma.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/price/study_bars.h"
#include "plotmere/studies/price/study_volume.h"

// One line per built-in class, added by the family that builds it.
void RegisterBuiltInStudies() {
    RegisterStudyMaker(CStudyMA::kCommand, MakeStudy<CStudyMA>);
    RegisterStudyMaker(CStudyAdaptiveMA::kCommand, MakeStudy<CStudyAdaptiveMA>);
    RegisterStudyMaker(CStudyVolume::kCommand, MakeStudy<CStudyVolume>);
    RegisterStudyMaker(CStudyHullMA::kCommand, MakeStudy<CStudyHullMA>);
    RegisterStudyMaker(CStudyBars::kCommand, MakeStudy<CStudyBars>);
}
