/*
 * Connects the built-in study classes to the factory: each registration files MakeStudy for one
 * class under that class's own kCommand, so that CreateStudy can later turn a command id into an
 * object. The factory runs this function itself when its maker table is first used, and the calls
 * made here come back to that same table, which is already marked as started, so they fill it
 * without recursing further. Running the function again writes the same makers once more, which
 * would replace a maker set for one of these ids in between.
 */
#include "plotmere/studies/averages/study_adaptive_ma.h"
#include "plotmere/studies/averages/study_hull_ma.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/bands/study_acc_bands.h"
#include "plotmere/studies/bands/study_bollinger.h"
#include "plotmere/studies/bands/study_envelope.h"
#include "plotmere/studies/bands/study_volatility_bands.h"
#include "plotmere/studies/channels/study_dma_channel.h"
#include "plotmere/studies/channels/study_donchian.h"
#include "plotmere/studies/channels/study_lrc.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/momentum/study_dma_osc.h"
#include "plotmere/studies/momentum/study_macd.h"
#include "plotmere/studies/momentum/study_roc.h"
#include "plotmere/studies/momentum/study_roc_adj.h"
#include "plotmere/studies/oscillators/study_cci.h"
#include "plotmere/studies/oscillators/study_rsi.h"
#include "plotmere/studies/oscillators/study_stochastic.h"
#include "plotmere/studies/oscillators/study_williams_r.h"
#include "plotmere/studies/price/study_bars.h"
#include "plotmere/studies/price/study_volume.h"

// One line per built-in class, added by the family that builds it.
void RegisterBuiltInStudies() {
    // A registration lands in the slot of its catalogue entry, so the order of these lines has no
    // effect. An id without a catalogue entry registers nothing, so a new class needs its row in
    // the catalogue as well as a line here.
    RegisterStudyMaker(CStudyMA::kCommand, MakeStudy<CStudyMA>);
    RegisterStudyMaker(CStudyAdaptiveMA::kCommand, MakeStudy<CStudyAdaptiveMA>);
    RegisterStudyMaker(CStudyVolume::kCommand, MakeStudy<CStudyVolume>);
    RegisterStudyMaker(CStudyHullMA::kCommand, MakeStudy<CStudyHullMA>);
    RegisterStudyMaker(CStudyBars::kCommand, MakeStudy<CStudyBars>);
    RegisterStudyMaker(CStudyRSI::kCommand, MakeStudy<CStudyRSI>);
    RegisterStudyMaker(CStudyStochastic::kCommand, MakeStudy<CStudyStochastic>);
    RegisterStudyMaker(CStudyWilliamsR::kCommand, MakeStudy<CStudyWilliamsR>);
    RegisterStudyMaker(CStudyCCI::kCommand, MakeStudy<CStudyCCI>);
    RegisterStudyMaker(CStudyMACD::kCommand, MakeStudy<CStudyMACD>);
    RegisterStudyMaker(CStudyDMAOsc::kCommand, MakeStudy<CStudyDMAOsc>);
    RegisterStudyMaker(CStudyROC::kCommand, MakeStudy<CStudyROC>);
    RegisterStudyMaker(CStudyROCAdj::kCommand, MakeStudy<CStudyROCAdj>);
    RegisterStudyMaker(CStudyBollinger::kCommand, MakeStudy<CStudyBollinger>);
    RegisterStudyMaker(CStudyEnvelope::kCommand, MakeStudy<CStudyEnvelope>);
    RegisterStudyMaker(CStudyVolatilityBands::kCommand, MakeStudy<CStudyVolatilityBands>);
    RegisterStudyMaker(CStudyAccBands::kCommand, MakeStudy<CStudyAccBands>);
    RegisterStudyMaker(CStudyDonchian::kCommand, MakeStudy<CStudyDonchian>);
    RegisterStudyMaker(CStudyDMAChannel::kCommand, MakeStudy<CStudyDMAChannel>);
    RegisterStudyMaker(CStudyLRC::kCommand, MakeStudy<CStudyLRC>);
}
