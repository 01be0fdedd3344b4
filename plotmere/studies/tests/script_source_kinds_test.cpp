// Every kind of indicator source on a price source: its fields, their flags,
// its default field, values equal to the series math run from scratch, and
// bars arriving one by one computing what one full run computes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plotmere/core/math/adaptive_average.h"
#include "plotmere/core/math/chained_smoothing.h"
#include "plotmere/core/math/choppiness.h"
#include "plotmere/core/math/directional_movement.h"
#include "plotmere/core/math/hull_average.h"
#include "plotmere/core/math/macd.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/parabolic_sar.h"
#include "plotmere/core/math/price_bands.h"
#include "plotmere/core/math/price_channels.h"
#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core/math/relative_strength.h"
#include "plotmere/core/math/volume_flow.h"
#include "plotmere/core/math/volume_oscillators.h"
#include "plotmere/core/math/volume_swing_pivots.h"
#include "plotmere/core/series/true_range_view.h"
#include "plotmere/core/series/typical_price_view.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/momentum/dma_oscillator.h"
#include "plotmere/studies/sources/script_acc_bnd_source.h"
#include "plotmere/studies/sources/script_adx_source.h"
#include "plotmere/studies/sources/script_ama_source.h"
#include "plotmere/studies/sources/script_atr_source.h"
#include "plotmere/studies/sources/script_bol_bnd_source.h"
#include "plotmere/studies/sources/script_chop_source.h"
#include "plotmere/studies/sources/script_dma_osc_source.h"
#include "plotmere/studies/sources/script_donch_source.h"
#include "plotmere/studies/sources/script_dti_source.h"
#include "plotmere/studies/sources/script_eom_source.h"
#include "plotmere/studies/sources/script_erg_osc_source.h"
#include "plotmere/studies/sources/script_hma_source.h"
#include "plotmere/studies/sources/script_ma_source.h"
#include "plotmere/studies/sources/script_macd_source.h"
#include "plotmere/studies/sources/script_obv_source.h"
#include "plotmere/studies/sources/script_price_source.h"
#include "plotmere/studies/sources/script_psar_source.h"
#include "plotmere/studies/sources/script_qfm_source.h"
#include "plotmere/studies/sources/script_qmf_source.h"
#include "plotmere/studies/sources/script_qvs_source.h"
#include "plotmere/studies/sources/script_roc_adj_source.h"
#include "plotmere/studies/sources/script_roc_source.h"
#include "plotmere/studies/sources/script_rsi_source.h"
#include "plotmere/studies/sources/script_stoch_source.h"
#include "plotmere/studies/sources/script_trix_source.h"
#include "plotmere/studies/sources/script_tsi_source.h"
#include "plotmere/studies/sources/script_vfi_source.h"
#include "plotmere/studies/sources/script_wpr_source.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"
#include "plotmere/studies/testing/test_studies.h"

using namespace study_kit;

namespace {

// The price fields the math reads.
struct Prices {
    // These are references, not copies, so the price source that owns the series must outlive this
    // struct.
    const CSeriesView& open;
    const CSeriesView& high;
    const CSeriesView& low;
    const CSeriesView& close;
    const CSeriesView& volume;
};

// The struct is filled by position, so fields 0 to 4 of the price source have to be open, high,
// low, close and volume in that order. Swapping two members would compile and silently feed the
// wrong prices to the math.
Prices PricesOf(const CScriptSource& price) {
    return {*price.GetSeriesAt(0), *price.GetSeriesAt(1), *price.GetSeriesAt(2),
            *price.GetSeriesAt(3), *price.GetSeriesAt(4)};
}

using Outputs = std::vector<std::unique_ptr<CSeries>>;
// Expands to a use of a variable called out, so it works only inside the math lambdas, whose
// parameter has that name. It is undefined again after the table.
#define OUT(i) (*out[i])

// One expected field: its name and the value its flags must have once masked by the test.
struct Field {
    const char* name;
    int32_t flags;
};

// One row of the table that drives both tests. The position of an entry in fields is also the
// index the math uses in OUT(i), so reordering one means reordering the other.
struct SourceKind {
    const char* name;
    // Builds the source on top of the given price source and hands ownership to the caller.
    // Sources that need one input take the default field, and those that need high, low or volume
    // take the whole price source.
    std::function<std::unique_ptr<CScriptSource>(const CScriptSource& prices)> make;
    std::vector<Field> fields;
    // Kept apart from the flags so that the test can check both that the right field is marked and
    // that the source returns that same field as its default.
    const char* defaultField;
    // Every field from scratch with the series math.
    std::function<void(const Prices& p, Outputs& out)> math;
};

constexpr int32_t kDefault = CScriptSource::kDefaultField;
constexpr int32_t kAuxiliary = CScriptSource::kAuxiliaryField;
constexpr int32_t kUpper = CScriptSource::kHighField;
constexpr int32_t kLower = CScriptSource::kLowField;

// The lengths and switches are written twice in each row, once for the constructor and once for
// the math, and must be changed together. The zero before the lengths in most of the math calls is
// the first bar, which makes them full runs.
std::vector<SourceKind> Kinds() {
    std::vector<SourceKind> kinds = {
        {"MA",
         [](const CScriptSource& s) {
             // The last argument picks the average: 0 is simple here, and the next two rows use 1
             // for exponential and 2 for weighted. The first two arguments reach the math
             // unchanged as its last two.
             return std::make_unique<CScriptMASource>(*s.GetDefaultField(), 5, 2, 0);
         },
         {{"MA", kDefault}},
         "MA",
         [](const Prices& p, Outputs& out) { CalcSMASeries(p.close, OUT(0), 0, 5, 2); }},
        {"EMA",
         [](const CScriptSource& s) {
             return std::make_unique<CScriptMASource>(*s.GetDefaultField(), 6, 0, 1);
         },
         {{"MA", kDefault}},
         "MA",
         [](const Prices& p, Outputs& out) { CalcEMASeries(p.close, OUT(0), 0, 6, 0); }},
        {"WMA",
         [](const CScriptSource& s) {
             return std::make_unique<CScriptMASource>(*s.GetDefaultField(), 4, 1, 2);
         },
         {{"MA", kDefault}},
         "MA",
         [](const Prices& p, Outputs& out) { CalcWMASeries(p.close, OUT(0), 0, 4, 1); }},
        {"AMA",
         [](const CScriptSource& s) {
             return std::make_unique<CScriptAMASource>(*s.GetDefaultField(), 10, 2, 30);
         },
         {{"AMA", kDefault}},
         "AMA",
         [](const Prices& p, Outputs& out) { CalcAMASeries(p.close, OUT(0), 0, 10, 2, 30); }},
        {"HMA",
         [](const CScriptSource& s) {
             // The math also needs a series for its intermediate average, so the source exposes a
             // second field, marked auxiliary, and the expected run fills both.
             return std::make_unique<CScriptHMASource>(*s.GetDefaultField(), 9);
         },
         {{"HMA", kDefault}, {"MA", kAuxiliary}},
         "HMA",
         [](const Prices& p, Outputs& out) { CalcHMASeries(p.close, OUT(0), OUT(1), 0, 9); }},
        {"ROC",
         [](const CScriptSource& s) {
             // The last argument selects the formula: 0 matches the rate of change and 1, in the
             // next row, matches the momentum. The field is called ROC in both cases.
             return std::make_unique<CScriptROCSource>(*s.GetDefaultField(), 5, 0);
         },
         {{"ROC", kDefault}},
         "ROC",
         [](const Prices& p, Outputs& out) { CalcROCSeries(p.close, OUT(0), 0, 5); }},
        {"MOM",
         [](const CScriptSource& s) {
             return std::make_unique<CScriptROCSource>(*s.GetDefaultField(), 5, 1);
         },
         {{"ROC", kDefault}},
         "ROC",
         [](const Prices& p, Outputs& out) { CalcMomentumSeries(p.close, OUT(0), 0, 5); }},
        {"ROCAdj",
         [](const CScriptSource& s) {
             return std::make_unique<CScriptROCAdjSource>(*s.GetDefaultField(), 21, 3, 0);
         },
         {{"ROC", kDefault}, {"RAW", kAuxiliary}},
         "ROC",
         [](const Prices& p, Outputs& out) {
             // The raw one-bar change goes into field 1 first, because the smoothing that fills
             // field 0 reads it. The constructor's 21 and 3 belong to the smoothing, not to the
             // change.
             CalcROCSeries(p.close, OUT(1), 0, 1);
             CalcEMASeries(OUT(1), OUT(0), 0, 21, 3);
         }},
        {"MOMAdj",
         [](const CScriptSource& s) {
             return std::make_unique<CScriptROCAdjSource>(*s.GetDefaultField(), 8, 0, 1);
         },
         {{"ROC", kDefault}, {"RAW", kAuxiliary}},
         "ROC",
         [](const Prices& p, Outputs& out) {
             // Same two steps with momentum in place of the rate of change, chosen by the final 1
             // in the constructor.
             CalcMomentumSeries(p.close, OUT(1), 0, 1);
             CalcEMASeries(OUT(1), OUT(0), 0, 8, 0);
         }},
        {"RSI",
         [](const CScriptSource& s) {
             return std::make_unique<CScriptRSISource>(*s.GetDefaultField(), 14);
         },
         {{"RSI", kDefault}},
         "RSI",
         [](const Prices& p, Outputs& out) {
             // The running state is local to the lambda, so a call starts afresh from bar 0 and
             // nothing carries over from another kind.
             double gain = kNoValue, loss = 0;
             CalcRSISeries(p.close, OUT(0), 0, 14, gain, loss);
         }},
        {"Stoch",
         [](const CScriptSource& s) { return std::make_unique<CScriptStochSource>(s, 14, 3, 3); },
         {{"Osc", 0}, {"%K", kDefault}, {"%D", 0}},
         "%K",
         [](const Prices& p, Outputs& out) {
             // The default here is field 1, %K, so this row would fail if a source simply returned
             // its first field as the default.
             CalcStochasticSeries(p.high, p.low, p.close, OUT(0), OUT(1), OUT(2), 0, 14, 3, 3);
         }},
        {"WPR",
         [](const CScriptSource& s) { return std::make_unique<CScriptWPRSource>(s, 14, true); },
         {{"WPR", kDefault}},
         "WPR",
         [](const Prices& p, Outputs& out) {
             CalcWilliamsRSeries(p.high, p.low, p.close, OUT(0), 0, 14, true);
         }},
        {"WPR not inverted",
         [](const CScriptSource& s) { return std::make_unique<CScriptWPRSource>(s, 9, false); },
         {{"WPR", kDefault}},
         "WPR",
         [](const Prices& p, Outputs& out) {
             CalcWilliamsRSeries(p.high, p.low, p.close, OUT(0), 0, 9, false);
         }},
        {"MACD",
         [](const CScriptSource& s) {
             return std::make_unique<CScriptMACDSource>(*s.GetDefaultField(), 12, 26, 9);
         },
         {{"MACD", kDefault}, {"Signal", 0}, {"Diff", 0}, {"MA1", kAuxiliary}, {"MA2", kAuxiliary}},
         "MACD",
         [](const Prices& p, Outputs& out) {
             // The two averages are fields 3 and 4, after the three visible results, and are
             // marked auxiliary. They are compared as well, so a wrong average is reported by name
             // and not just through the MACD line.
             CalcMACDSeries(p.close, OUT(0), &OUT(1), &OUT(2), OUT(3), OUT(4), 0, 12, 26, 9);
         }},
        {"DMAOsc",
         [](const CScriptSource& s) { return std::make_unique<CScriptDMAOscSource>(s, 6, 4); },
         {{"DMAOsc", kDefault}, {"MA1", 0}, {"MA2", 0}},
         "DMAOsc",
         [](const Prices& p, Outputs& out) {
             // The averages of the highs and of the lows have to exist before the oscillator,
             // which measures the close against both. Field 0 is therefore the last one to be
             // filled.
             CalcSMASeries(p.high, OUT(1), 0, 6, 4);
             CalcSMASeries(p.low, OUT(2), 0, 6, 4);
             CalcDMAOscillator(p.close, OUT(1), OUT(2), OUT(0), nullptr, 0, 1, 1);
         }},
        {"AccBnd",
         [](const CScriptSource& s) { return std::make_unique<CScriptAccBndSource>(s, 10); },
         {{"Upper", kUpper}, {"Lower", kLower}, {"Mid", kDefault}},
         "Mid",
         [](const Prices& p, Outputs& out) {
             // The upper and lower bands come first and the default, Mid, is last. The Bollinger
             // row below starts with its basis instead, so field positions cannot be assumed to
             // agree between band sources.
             CalcAccBandsSeries(p.high, p.low, p.close, OUT(0), OUT(1), OUT(2), 0, 10);
         }},
        {"BolBnd",
         [](const CScriptSource& s) {
             return std::make_unique<CScriptBolBndSource>(*s.GetDefaultField(), 20, 2.0);
         },
         {{"Basis", kDefault}, {"Upper", kUpper}, {"Lower", kLower}},
         "Basis",
         [](const Prices& p, Outputs& out) {
             CalcBollingerSeries(p.close, OUT(0), OUT(1), OUT(2), 0, 20, 2.0);
         }},
        {"Donch",
         [](const CScriptSource& s) { return std::make_unique<CScriptDonchSource>(s, 10, 3); },
         {{"Upper", 0}, {"Lower", 0}, {"Mid", kDefault}},
         "Mid",
         [](const Prices& p, Outputs& out) {
             CalcDonchianSeries(p.high, p.low, OUT(0), OUT(1), OUT(2), 0, 10, 3);
         }},
        {"PSAR",
         [](const CScriptSource& s) {
             return std::make_unique<CScriptPSARSource>(s, 0.02, 0.2, 0.02);
         },
         {{"PSAR", kDefault}},
         "PSAR",
         [](const Prices& p, Outputs& out) {
             // A fresh state object for the run from bar 0; the three factors are passed in the
             // constructor's order.
             PSARState state;
             CalcPSARSeries(p.high, p.low, OUT(0), 0, 0.02, 0.2, 0.02, state);
         }},
        {"ADX",
         [](const CScriptSource& s) { return std::make_unique<CScriptADXSource>(s, 14, 10); },
         {{"+DI", 0}, {"-DI", 0}, {"ADX", kDefault}},
         "ADX",
         [](const Prices& p, Outputs& out) {
             // The three running values of the directional movement start the way a run from bar 0
             // needs them: the range missing and the two movements zero.
             double tr = kNoValue, plus = 0, minus = 0;
             CalcADXSeries(p.high, p.low, p.close, OUT(0), OUT(1), OUT(2), 0, 14, 10, tr, plus,
                           minus);
         }},
        {"ATR",
         [](const CScriptSource& s) { return std::make_unique<CScriptATRSource>(s, 14, 2, 1); },
         {{"ATR", kDefault}},
         "ATR",
         [](const Prices& p, Outputs& out) {
             // The view is built on the addresses of the price series and acts as the input of an
             // ordinary moving average. The source's 14, 2 and 1 then go straight to that average.
             const CTrueRangeView range(&p.high, &p.low, &p.close);
             CalcMASeriesByType(range, OUT(0), 0, 14, 2, 1);
         }},
        {"Chop",
         [](const CScriptSource& s) { return std::make_unique<CScriptChopSource>(s, 14); },
         {{"Chop", kDefault}, {"TrueHigh", 0}, {"TrueLow", 0}},
         "Chop",
         [](const Prices& p, Outputs& out) {
             CalcChopSeries(p.high, p.low, p.close, OUT(0), OUT(1), OUT(2), 0, 14);
         }},
        {"DTI",
         [](const CScriptSource& s) { return std::make_unique<CScriptDTISource>(s, 14, 10, 5); },
         {{"DTI", kDefault}},
         "DTI",
         [](const Prices& p, Outputs& out) {
             // The zeroed array is the starting state of a full run. The array lengths differ
             // between kinds, such as 6 here and 4 for ErgOsc, because each math function has its
             // own layout.
             double state[6] = {};
             CalcDTISeries(p.high, p.low, OUT(0), 0, 14, 10, 5, state);
         }},
        {"EOM",
         [](const CScriptSource& s) { return std::make_unique<CScriptEOMSource>(s, 14, 1); },
         {{"EOM", kDefault}, {"Signal", 0}},
         "EOM",
         [](const Prices& p, Outputs& out) {
             CalcEOMSeries(p.high, p.low, p.volume, OUT(0), OUT(1), 0, 14, 1);
         }},
        {"ErgOsc",
         [](const CScriptSource& s) { return std::make_unique<CScriptErgOscSource>(s, 20, 5, 5); },
         {{"ErgOsc", kDefault}, {"Signal", 0}, {"Hist", 0}},
         "ErgOsc",
         [](const Prices& p, Outputs& out) {
             double state[4] = {};
             CalcErgodicSeries(p.open, p.high, p.low, p.close, OUT(0), OUT(1), OUT(2), 0, 20, 5, 5,
                               state);
         }},
        {"OBV",
         [](const CScriptSource& s) { return std::make_unique<CScriptOBVSource>(s, false); },
         {{"OBV", kDefault}},
         "OBV",
         [](const Prices& p, Outputs& out) { CalcOBVSeries(p.volume, p.close, OUT(0), 0, false); }},
        {"OBV expanding",
         [](const CScriptSource& s) { return std::make_unique<CScriptOBVSource>(s, true); },
         {{"OBV", kDefault}},
         "OBV",
         [](const Prices& p, Outputs& out) { CalcOBVSeries(p.volume, p.close, OUT(0), 0, true); }},
        {"QFM",
         [](const CScriptSource& s) {
             // The smoothing length comes first and the RSI length second, so 2 and 6 mean an RSI
             // over 6 averaged over 2.
             return std::make_unique<CScriptQFMSource>(*s.GetDefaultField(), 2, 6);
         },
         {{"temp", kAuxiliary}, {"QFM", kDefault}},
         "QFM",
         [](const Prices& p, Outputs& out) {
             // The RSI fills the auxiliary field 0 and the average of it fills field 1. The order
             // matters because the second call reads what the first one wrote.
             double gain = kNoValue, loss = 0;
             CalcRSISeries(p.close, OUT(0), 0, 6, gain, loss);
             CalcSMASeries(OUT(0), OUT(1), 0, 2, 0);
         }},
        {"TRIX",
         [](const CScriptSource& s) {
             // The second argument does not reach the math as a value: false selects
             // CalcTRIXSeries and true, in the next row, selects CalcTRIXSeriesAlt. The last flag
             // is passed through in both.
             return std::make_unique<CScriptTRIXSource>(*s.GetDefaultField(), 9, false, 3, false);
         },
         {{"TRIX", kDefault}, {"Signal", 0}, {"Hist", 0}},
         "TRIX",
         [](const Prices& p, Outputs& out) {
             double state[4] = {};
             CalcTRIXSeries(p.close, OUT(0), OUT(1), OUT(2), 0, 9, 3, false, state);
         }},
        {"TRIX log, offset",
         [](const CScriptSource& s) {
             return std::make_unique<CScriptTRIXSource>(*s.GetDefaultField(), 5, true, 4, true);
         },
         {{"TRIX", kDefault}, {"Signal", 0}, {"Hist", 0}},
         "TRIX",
         [](const Prices& p, Outputs& out) {
             // Both switches are on in this row, so together with the row above each of them is
             // run once off and once on.
             double state[4] = {};
             CalcTRIXSeriesAlt(p.close, OUT(0), OUT(1), OUT(2), 0, 5, 4, true, state);
         }},
        {"TSI",
         [](const CScriptSource& s) {
             return std::make_unique<CScriptTSISource>(*s.GetDefaultField(), 25, 13, 7);
         },
         {{"TSI", kDefault}, {"Signal", 0}, {"Hist", 0}},
         "TSI",
         [](const Prices& p, Outputs& out) {
             double state[4] = {};
             CalcTSIBasicSeries(p.close, OUT(0), OUT(1), OUT(2), 0, 25, 13, 7, state);
         }},
        {"QVS",
         [](const CScriptSource& s) { return std::make_unique<CScriptQVSSource>(s, 14); },
         {{"QVS", kDefault},
          {"True Range", kAuxiliary},
          {"Divergence", kAuxiliary},
          {"UpperPivot", kAuxiliary},
          {"LowerPivot", kAuxiliary},
          {"UpperPivotPrice", kAuxiliary},
          {"LowerPivotPrice", kAuxiliary}},
         "QVS",
         [](const Prices& p, Outputs& out) {
             // Besides the numeric state, the run keeps a trail of divergences, and both start
             // empty. The seven outputs are passed as one braced group in field order, and the
             // pivot strength is a shared constant, not a constructor argument.
             double state[3] = {};
             DivergenceTrail divergences;
             CalcQVSPivotSeries(p.high, p.low, p.close, p.volume,
                                {OUT(0), OUT(1), OUT(2), OUT(3), OUT(4), OUT(5), OUT(6)}, 0, 14,
                                kQVSPivotStrength, state, divergences);
         }},
    };
    // Adds one row for each setting of the switch, so that the plain and the advanced math are
    // both held to the same field list.
    for (const bool advanced : {false, true}) {
        kinds.push_back({advanced ? "QMF advanced" : "QMF",
                         [advanced](const CScriptSource& s) {
                             // The flag is captured by value because the lambdas are stored in the
                             // table and called long after the loop variable is gone.
                             return std::make_unique<CScriptQMFSource>(s, 20, advanced);
                         },
                         {{"PosQM", 0}, {"NegQM", 0}, {"PosQMF", kDefault}, {"NegQMF", 0}},
                         "PosQMF",
                         [advanced](const Prices& p, Outputs& out) {
                             (advanced ? CalcQMFSeriesAlt : CalcQMFSeries)(p.high, p.low, p.close,
                                                                           p.volume, OUT(0), OUT(1),
                                                                           OUT(2), OUT(3), 0, 20);
                         }});
    }
    for (const bool simple : {false, true}) {
        // The order differs from the math call below, which wants 0.2 and 2.5 ahead of 30, 3 and
        // 20. Take care when changing a number in one of the two places.
        const CScriptVFISource::Parameters parameters{30, 3, 20, 0.2, 2.5, simple};
        kinds.push_back({simple ? "VFI simple" : "VFI",
                         [parameters](const CScriptSource& s) {
                             return std::make_unique<CScriptVFISource>(s, parameters);
                         },
                         {{"VFI", kDefault}, {"MAV", 0}, {"VC", 0}, {"INTER", 0}, {"RAW", 0}},
                         "VFI",
                         [simple](const Prices& p, Outputs& out) {
                             const CTypicalPriceView typical(&p.high, &p.low, &p.close);
                             if (simple) {
                                 // Of the lengths, only the 3 is used here, and just VFI and MAV
                                 // are computed. The other three expected series stay as they were
                                 // reserved, and the source's fields have to match that too.
                                 CalcVFISeriesAlt(typical, p.volume, OUT(0), OUT(1), 0, 3);
                             } else {
                                 CalcVFISeries(typical, p.close, p.volume, OUT(0), OUT(1), OUT(2),
                                               OUT(3), OUT(4), 0, 0.2, 2.5, 30, 3, 20);
                             }
                         }});
    }
    return kinds;
}

#undef OUT

// A study that keeps a price source on the chart's own series with every
// kind of source on it, and shows every field of every source as an output,
// so the kit's incremental-against-full check sees them all.
class SourceTreeStudy final : public KitStudy<CStudy> {
public:
    // The price source is built from the chart's subscriber and subscription id, not from the
    // input study, so the input may be null, as it is in the test below.
    SourceTreeStudy(CStudy* input, CChartData* chart, int32_t id)
        : KitStudy(input, chart, id), m_price(chart->subscriber, chart->subscriptionId, false) {
        // The price source is added before the others, which puts its fields at the front of the
        // outputs. Calculate counts through the outputs in this same order.
        Add(m_price);
        for (const SourceKind& kind : Kinds()) m_sources.push_back(kind.make(m_price));
        for (auto& source : m_sources) {
            // The price source gets a plain pointer while ownership stays in m_sources. The vector
            // may already have moved its unique_ptrs while growing, but the objects they own stay
            // where they are.
            m_price.AddDependent(source.get());
            Add(*source);
        }
    }
    // Destroys the sources from last to first, the reverse of the order in which they were
    // registered, while the price source they depend on is still alive. A vector left to its own
    // destructor promises no such order.
    ~SourceTreeStudy() override {
        while (!m_sources.empty()) m_sources.pop_back();
    }

    // The price source recognises its own id and runs its dependents before it returns, so by the
    // time Calculate starts their fields are up to date. A zero result means there is nothing to
    // copy.
    void OnSeriesLoaded(int32_t id) override {
        if (m_price.OnSeriesLoaded(id)) Calculate();
    }
    void OnSeriesUpdated(int32_t id) override {
        if (m_price.OnSeriesUpdated(id)) Calculate();
    }
    // Does no math of its own but copies all fields from bar 0 on each call. A source that goes
    // wrong on an appended bar therefore shows up directly in an output.
    void Calculate() override {
        int32_t k = 0;
        for (const CScriptSource* source : m_shown) {
            for (int32_t i = 0; i < source->GetFieldCount(); ++i) {
                const CSeries& field = *source->GetSeriesAt(i);
                // k runs on across the sources and is not reset, so output k is the k-th field in
                // the order of the Add calls.
                CSeries& out = *MutableOutput(k++);
                out.Reserve(field.GetCount(), 64);
                for (int32_t j = 0; j < field.GetCount(); ++j)
                    out.GetBuffer()[j] = field.GetValue(j);
                // Set after the copy, so the count covers only bars whose values are already in
                // the buffer.
                out.SetCount(field.GetCount());
            }
        }
        // Keeps the value at 1 or above: a last computed bar of 0 becomes 1, while 29 stays 29.
        m_lastComputedBar = std::max(m_price.GetLastComputedBar(), 1);
    }

private:
    const char* Name() const override { return "Sources"; }
    // Records the source and creates its outputs in one step, so the list that Calculate walks and
    // the outputs it writes cannot get out of step.
    void Add(const CScriptSource& source) {
        m_shown.push_back(&source);
        for (int32_t i = 0; i < source.GetFieldCount(); ++i)
            m_outputs.Add(source.GetSeriesAt(i)->GetName(), 0);
    }

    // Declared before m_sources, so it exists before the sources built on it and is destroyed
    // after them.
    CScriptPriceSource m_price;
    std::vector<std::unique_ptr<CScriptSource>> m_sources;
    // Does not own anything; it points at m_price first and then at the objects held by m_sources.
    std::vector<const CScriptSource*> m_shown;
};

using ScriptSourceKinds = StudyTest;

TEST_F(ScriptSourceKinds, EachKindNamesItsFieldsAndComputesTheSeriesMath) {
    // 260 bars leave plenty of room after the longest warm-ups, such as lengths 25, 13 and 7 in
    // the TSI row.
    const SyntheticBars bars = MakeSyntheticBars(260, 13);
    chart.Load(bars, bars.Size());
    CChartData& data = chart.Data();
    CScriptPriceSource price(data.subscriber, data.subscriptionId, false);
    const std::vector<SourceKind> kinds = Kinds();
    std::vector<std::unique_ptr<CScriptSource>> sources;
    // The sources are attached before the load is announced, since that one call is what makes
    // them compute.
    for (const SourceKind& kind : kinds) {
        sources.push_back(kind.make(price));
        price.AddDependent(sources.back().get());
    }
    // A single call on the price source brings in the prices and runs the dependents. Without a
    // result of 1 the comparisons below would have nothing to work on, so the test stops here.
    ASSERT_EQ(price.OnSeriesLoaded(data.subscriptionId), 1);

    const Prices prices = PricesOf(price);
    for (size_t k = 0; k < kinds.size(); ++k) {
        const SourceKind& kind = kinds[k];
        const CScriptSource& source = *sources[k];
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(source.GetInputSource(), &price);
        EXPECT_EQ(source.GetPriceSource(), &price);
        // Fatal because the loop below indexes kind.fields with the source's own field count.
        ASSERT_EQ(source.GetFieldCount(), static_cast<int32_t>(kind.fields.size()));
        Outputs expected;
        for (int32_t i = 0; i < source.GetFieldCount(); ++i) {
            const CSeries& field = *source.GetSeriesAt(i);
            EXPECT_EQ(field.GetName(), kind.fields[i].name);
            // The mask limits the check to the bits that describe a field's role. Others are
            // ignored, for example 0x20, which hiding a field sets.
            EXPECT_EQ(field.GetFlags() & 0xF0C, kind.fields[i].flags) << field.GetName();
            EXPECT_EQ(source.GetScriptField(i)->GetSeries(), &field);
            EXPECT_EQ(source.GetScriptField(i)->GetSource(), &source);
            EXPECT_FALSE(source.GetScriptField(i)->IsReadOnly());
            // The math writes into separate series with the same reserved room, so the source's
            // own results are not touched.
            expected.push_back(std::make_unique<CSeries>());
            expected.back()->Reserve(field.GetCount(), 64);
        }
        EXPECT_EQ(source.GetDefaultField()->GetName(), kind.defaultField);
        EXPECT_EQ(source.GetDefaultScriptField()->GetSeries(), source.GetDefaultField());
        // A source built on another one has no subscription: its id is -1, it matches no symbol
        // and interval, and it answers 0 even to the id its price source accepted. Its updates
        // come through the price source.
        EXPECT_EQ(source.GetSubscriptionId(), -1);
        EXPECT_FALSE(source.IsStillLoading());
        EXPECT_FALSE(source.Matches(data.symbol, data.interval));
        EXPECT_EQ(sources[k]->OnSeriesLoaded(data.subscriptionId), 0);

        // Runs after the loop above has reserved all expected series, because one call may write
        // several of them.
        kind.math(prices, expected);
        bool computed = false;
        for (int32_t i = 0; i < source.GetFieldCount(); ++i) {
            SCOPED_TRACE(kind.fields[i].name);
            ExpectSameSeries(*expected[i], *source.GetSeriesAt(i));
            // Two series without a single value would compare as equal, so at least one real
            // number must turn up somewhere in the kind's fields.
            for (int32_t j = 0; j < expected[i]->GetCount(); ++j)
                computed |= !IsNoValue(expected[i]->GetValue(j));
        }
        EXPECT_TRUE(computed);
        // With 260 bars this is 259, and it holds for the kinds with a long warm-up as well.
        EXPECT_EQ(source.GetLastComputedBar(), bars.Size() - 1);
    }
    while (!sources.empty()) sources.pop_back();
}

TEST_F(ScriptSourceKinds, BarsAppendedOneByOneComputeWhatAFullRunDoes) {
    const SyntheticBars bars = MakeSyntheticBars(220, 21);
    // 30 bars are loaded at first and the remaining 190 follow one at a time. MACD's 26 and 9 and
    // TSI's 25 and 13 do not fit into 30 bars, so their warm-up has to carry over into the
    // appended ones.
    ExpectIncrementalEqualsFull(router, bars,
                                [](FakeChart& c) { c.Add<SourceTreeStudy>(0, nullptr); },
                                {.initialBars = 30, .reticks = 2, .checkEvery = 50, .seed = 5});
}

}  // namespace
