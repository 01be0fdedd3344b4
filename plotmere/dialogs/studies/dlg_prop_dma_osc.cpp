/*
 * Lays out the DMA oscillator's dialog in two groups, one for the oscillator and one for the
 * signals, and binds every member of DMAOscValues. It derives from StudyDialog and has no samples,
 * because its values hold plain colours and no line styles.
 */
#include "plotmere/dialogs/studies/dlg_prop_dma_osc.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/property_ids.h"

using namespace dialogs::property_ids;

namespace {

// Each filter's spin takes the id right after its edit: 1071 and 1072 for buying, 1073 and 1074
// for selling.
constexpr int32_t kBuyFilterSpin = 1072;
constexpr int32_t kSellFilterSpin = 1074;
// Both filters default to 1, the low end of this range, so an untouched dialog already holds valid
// values.
constexpr dialogs::Range kFilterRange{1, 500};

}  // namespace

const dialogs::DialogDecl& CDlgPropDMAOsc::Declaration() {
    using namespace dialogs::decl;
    // Each filter's colour is placed beside its edit by id. The neutral colour has no filter and
    // simply follows the sell row.
    static const dialogs::DialogDecl decl{
        IDD,
        "",
        dialogs::BaseKind::kHelp,
        Join({InGroup("Oscillator",
                      Join({Length(),
                            Offset(),
                            {IntervalCombo(dialogs::ListFill::kIntervalsWithDefault),
                             Check(kShowOscillator, "Display"),
                             Beside(ColorCombo(kOscillatorColor, "Color:"), kShowOscillator)}})),
              InGroup(
                  "Signals",
                  Join({IntEditWithSpin(kBuyFilter, "Buy Filter:", kBuyFilterSpin, kFilterRange),
                        {Beside(ColorCombo(kBuyColor, "Color:"), kBuyFilter)},
                        IntEditWithSpin(kSellFilter, "Sell Filter:", kSellFilterSpin, kFilterRange),
                        {Beside(ColorCombo(kSellColor, "Color:"), kSellFilter),
                         ColorCombo(kNeutralColor, "Neutral:")}})),
              ScaleChecks(), HelpButtons(true), OkCancel()}),
        {}};
    return decl;
}

// Each binding pairs a control id with a member, and the buy and sell members share their types,
// so a swapped pair would compile without complaint.
CDlgPropDMAOsc::CDlgPropDMAOsc()
    : StudyDialog(Declaration(), {dialogs::Bind(kLength, &DMAOscValues::length),
                                  dialogs::Bind(kOffset, &DMAOscValues::offset),
                                  dialogs::Bind(kInterval, &DMAOscValues::interval),
                                  dialogs::Bind(kShowOscillator, &DMAOscValues::showOscillator),
                                  dialogs::Bind(kOscillatorColor, &DMAOscValues::oscillatorColor),
                                  dialogs::Bind(kBuyFilter, &DMAOscValues::buyFilter),
                                  dialogs::Bind(kBuyColor, &DMAOscValues::buyColor),
                                  dialogs::Bind(kSellFilter, &DMAOscValues::sellFilter),
                                  dialogs::Bind(kSellColor, &DMAOscValues::sellColor),
                                  dialogs::Bind(kNeutralColor, &DMAOscValues::neutralColor)}) {}
