/*
 * Computes columns from a moving average shifted by a displacement. One kind averages highs and
 * lows into a channel and tells where the latest close lies and, when it is inside, from which
 * side it came; the other shows the average of the highs or the lows as a number. Both keep their
 * averages in the row record, so a tick recalculates only from the last computed bar. The channel
 * also reads its previous state from that record, so its result depends on earlier runs.
 */
#include "plotmere/windows/quotes/dma_columns.h"

#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_dma.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_dmahl.h"
#include "plotmere/windows/quotes/column_bindings.h"
#include "plotmere/windows/quotes/series_inputs.h"

namespace {

// Indexed by state + 2: -2 gives "Below", -1 "Inside From Below" and 2 "Above".
constexpr const char* kChannelNames[] = {"Below", "Inside From Below", "Inside",
                                         "Inside From Above", "Above"};

// Carries both bands from one computation to the next, since Compute rewrites them only from
// lastBar on.
struct ChannelRow : DataColumnRow {
    CSeries upper;
    CSeries lower;
};

struct AverageRow : DataColumnRow {
    CSeries average;
};

// 2 above the channel, -2 below, 0 inside; no value without all three.
double Place(double close, double upper, double lower) {
    if (IsNoValue(close) || IsNoValue(upper) || IsNoValue(lower)) return kNoValue;
    // Both tests are strict, so a close exactly on a band counts as inside.
    if (close > upper) return 2;
    if (close < lower) return -2;
    return 0;
}

}  // namespace

CDisplacedAverageColumn::CDisplacedAverageColumn(const QuoteColumnTraits& traits,
                                                 platform::ui::WindowHandle owner,
                                                 CellColors cellColors)
    : CDataColumn(traits, owner, kIntervalDaily, cellColors) {}

void CDisplacedAverageColumn::SaveItems(CTaggedFile& file) const {
    file.WriteInt(kTagPeriod, m_period);
    file.WriteInt(kTagDisplacement, m_displacement);
    CDataColumn::SaveItems(file);
}

void CDisplacedAverageColumn::LoadItem(const CTaggedItem& item) {
    switch (item.GetTag()) {
        case kTagPeriod:
            LoadIntItem(item, m_period);
            break;
        case kTagDisplacement:
            LoadIntItem(item, m_displacement);
            break;
        default:
            // Tags not known here go up to the base, which takes the interval.
            CDataColumn::LoadItem(item);
            break;
    }
}

// DMA channel -------------------------------------------------------------

CQuoteColumnDMAChannel::CQuoteColumnDMAChannel(platform::ui::WindowHandle owner)
    : CDisplacedAverageColumn(
          {.typeId = 13, .formatCode = -1, .alignment = kAlignCenter, .flagA = 1}, owner,
          CellColors::kCellAndContrast) {
    SetTitle("DMA Channel:D");
}

std::unique_ptr<DataColumnRow> CQuoteColumnDMAChannel::MakeRow() const {
    return std::make_unique<ChannelRow>();
}

// 2 and -2 are closes outside the channel; 1 and -1 are closes inside that came from above or
// below. Any other state gets the inside colour.
int32_t CQuoteColumnDMAChannel::ColorOf(int32_t state) const {
    switch (state) {
        case 2:
            return m_colors.above;
        case 1:
            return m_colors.insideFromAbove;
        case -1:
            return m_colors.insideFromBelow;
        case -2:
            return m_colors.below;
        default:
            return m_colors.inside;
    }
}

int CQuoteColumnDMAChannel::Compute(CQuoteItem&, DataColumnRow& base) {
    auto& row = static_cast<ChannelRow&>(base);
    const BarInputs in(*row.series);
    // Leaves the record's value and colour as they were when no channel can be computed. Without
    // the count test, last would be -1 below.
    if (!in.HasPrices() || in.count == 0 || m_period < 1 || m_displacement < 0) return 0;
    // The bands run m_displacement entries past the last price bar, so the size and the resume
    // position both move by it. With 100 bars, lastBar 99 and a displacement of 3, the arguments
    // are 103 and 102.
    PrepareOutputs(in.count + m_displacement, row.lastBar + m_displacement,
                   {&row.upper, &row.lower});
    CalcSMASeries(*in.high, row.upper, row.lastBar, m_period, m_displacement);
    CalcSMASeries(*in.low, row.lower, row.lastBar, m_period, m_displacement);
    const int32_t last = in.count - 1;
    // The bands are read at the close's own bar, not at their displaced end.
    const double place =
        Place(in.close->GetValue(last), row.upper.GetValue(last), row.lower.GetValue(last));
    // A missing close or band clears the state, so the next close inside the channel searches back
    // again.
    if (IsNoValue(place)) return TakeResult(row, kNoValue, -1);
    double state = place;
    if (place == 0) {
        // The first close inside after one outside: halving turns 2 into 1 and -2 into -1, which
        // keeps the side.
        if (row.value == 2 || row.value == -2) {
            state = row.value / 2;
        } else if (IsNoValue(row.value)) {
            // No state yet: the last bar that closed outside the channel says
            // from which side the close came in.
            state = kNoValue;
            // Bars placed -2, 0, 0 give -1 at the last one: the search passes the inside bar,
            // meets -2 and halves it. Bars without a full set of values are passed over too. If no
            // bar closed outside, the state keeps no value.
            for (int32_t i = last - 1; i >= 0; --i) {
                const double before =
                    Place(in.close->GetValue(i), row.upper.GetValue(i), row.lower.GetValue(i));
                if (IsNoValue(before) || before == 0) continue;
                state = before / 2;
                break;
            }
        } else {
            // Already 1 or -1, so further closes inside keep the side until one leaves the
            // channel.
            state = row.value;
        }
    }
    // With no earlier close outside, the side is unknown, so the cell has neither value nor
    // colour.
    if (IsNoValue(state)) return TakeResult(row, kNoValue, -1);
    return TakeResult(row, state, ColorOf(static_cast<int32_t>(state)));
}

int CQuoteColumnDMAChannel::GetText(const CQuoteItem& item, std::string& text) const {
    double state;
    // The range test keeps state + 2 within the five names.
    if (!GetValue(item, state) || state < -2 || state > 2) return 0;
    text = kChannelNames[static_cast<int32_t>(state) + 2];
    return 1;
}

int CQuoteColumnDMAChannel::EditProperties(platform::ui::WindowHandle) {
    using V = QuoteDmaValues;
    // Built once, on the first call, and shared by the columns of this kind. It holds member
    // pointers, not values, so the column being edited is passed separately as *this.
    static const DialogBindings<CQuoteColumnDMAChannel, V> bindings{
        param::Same(&CQuoteColumnDMAChannel::m_period, &V::length),
        param::Same(&CQuoteColumnDMAChannel::m_displacement, &V::offset),
        param::Part(&CQuoteColumnDMAChannel::m_colors,
                    DialogBindings<Colors, V>{
                        param::Same(&Colors::above, &V::above),
                        param::Same(&Colors::insideFromAbove, &V::insideFromAbove),
                        param::Same(&Colors::below, &V::below),
                        param::Same(&Colors::insideFromBelow, &V::insideFromBelow),
                    }),
        column_param::Interval(&V::interval),
    };
    CDlgPropQuoteDMA dialog;
    return dialogs::RunBoundDialog(dialog, bindings, *this) == dialogs::kIdOk ? 1 : 0;
}

void CQuoteColumnDMAChannel::SaveItems(CTaggedFile& file) const {
    CDisplacedAverageColumn::SaveItems(file);
    file.WriteInt(kTagAboveColor, m_colors.above);
    file.WriteInt(kTagInsideFromAboveColor, m_colors.insideFromAbove);
    file.WriteInt(kTagBelowColor, m_colors.below);
    file.WriteInt(kTagInsideFromBelowColor, m_colors.insideFromBelow);
}

void CQuoteColumnDMAChannel::LoadItem(const CTaggedItem& item) {
    switch (item.GetTag()) {
        case kTagAboveColor:
            LoadIntItem(item, m_colors.above);
            break;
        case kTagInsideFromAboveColor:
            LoadIntItem(item, m_colors.insideFromAbove);
            break;
        case kTagBelowColor:
            LoadIntItem(item, m_colors.below);
            break;
        case kTagInsideFromBelowColor:
            LoadIntItem(item, m_colors.insideFromBelow);
            break;
        default:
            // Unmatched tags climb the classes: colours here, then period and displacement, then
            // the interval.
            CDisplacedAverageColumn::LoadItem(item);
            break;
    }
}

// DMA high and low ------------------------------------------------------------

CQuoteColumnDMAHighLow::CQuoteColumnDMAHighLow(platform::ui::WindowHandle owner, bool high)
    : CDisplacedAverageColumn({.typeId = high ? 22 : 23, .formatCode = 4, .alignment = kAlignRight},
                              owner, CellColors::kConditions),
      m_high(high) {
    // Runs in this constructor's body, where m_high is set and TitleStem already dispatches to
    // this class; in a base constructor neither would hold.
    RebuildTitle();
}

std::unique_ptr<DataColumnRow> CQuoteColumnDMAHighLow::MakeRow() const {
    return std::make_unique<AverageRow>();
}

int CQuoteColumnDMAHighLow::Compute(CQuoteItem&, DataColumnRow& base) {
    auto& row = static_cast<AverageRow&>(base);
    const BarInputs in(*row.series);
    const CSeries* source = m_high ? in.high : in.low;
    // Only the series being averaged has to exist; the other one isn't looked at.
    if (source == nullptr || in.count == 0 || m_period < 1 || m_displacement < 0) return 0;
    PrepareOutputs(in.count + m_displacement, row.lastBar + m_displacement, {&row.average});
    CalcSMASeries(*source, row.average, row.lastBar, m_period, m_displacement);
    // Starts from the last price bar, so the displaced entries after it aren't shown. The colour
    // is -1 because this kind takes its cell colours from the condition list.
    return TakeResult(row, row.average.GetLastValid(in.count - 1), -1);
}

int CQuoteColumnDMAHighLow::EditProperties(platform::ui::WindowHandle) {
    using V = QuoteLengthOffsetValues;
    static const DialogBindings<CQuoteColumnDMAHighLow, V> bindings{
        param::Same(&CQuoteColumnDMAHighLow::m_period, &V::length),
        param::Same(&CQuoteColumnDMAHighLow::m_displacement, &V::offset),
        column_param::Interval(&V::interval),
    };
    CDlgPropQuoteDMAHL dialog;
    // Gives 1 for OK and 0 for any other result, not the dialog's own id.
    return dialogs::RunBoundDialog(dialog, bindings, *this) == dialogs::kIdOk ? 1 : 0;
}
