/*
 * Computes three oscillator cells of the quote window from a row's bars. Each column makes its own
 * row type, which keeps the intermediate series and running state between updates. Compute casts
 * back to that type, checks its inputs, sizes the outputs, recalculates from row.lastBar and hands
 * the value and a cell colour to TakeResult; with unusable inputs it returns 0 before it touches a
 * series. Settings reach the property dialog through binding tables and the file through tagged
 * items, and a tag the column does not know goes to the base class.
 */
#include "plotmere/windows/quotes/oscillator_columns.h"

#include "plotmere/core/math/directional_movement.h"
#include "plotmere/core/math/divergences.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/pivots.h"
#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core/math/trend_direction.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_qns.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_qvs.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_roc.h"
#include "plotmere/windows/quotes/column_bindings.h"
#include "plotmere/windows/quotes/series_inputs.h"

using platform::ui::COLORREF;

namespace {

QuoteColumnTraits ValueTraits(int32_t typeId, int32_t formatCode) {
    return {.typeId = typeId, .formatCode = formatCode, .alignment = kAlignCenter};
}

}  // namespace

// QNS ----------------------------------------------------------------------

namespace {

// The series first and second hold the inner passes of modes 1 and 2; plain mode leaves them
// unread. The state values go to CalcADXSeries together with the bar to resume from, so they live
// in the row beside the series they belong to.
struct QnsRow : DataColumnRow {
    CSeries plusDI;
    CSeries minusDI;
    CSeries adx;
    CSeries first;
    CSeries second;
    CSeries qns;
    double stateTR = kNoValue;
    double statePlus = 0;
    double stateMinus = 0;
};

// The QNS of the bars against x (as its own high, low and close).
void Qns(const BarInputs& in, const CSeriesView& x, CSeries& out, int32_t from, int32_t n,
         bool invert) {
    CalcQNSSeries(*in.high, *in.low, *in.close, x, x, x, out, from, n, false, n, invert);
}

}  // namespace

// The title is built here because a virtual call made in the base constructor would not yet reach
// this class's TitleStem.
CQuoteColumnQNS::CQuoteColumnQNS(platform::ui::WindowHandle owner)
    : CDataColumn(ValueTraits(15, 0), owner, kIntervalDaily, CellColors::kCellOnly) {
    RebuildTitle();
}

// The mode is part of the title stem, so new settings need a new title. QVS and ROCAdj have fixed
// stems, and their setters only store.
void CQuoteColumnQNS::SetSettings(const Settings& settings) {
    m_settings = settings;
    RebuildTitle();
}

// A mode other than 1 or 2, which a file may hold, gets the plain title just as Compute gives it
// the plain calculation. The two switches must stay in step.
std::string CQuoteColumnQNS::TitleStem() const {
    switch (m_settings.mode) {
        case 1:
            return "QNS Fast";
        case 2:
            return "QNS OB/OS";
        default:
            return "QNS";
    }
}

std::unique_ptr<DataColumnRow> CQuoteColumnQNS::MakeRow() const {
    return std::make_unique<QnsRow>();
}

// Chains one to three QNS passes, each reading the series the previous one wrote. In mode 2 the
// path is minusDI to first (8), first to second (5, inverted), second to qns (10). The final pass
// of each mode writes row.qns, so the code after the switch need not know the mode. The
// static_cast relies on MakeRow having made a QnsRow.
int CQuoteColumnQNS::Compute(CQuoteItem&, DataColumnRow& base) {
    auto& row = static_cast<QnsRow&>(base);
    const BarInputs in(*row.series);
    if (!in.HasPrices() || in.count == 0) return 0;
    PrepareOutputs(in.count, row.lastBar,
                   {&row.plusDI, &row.minusDI, &row.adx, &row.first, &row.second, &row.qns});
    const int32_t from = row.lastBar;
    // Must run before the switch, since minusDI is the input of the first pass. The plusDI and adx
    // series are outputs of the same call and are not read here.
    CalcADXSeries(*in.high, *in.low, *in.close, row.plusDI, row.minusDI, row.adx, from, 14, 1,
                  row.stateTR, row.statePlus, row.stateMinus);
    const CSeries& x = row.minusDI;
    switch (m_settings.mode) {
        case 1:
            Qns(in, x, row.first, from, 8, false);
            Qns(in, row.first, row.qns, from, 5, true);
            break;
        case 2:
            Qns(in, x, row.first, from, 8, false);
            Qns(in, row.first, row.second, from, 5, true);
            Qns(in, row.second, row.qns, from, 10, false);
            break;
        default:
            Qns(in, x, row.qns, from, 8, false);
            break;
    }
    const double value = row.qns.GetLastValid(in.count - 1);
    int32_t color = -1;
    // Both levels are inclusive. With the defaults, 50 takes the upper colour, -50 the lower one,
    // and 49.9 leaves color at -1, neither of them. The upper level is tested first, so it wins if
    // the levels are set to overlap. The explicit test keeps a missing value out of both
    // comparisons.
    if (!IsNoValue(value) && value >= m_settings.upperLevel) {
        color = m_settings.upperColor;
    } else if (!IsNoValue(value) && value <= m_settings.lowerLevel) {
        color = m_settings.lowerColor;
    }
    return TakeResult(row, value, color);
}

int CQuoteColumnQNS::EditProperties(platform::ui::WindowHandle) {
    using V = QuoteQnsValues;
    // Built once, on the first call, and shared by all columns of this kind: it holds member
    // pointers, not the address of a column, and the column to edit is passed to RunBoundDialog.
    static const DialogBindings<CQuoteColumnQNS, V> bindings{
        param::Part(&CQuoteColumnQNS::m_settings,
                    DialogBindings<Settings, V>{
                        param::Same(&Settings::mode, &V::calculation),
                        param::Same(&Settings::upperLevel, &V::upperBand),
                        param::Same(&Settings::upperColor, &V::upperBandColor),
                        param::Same(&Settings::lowerLevel, &V::lowerBand),
                        param::Same(&Settings::lowerColor, &V::lowerBandColor),
                    }),
        column_param::PriceFormat(&V::priceFormat),
        column_param::Interval(&V::interval),
    };
    CDlgPropQuoteQNS dialog;
    return dialogs::RunBoundDialog(dialog, bindings, *this) == dialogs::kIdOk ? 1 : 0;
}

// The tags are the file format, so changing a number would orphan the settings already saved under
// it. LoadItem picks items by tag and does not depend on the order written here.
void CQuoteColumnQNS::SaveItems(CTaggedFile& file) const {
    CDataColumn::SaveItems(file);
    file.WriteInt(kTagMode, m_settings.mode);
    file.WriteDouble(kTagUpperLevel, m_settings.upperLevel);
    file.WriteDouble(kTagLowerLevel, m_settings.lowerLevel);
    file.WriteInt(kTagUpperColor, m_settings.upperColor);
    file.WriteInt(kTagLowerColor, m_settings.lowerColor);
}

// Handles one item per call. A setting whose item is absent from the file keeps its present value,
// the default in a new column. The default branch must pass the item on, or the base class would
// lose the items its own SaveItems wrote.
void CQuoteColumnQNS::LoadItem(const CTaggedItem& item) {
    switch (item.GetTag()) {
        case kTagMode:
            LoadIntItem(item, m_settings.mode);
            break;
        case kTagUpperLevel:
            LoadDoubleItem(item, m_settings.upperLevel);
            break;
        case kTagLowerLevel:
            LoadDoubleItem(item, m_settings.lowerLevel);
            break;
        case kTagUpperColor:
            LoadIntItem(item, m_settings.upperColor);
            break;
        case kTagLowerColor:
            LoadIntItem(item, m_settings.lowerColor);
            break;
        default:
            CDataColumn::LoadItem(item);
            break;
    }
}

// QVS ----------------------------------------------------------------------

namespace {

// The pivot series are taken from the close, while oscUpper and oscLower are working outputs of
// the divergence test. The state array is handed to CalcQVSSeries on each update, so it must stay
// with the row.
struct QvsRow : DataColumnRow {
    CSeries qvs;
    CSeries range;
    CSeries upperPivots;
    CSeries lowerPivots;
    CSeries oscUpper;
    CSeries oscLower;
    double state[3] = {0, 0, 0};
};

// The dialog offers the strength as a detection method, in steps of 7.
constexpr int32_t kStrengthStep = 7;

}  // namespace

CQuoteColumnQVS::CQuoteColumnQVS(platform::ui::WindowHandle owner)
    : CDataColumn(ValueTraits(16, 2), owner, kIntervalDaily, CellColors::kCellOnly) {
    RebuildTitle();
}

std::unique_ptr<DataColumnRow> CQuoteColumnQVS::MakeRow() const {
    return std::make_unique<QvsRow>();
}

// This is the one column here that also needs volume: without it, or with a length below 1, there
// is no result.
int CQuoteColumnQVS::Compute(CQuoteItem&, DataColumnRow& base) {
    auto& row = static_cast<QvsRow&>(base);
    const BarInputs in(*row.series);
    if (!in.HasPrices() || in.volume == nullptr || in.count == 0 || m_settings.length < 1) return 0;
    PrepareOutputs(
        in.count, row.lastBar,
        {&row.qvs, &row.range, &row.upperPivots, &row.lowerPivots, &row.oscUpper, &row.oscLower});
    CalcQVSSeries(*in.high, *in.low, *in.close, *in.volume, row.qvs, row.range, row.lastBar,
                  m_settings.length, row.state);
    // The close is passed in both input places, so upper and lower pivots alike lie on closes and
    // not on the bars' highs and lows. Pivots and swing must both be up to date before
    // DivergenceAtLastBar compares them.
    FindPivots(*in.close, *in.close, row.upperPivots, row.lowerPivots, row.lastBar,
               m_settings.pivotStrength);
    const int32_t flags = DivergenceAtLastBar(row.upperPivots, row.lowerPivots, row.qvs,
                                              row.oscUpper, row.oscLower, m_settings.pivotStrength);
    int32_t color = -1;
    // A last bar flagged both ways takes the bearish colour, because that flag is tested first.
    if (flags & kBearishDivergence) {
        color = m_settings.bearishColor;
    } else if (flags & kBullishDivergence) {
        color = m_settings.bullishColor;
    }
    return TakeResult(row, row.qvs.GetValue(in.count - 1), color);
}

// The pivot strength shows in steps; the tightest step, 0, is a strength of
// 2.
int CQuoteColumnQVS::EditProperties(platform::ui::WindowHandle) {
    using V = QuoteQvsValues;
    static const DialogBindings<CQuoteColumnQVS, V> bindings{
        param::Part(&CQuoteColumnQVS::m_settings,
                    DialogBindings<Settings, V>{
                        param::Same(&Settings::length, &V::length),
                        param::Custom<Settings, V>(
                            [](const Settings& s, V& v) {
                                // Integer division: 7 shows as step 1, 14 as step 2, and the
                                // special strength 2 as step 0. A strength between steps is
                                // rounded down, so 10 shows as step 1 and comes back from the
                                // dialog as 7.
                                v.detectionMethod = s.pivotStrength / kStrengthStep;
                            },
                            [](Settings& s, const V& v) {
                                s.pivotStrength = v.detectionMethod * kStrengthStep;
                                // Step 0 would multiply out to a strength of 0. The 2 stored
                                // instead divides back to step 0, so reopening the dialog shows
                                // the same choice.
                                if (s.pivotStrength == 0) s.pivotStrength = 2;
                            }),
                        param::Same(&Settings::bearishColor, &V::peakColor),
                        param::Same(&Settings::bullishColor, &V::valleyColor),
                    }),
        column_param::Interval(&V::interval),
    };
    CDlgPropQuoteQVS dialog;
    return dialogs::RunBoundDialog(dialog, bindings, *this) == dialogs::kIdOk ? 1 : 0;
}

// The strength itself is saved, not the dialog's step, so 2 and values that are no multiple of 7
// survive a save and load.
void CQuoteColumnQVS::SaveItems(CTaggedFile& file) const {
    CDataColumn::SaveItems(file);
    file.WriteInt(kTagLength, m_settings.length);
    file.WriteInt(kTagPivotStrength, m_settings.pivotStrength);
    file.WriteInt(kTagBearishColor, m_settings.bearishColor);
    file.WriteInt(kTagBullishColor, m_settings.bullishColor);
}

// Values are taken as read; a length below 1 is turned away later, by Compute.
void CQuoteColumnQVS::LoadItem(const CTaggedItem& item) {
    switch (item.GetTag()) {
        case kTagLength:
            LoadIntItem(item, m_settings.length);
            break;
        case kTagPivotStrength:
            LoadIntItem(item, m_settings.pivotStrength);
            break;
        case kTagBearishColor:
            LoadIntItem(item, m_settings.bearishColor);
            break;
        case kTagBullishColor:
            LoadIntItem(item, m_settings.bullishColor);
            break;
        default:
            CDataColumn::LoadItem(item);
            break;
    }
}

// ROCAdj -------------------------------------------------------------------

namespace {

// The smoothed series is longer than change by the offset, so the two are sized separately.
struct RocRow : DataColumnRow {
    CSeries change;
    CSeries smoothed;
};

}  // namespace

// Unlike the other two columns, this one picks no cell colour of its own: Compute always passes
// -1, and the colour mode is kConditions.
CQuoteColumnROCAdj::CQuoteColumnROCAdj(platform::ui::WindowHandle owner)
    : CDataColumn(ValueTraits(17, 102), owner, kIntervalDaily, CellColors::kConditions) {
    RebuildTitle();
}

std::unique_ptr<DataColumnRow> CQuoteColumnROCAdj::MakeRow() const {
    return std::make_unique<RocRow>();
}

// Needs only the close. A negative offset is refused because it would shorten smoothed below the
// bar count and could push its start index under zero.
int CQuoteColumnROCAdj::Compute(CQuoteItem&, DataColumnRow& base) {
    auto& row = static_cast<RocRow&>(base);
    const BarInputs in(*row.series);
    if (in.close == nullptr || in.count == 0 || m_settings.length < 1 || m_settings.offset < 0)
        return 0;
    PrepareOutputs(in.count, row.lastBar, {&row.change});
    // Size and start both move by the offset. With 100 bars and an offset of 3, smoothed has 103
    // places, and the cell reads index 99, which holds the average reached at bar 96.
    PrepareOutputs(in.count + m_settings.offset, row.lastBar + m_settings.offset, {&row.smoothed});
    // Any nonzero flag selects the difference: a close of 51 after 50 gives 1 here, and 2 as a
    // percent change.
    if (m_settings.momentum != 0) {
        CalcMomentumSeries(*in.close, row.change, row.lastBar, 1);
    } else {
        CalcROCSeries(*in.close, row.change, row.lastBar, 1);
    }
    CalcEMASeries(row.change, row.smoothed, row.lastBar, m_settings.length, m_settings.offset);
    return TakeResult(row, row.smoothed.GetValue(in.count - 1), -1);
}

int CQuoteColumnROCAdj::EditProperties(platform::ui::WindowHandle) {
    using V = QuoteLengthOffsetValues;
    // The momentum flag is not bound, so editing leaves it as it was; it changes through
    // SetSettings or a loaded file.
    static const DialogBindings<CQuoteColumnROCAdj, V> bindings{
        param::Part(&CQuoteColumnROCAdj::m_settings,
                    DialogBindings<Settings, V>{
                        param::Same(&Settings::length, &V::length),
                        param::Same(&Settings::offset, &V::offset),
                    }),
        column_param::Interval(&V::interval),
    };
    CDlgPropQuoteROC dialog;
    // Has to come before RunBoundDialog, which returns only with the dialog's result.
    dialog.SetAdjusted(true);
    return dialogs::RunBoundDialog(dialog, bindings, *this) == dialogs::kIdOk ? 1 : 0;
}

// Momentum is written although the dialog does not offer it; otherwise a column set to differences
// would come back as percent changes.
void CQuoteColumnROCAdj::SaveItems(CTaggedFile& file) const {
    CDataColumn::SaveItems(file);
    file.WriteInt(kTagLength, m_settings.length);
    file.WriteInt(kTagOffset, m_settings.offset);
    file.WriteInt(kTagMomentum, m_settings.momentum);
}

void CQuoteColumnROCAdj::LoadItem(const CTaggedItem& item) {
    switch (item.GetTag()) {
        case kTagLength:
            LoadIntItem(item, m_settings.length);
            break;
        case kTagOffset:
            LoadIntItem(item, m_settings.offset);
            break;
        case kTagMomentum:
            LoadIntItem(item, m_settings.momentum);
            break;
        default:
            CDataColumn::LoadItem(item);
            break;
    }
}
