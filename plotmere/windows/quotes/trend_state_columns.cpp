/*
 * Turns a row's bars into a trend state from -2 to 2 and a cell colour. Each Compute prepares the
 * working series kept in the row, runs a chain of series routines from row.lastBar on, and judges
 * the result at the last bar. QTD reads the state back from the colour its routine wrote, while
 * QROC and QC Spread share TakeState, which compares a line with its signal. GetText later maps
 * the stored state to a name, and the colours set by the dialog or a file are the ones the next
 * calculation uses.
 */
#include "plotmere/windows/quotes/trend_state_columns.h"

#include "plotmere/core/math/commodity_channel.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core/math/trend_direction.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/typical_price_view.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_qcspread.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_qroc.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_qtd.h"
#include "plotmere/dialogs/engine/owner_steps.h"
#include "plotmere/windows/quotes/column_bindings.h"
#include "plotmere/windows/quotes/series_inputs.h"

namespace {

// Both tables are indexed by state + 2, so the first name belongs to -2. Columns hold them by
// reference, so a table must live as long as its columns. The empty middle name is for state 0,
// which QTD does not produce.
constexpr CTrendStateColumn::StateNames kTrendNames{"Rally", "Down Trend", "", "Up Trend",
                                                    "Pullback"};
constexpr CTrendStateColumn::StateNames kMomentumNames{"Down", "Pullback", "Inside", "Rally", "Up"};

// The order is up, pullback, down, rally. Up and rally share a value here, as do pullback and
// down; QTD separates those pairs by sign, so only the two colours on the same side have to
// differ.
constexpr CTrendStateColumn::Colors kQtdColors{0x00FF00, 0x0000FF, 0x0000FF, 0x00FF00};
constexpr CTrendStateColumn::Colors kMomentumColors{0x00FF00, 0x00FFFF, 0x0000FF, 0x008000};

QuoteColumnTraits StateTraits(int32_t typeId) {
    return {.typeId = typeId, .formatCode = -1, .alignment = kAlignCenter, .flagA = 1};
}

template <class Dialog>
int RunTrendDialog(QuoteTrendValues& values) {
    Dialog dialog;
    return dialogs::RunValuesDialog(dialog, values);
}

}  // namespace

CTrendStateColumn::CTrendStateColumn(const QuoteColumnTraits& traits,
                                     platform::ui::WindowHandle owner, const Colors& colors,
                                     const StateNames& names)
    : CDataColumn(traits, owner, kIntervalDaily, CellColors::kCellAndContrast),
      m_colors(colors),
      m_names(names) {}

int CTrendStateColumn::GetText(const CQuoteItem& item, std::string& text) const {
    double state;
    // The range check guards the array index below: -2 becomes 0 and 2 becomes 4, while anything
    // outside would read past the five names.
    if (!GetValue(item, state) || state < -2 || state > 2) return 0;
    text = m_names[static_cast<size_t>(static_cast<int32_t>(state) + 2)];
    return 1;
}

int CTrendStateColumn::EditProperties(platform::ui::WindowHandle) {
    using V = QuoteTrendValues;
    // The bindings name members rather than objects, so one static table serves every column of
    // these kinds.
    static const DialogBindings<CTrendStateColumn, V> bindings{
        param::Part(&CTrendStateColumn::m_colors,
                    DialogBindings<Colors, V>{
                        param::Same(&Colors::up, &V::up),
                        param::Same(&Colors::pullback, &V::pullback),
                        param::Same(&Colors::down, &V::down),
                        param::Same(&Colors::rally, &V::rally),
                    }),
        column_param::Interval(&V::interval),
    };
    QuoteTrendValues values;
    bindings.CopyIn(*this, values);
    // The dialog edits a copy, so leaving it by anything but OK keeps the column unchanged and
    // returns 0.
    if (RunDialog(values) != dialogs::kIdOk) return 0;
    bindings.CopyOut(*this, values);
    return 1;
}

void CTrendStateColumn::SaveItems(CTaggedFile& file) const {
    CDataColumn::SaveItems(file);
    file.WriteInt(kTagUpColor, m_colors.up);
    file.WriteInt(kTagPullbackColor, m_colors.pullback);
    file.WriteInt(kTagDownColor, m_colors.down);
    file.WriteInt(kTagRallyColor, m_colors.rally);
}

void CTrendStateColumn::LoadItem(const CTaggedItem& item) {
    switch (item.GetTag()) {
        case kTagUpColor:
            LoadIntItem(item, m_colors.up);
            break;
        case kTagPullbackColor:
            LoadIntItem(item, m_colors.pullback);
            break;
        case kTagDownColor:
            LoadIntItem(item, m_colors.down);
            break;
        case kTagRallyColor:
            LoadIntItem(item, m_colors.rally);
            break;
        default:
            // Tags other than the four colours belong to the base class, whose items SaveItems
            // writes first. A colour missing from the file keeps its constructor default.
            CDataColumn::LoadItem(item);
            break;
    }
}

// QTD --------------------------------------------------------------------

namespace {

// The series and the state array stay with the row between runs, so a run that starts at
// row.lastBar still has the results of earlier bars.
struct QtdRow : DataColumnRow {
    CSeries qtd;
    CSeries colour;
    double state[6] = {kNoValue, 0, 0, 0, 0, 0};
};

}  // namespace

CQuoteColumnQTD::CQuoteColumnQTD(platform::ui::WindowHandle owner)
    : CTrendStateColumn(StateTraits(11), owner, kQtdColors, kTrendNames) {
    SetTitle("QTD:D");
}

std::unique_ptr<DataColumnRow> CQuoteColumnQTD::MakeRow() const {
    return std::make_unique<QtdRow>();
}

int CQuoteColumnQTD::Compute(CQuoteItem&, DataColumnRow& base) {
    auto& row = static_cast<QtdRow&>(base);
    const BarInputs in(*row.series);
    // Returning before TakeResult leaves the row's former value in place. The close is required
    // too, although the calculation takes only highs and lows.
    if (!in.HasPrices() || in.count == 0) return 0;
    PrepareOutputs(in.count, row.lastBar, {&row.qtd, &row.colour});
    // The down and rally colours go in negated, so the sign in the colour series tells the side
    // and the magnitude tells the colour.
    CalcQTDSeries(*in.high, *in.low, row.qtd, row.colour, row.lastBar, 25, 13, 5, m_colors.up,
                  m_colors.pullback, -m_colors.down, -m_colors.rally, 0.3, row.state);
    const double g = row.colour.GetValue(in.count - 1);
    // A last bar without a colour clears the value instead of leaving an old state on show.
    if (IsNoValue(g)) return TakeResult(row, kNoValue, -1);
    if (g < 0) {
        const auto color = static_cast<int32_t>(-g);
        // With the default colours, -255 (0x0000FF) is the down colour and gives -1, "Down Trend";
        // -65280 (0x00FF00) is rally and gives -2.
        return TakeResult(row, color == m_colors.down ? -1 : -2, color);
    }
    const auto color = static_cast<int32_t>(g);
    // On the positive side the default 65280 gives 1, "Up Trend", and 255 gives 2, "Pullback". Any
    // colour other than up counts as pullback.
    return TakeResult(row, color == m_colors.up ? 1 : 2, color);
}

int CQuoteColumnQTD::RunDialog(QuoteTrendValues& values) {
    return RunTrendDialog<CDlgPropQuoteQTD>(values);
}

// QROC and QC Spread -----------------------------------------------------------

CMomentumStateColumn::CMomentumStateColumn(const QuoteColumnTraits& traits,
                                           platform::ui::WindowHandle owner)
    : CTrendStateColumn(traits, owner, kMomentumColors, kMomentumNames) {}

int CMomentumStateColumn::TakeState(DataColumnRow& row, double line, double signal) {
    if (IsNoValue(line) || IsNoValue(signal)) return TakeResult(row, kNoValue, -1);
    int32_t state;
    int32_t color;
    // A signal equal to the line falls to the down side. A line of 0.4 over a signal of 0.1 gives
    // 2, "Up"; -0.4 over -0.6 gives 1, "Rally"; line and signal both at 0 give -1, "Pullback".
    if (signal < line) {
        state = line > 0 ? 2 : 1;
        color = line > 0 ? m_colors.up : m_colors.rally;
    } else {
        state = line < 0 ? -2 : -1;
        color = line < 0 ? m_colors.down : m_colors.pullback;
    }
    return TakeResult(row, state, color);
}

namespace {

struct QrocRow : DataColumnRow {
    CSeries roc;
    CSeries line;
    CSeries signal;
};

// The stages of the calculation in the order they are filled; each is kept because a later stage
// or the next run reads it.
struct QcSpreadRow : DataColumnRow {
    CSeries average;
    CSeries cci;
    CSeries fast;
    CSeries slow;
    CSeries spread;
    CSeries signal;
};

}  // namespace

CQuoteColumnQROC::CQuoteColumnQROC(platform::ui::WindowHandle owner)
    : CMomentumStateColumn(StateTraits(18), owner) {
    SetTitle("QROC:D");
}

std::unique_ptr<DataColumnRow> CQuoteColumnQROC::MakeRow() const {
    return std::make_unique<QrocRow>();
}

int CQuoteColumnQROC::Compute(CQuoteItem&, DataColumnRow& base) {
    auto& row = static_cast<QrocRow&>(base);
    const BarInputs in(*row.series);
    // Only the close is needed here, so a series without highs or lows still gets a state.
    if (in.close == nullptr || in.count == 0) return 0;
    PrepareOutputs(in.count, row.lastBar, {&row.roc, &row.line, &row.signal});
    // Each routine reads the output of the one before, so the order is fixed, and all start at the
    // same bar so that no stage works on stale input.
    CalcROCSeries(*in.close, row.roc, row.lastBar, 1);
    CalcEMASeries(row.roc, row.line, row.lastBar, 21, 0);
    CalcEMASeries(row.line, row.signal, row.lastBar, 21, 0);
    const int32_t last = in.count - 1;
    return TakeState(row, row.line.GetValue(last), row.signal.GetValue(last));
}

int CQuoteColumnQROC::RunDialog(QuoteTrendValues& values) {
    return RunTrendDialog<CDlgPropQuoteQROC>(values);
}

CQuoteColumnQCSpread::CQuoteColumnQCSpread(platform::ui::WindowHandle owner)
    : CMomentumStateColumn(StateTraits(24), owner) {
    SetTitle("QCSpread:D");
}

std::unique_ptr<DataColumnRow> CQuoteColumnQCSpread::MakeRow() const {
    return std::make_unique<QcSpreadRow>();
}

int CQuoteColumnQCSpread::Compute(CQuoteItem&, DataColumnRow& base) {
    auto& row = static_cast<QcSpreadRow&>(base);
    const BarInputs in(*row.series);
    // The same constant is the CCI length and the least number of bars: 39 bars stop here, 40 go
    // on.
    if (!in.HasPrices() || in.count < kMinimumBars) return 0;
    PrepareOutputs(in.count, row.lastBar,
                   {&row.average, &row.cci, &row.fast, &row.slow, &row.spread, &row.signal});
    const CTypicalPriceView typical(in.high, in.low, in.close);
    const int32_t from = row.lastBar;
    // The typical price is read through a view over the three price arrays, so it needs no buffer
    // in the row.
    CalcCCISeries(typical, row.average, row.cci, from, kMinimumBars);
    CalcEMASeries(row.cci, row.fast, from, 10, 0);
    CalcEMASeries(row.cci, row.slow, from, 40, 0);
    SubtractSeries(row.fast, row.slow, row.spread, from);
    CalcEMASeries(row.spread, row.signal, from, 10, 0);
    const int32_t last = in.count - 1;
    // The spread plays the line's part: a spread of 12 with a signal of 9 gives 2, "Up", and a
    // spread of -12 with a signal of -9 gives -2, "Down".
    return TakeState(row, row.spread.GetValue(last), row.signal.GetValue(last));
}

int CQuoteColumnQCSpread::RunDialog(QuoteTrendValues& values) {
    return RunTrendDialog<CDlgPropQuoteQCSPREAD>(values);
}
