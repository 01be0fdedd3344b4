/*
 * Shows one price level per quote row and colours the cell by where the last trade stands against
 * it. Compute gets the level through ComputeLevel while the row has no value, and once there is
 * one it only compares again. RecalcOnBar lets that happen just for updates that change the last
 * trade, and OnBarChanged ignores bars. The level type in m_settings selects the formula and the
 * name in the title, and ChooseLevelType adds a matching interval and colour flags.
 */
#include "plotmere/windows/quotes/value_line_column.h"

#include "plotmere/core/math/day_prices.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_qvl.h"
#include "plotmere/feed/quote.h"
#include "plotmere/windows/quotes/column_bindings.h"
#include "plotmere/windows/quotes/quote_item.h"

using platform::ui::COLORREF;

namespace {

// Indexed by level type, in the same order as kLevelChoices and the cases of ComputeLevel; a new
// type needs a place in all three and a higher kLevelTypeCount.
constexpr const char* kLevelNames[CQuoteColumnQVL::kLevelTypeCount] = {
    "PP",       "Resist",   "Support",   "Lst2HHigh", "Lst2HLow",
    "1StClOne", "1StClTwo", "OpExtHigh", "OpExtLow"};

// What picking a level type sets besides the type. The two colours are not part of it, so the
// user's own choice of them survives.
struct LevelChoice {
    int32_t interval;
    int32_t aboveFlag;
    int32_t belowFlag;
};

// Only types 1 and 2 turn on a colour: resistance when the trade is above it, support when it is
// below. Types 5 and 6 differ in nothing but the interval, 1 against 5.
constexpr LevelChoice kLevelChoices[CQuoteColumnQVL::kLevelTypeCount] = {{kIntervalDaily, 0, 0},
                                                                         {kIntervalDaily, 1, 0},
                                                                         {kIntervalDaily, 0, 1},
                                                                         {60, 0, 0},
                                                                         {60, 0, 0},
                                                                         {1, 0, 0},
                                                                         {5, 0, 0},
                                                                         {60, 0, 0},
                                                                         {60, 0, 0}};

double LastTrade(const CQuoteItem& item) {
    double last = kNoValue;
    // The handle is tested before any field is read. No quote and no last trade both give
    // kNoValue, so callers need a single test.
    if (item.GetQuoteHandle() == 0 ||
        !feed::QuoteFields(item.GetQuoteHandle()).Read(feed::kFieldLastTrade, last))
        return kNoValue;
    return last;
}

}  // namespace

CQuoteColumnQVL::CQuoteColumnQVL(platform::ui::WindowHandle owner)
    : CDataColumn({.typeId = 19, .formatCode = 2, .alignment = kAlignCenter}, owner, kIntervalDaily,
                  CellColors::kCellAndContrast) {
    // A base constructor can't reach the TitleStem override, so the title is built here, once
    // m_settings exists.
    RebuildTitle();
}

const char* CQuoteColumnQVL::LevelName(int32_t levelType) {
    return levelType >= 0 && levelType < kLevelTypeCount ? kLevelNames[levelType] : "";
}

std::string CQuoteColumnQVL::TitleStem() const {
    // Type 1 gives "QVL:Resist"; a type outside the table gives the bare "QVL:".
    return std::string("QVL:") + LevelName(m_settings.levelType);
}

// Leaves the interval as it is, unlike ChooseLevelType.
void CQuoteColumnQVL::SetSettings(const Settings& settings) {
    m_settings = settings;
    RebuildTitle();
}

void CQuoteColumnQVL::ChooseLevelType(int32_t levelType) {
    if (levelType < 0 || levelType >= kLevelTypeCount) return;
    const LevelChoice& choice = kLevelChoices[levelType];
    m_settings.levelType = levelType;
    m_settings.aboveFlag = choice.aboveFlag;
    m_settings.belowFlag = choice.belowFlag;
    // Done last, so whatever the new interval sets off already finds the new type and flags.
    SetInterval(choice.interval);
}

double CQuoteColumnQVL::ComputeLevel(const CQuoteItem& item, const CDataSeries& series) const {
    uint32_t time = 0;
    // LastTrade comes first because it also covers a zero handle; the trade time is then read only
    // from a quote that exists.
    if (IsNoValue(LastTrade(item)) ||
        !feed::QuoteFields(item.GetQuoteHandle()).Read(feed::kFieldTradeTime, time))
        return kNoValue;
    // Whole days from a time in seconds: 1700000000 / 86400 gives day 19675, the rest being the
    // time within that day.
    const auto day = static_cast<int32_t>(time / 86400);
    // Both start without a value, so a type outside the cases, or a calculation that writes
    // nothing, ends as "no level".
    double level = kNoValue;
    double other = kNoValue;
    switch (m_settings.levelType) {
        case 0:
            CalcPivotPoints(&series, day, &level, nullptr, nullptr);
            break;
        case 1:
            CalcPivotPoints(&series, day, nullptr, &level, nullptr);
            break;
        case 2:
            CalcPivotPoints(&series, day, nullptr, nullptr, &level);
            break;
        case 3:
            // The function gives a high and a low; the one not wanted goes into other and is
            // dropped. Case 4 swaps the two.
            CalcPriorHighLow(&series, day, &level, &other);
            break;
        case 4:
            CalcPriorHighLow(&series, day, &other, &level);
            break;
        case 5:
        case 6:
            // One formula serves both types: the first close differs through the bars of the
            // series, whose interval ChooseLevelType sets.
            FirstValueOfDay(&series, CDataSeries::kClose, 1, day, level);
            break;
        case 7:
            FirstValueOfDay(&series, CDataSeries::kHigh, 1, day, level);
            break;
        case 8:
            FirstValueOfDay(&series, CDataSeries::kLow, 1, day, level);
            break;
        default:
            break;
    }
    return level;
}

int CQuoteColumnQVL::Compute(CQuoteItem& item, DataColumnRow& row) {
    int changed = 0;
    if (IsNoValue(row.value)) {
        row.value = ComputeLevel(item, *row.series);
        // The row stays without a value, so the next call tries again, for example once the series
        // has its bars.
        if (IsNoValue(row.value)) return 0;
        // row.value already holds the new level when TakeResult receives it, so a comparison there
        // couldn't notice the change; this flag reports it.
        changed = 1;
    }
    const double last = LastTrade(item);
    int32_t color = -1;
    // Both comparisons are strict. With a level of 100 and both flags set, 100.5 takes the above
    // colour, 99.5 the below colour, and exactly 100 leaves -1.
    if (!IsNoValue(last) && m_settings.aboveFlag != 0 && last > row.value) {
        color = m_settings.aboveColor;
    } else if (!IsNoValue(last) && m_settings.belowFlag != 0 && last < row.value) {
        color = m_settings.belowColor;
    }
    return TakeResult(row, row.value, color) | changed;
}

int CQuoteColumnQVL::RecalcOnBar(CQuoteItem& item) {
    const uint32_t quote = item.GetQuoteHandle();
    if (quote == 0 || !feed::QuoteFields(quote).Changed(feed::kFieldLastTrade)) return 0;
    return CDataColumn::RecalcOnBar(item);
}

int CQuoteColumnQVL::OnBarChanged(CQuoteItem&, CDataSeries*) {
    return 0;
}

int CQuoteColumnQVL::EditProperties(platform::ui::WindowHandle) {
    using V = QuoteQvlValues;
    // The bindings hold member pointers, not addresses in one column, so a single static table
    // serves every column; the column itself is handed over as *this.
    static const DialogBindings<CQuoteColumnQVL, V> bindings{
        param::Part(&CQuoteColumnQVL::m_settings,
                    DialogBindings<Settings, V>{
                        param::Same(&Settings::levelType, &V::line),
                        param::Same(&Settings::aboveFlag, &V::colorAbove),
                        param::Same(&Settings::aboveColor, &V::aboveColor),
                        param::Same(&Settings::belowFlag, &V::colorBelow),
                        param::Same(&Settings::belowColor, &V::belowColor),
                    }),
        column_param::Interval(&V::interval),
    };
    CDlgPropQuoteQVL dialog;
    return dialogs::RunBoundDialog(dialog, bindings, *this) == dialogs::kIdOk ? 1 : 0;
}

void CQuoteColumnQVL::SaveItems(CTaggedFile& file) const {
    // The base writes its own items into the same run; LoadItem sends them back to the base by
    // their tags.
    CDataColumn::SaveItems(file);
    file.WriteInt(kTagAboveColor, m_settings.aboveColor);
    file.WriteInt(kTagBelowColor, m_settings.belowColor);
    file.WriteInt(kTagAboveFlag, m_settings.aboveFlag);
    file.WriteInt(kTagBelowFlag, m_settings.belowFlag);
    file.WriteInt(kTagLevelType, m_settings.levelType);
}

// Works item by item, so the order in the file doesn't matter, and a setting whose tag is absent
// keeps its present value.
void CQuoteColumnQVL::LoadItem(const CTaggedItem& item) {
    switch (item.GetTag()) {
        case kTagLevelType:
            LoadIntItem(item, m_settings.levelType);
            break;
        case kTagAboveColor:
            LoadIntItem(item, m_settings.aboveColor);
            break;
        case kTagBelowColor:
            LoadIntItem(item, m_settings.belowColor);
            break;
        case kTagAboveFlag:
            LoadIntItem(item, m_settings.aboveFlag);
            break;
        case kTagBelowFlag:
            LoadIntItem(item, m_settings.belowFlag);
            break;
        default:
            CDataColumn::LoadItem(item);
            break;
    }
}
