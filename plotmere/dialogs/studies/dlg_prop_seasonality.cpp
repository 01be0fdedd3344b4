/*
 * Defines two dialogs, the full seasonality study and the historical one, which share the zone and
 * heat map options. Both value structs hold those options in a member called marks, and both
 * declarations use the same control ids for them, so one template binds them for either dialog.
 * Each constructor passes the base its declaration, its bindings and a list that pairs sample
 * controls with line styles.
 */
#include "plotmere/dialogs/studies/dlg_prop_seasonality.h"

#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::study_ids;
using namespace dialogs::season_ids;

namespace {

constexpr int32_t kYearsSpin = 1189;
constexpr int32_t kMaximumZonesSpin = 1191;
constexpr int32_t kMinimumDaysSpin = 1192;
constexpr int32_t kHistoryEdit = 1056;
constexpr int32_t kHighlightedEdit = 1057;
// Each of these ranges is given to both an edit and its spin, so that the two agree on the limits.
// Change a limit here rather than at one of the controls.
constexpr dialogs::Range kYearsRange{2, 15};
constexpr dialogs::Range kZonesRange{1, 50};
constexpr dialogs::Range kDaysRange{1, 100};

// Builds the two groups for the historical dialog. The full study writes out its own versions,
// because its zone group also holds the maximum count and the minimum days. A change to the shared
// checks or colours has to be made in both places.
dialogs::decl::Controls ZonesAndHeatMap() {
    using namespace dialogs::decl;
    return Join(
        {InGroup("Zones", {Check(kShowZones, "Display"), ColorCombo(kZoneLong, "Long:"),
                           ColorCombo(kZoneShort, "Short:")}),
         InGroup("Heat Map", {Check(kShowHeatMap, "Display"), ColorCombo(kHeatLong, "Long:"),
                              ColorCombo(kHeatShort, "Short:")})});
}

// Appends the six zone and heat map bindings to a list that may already have entries. V can be any
// values struct with a SeasonMarksValues member named marks; the ids are the same for each V, so
// the dialog must declare its controls under them.
template <class V>
void BindMarks(std::vector<dialogs::Binding<V>>& bindings) {
    // A member pointer can't reach through marks into a nested field, so each binding gets a
    // getter and a setter that take the two steps. They capture the field pointer by value, since
    // they are used after this function has returned; only the vector, used at once, is captured
    // by reference.
    const auto bind = [&bindings](int32_t id, auto SeasonMarksValues::*field) {
        using T = std::remove_reference_t<decltype(std::declval<SeasonMarksValues>().*field)>;
        // T is the plain field type, int32_t for the checks and COLORREF for the colours. The
        // reference has to be stripped because decltype of the member access on a declval yields
        // an rvalue reference.
        bindings.push_back(dialogs::BindAccessors<T, V>(
            id, [field](const V& v) { return v.marks.*field; },
            [field](V& v, T value) { v.marks.*field = value; }));
    };
    bind(kShowZones, &SeasonMarksValues::showZones);
    bind(kZoneLong, &SeasonMarksValues::zoneLong);
    bind(kZoneShort, &SeasonMarksValues::zoneShort);
    bind(kShowHeatMap, &SeasonMarksValues::showHeatMap);
    bind(kHeatLong, &SeasonMarksValues::heatLong);
    bind(kHeatShort, &SeasonMarksValues::heatShort);
}

// Binds the study's own fields directly and then adds the shared marks. The line styles are absent
// because the constructor passes them separately, as sample pairs.
std::vector<dialogs::Binding<SeasonalityValues>> SeasonalityBindings() {
    using V = SeasonalityValues;
    using D = CDlgPropSeasonality;
    std::vector<dialogs::Binding<V>> bindings{
        dialogs::Bind(D::kYears, &V::years),
        dialogs::Bind(D::kAutomaticYears, &V::automaticYears),
        dialogs::Bind(D::kStatisticsInTitle, &V::statisticsInTitle),
        dialogs::Bind(D::kCurrentYearOnly, &V::currentYearOnly),
        dialogs::Bind(D::kShowHalves, &V::showHalves),
        dialogs::Bind(D::kShowHistory, &V::showHistory),
        dialogs::Bind(D::kOnlyHighlighted, &V::onlyHighlighted),
        dialogs::Bind(D::kMaximumZones, &V::maximumZones),
        dialogs::Bind(D::kMinimumDays, &V::minimumDays)};
    BindMarks(bindings);
    return bindings;
}

// This study has no options beyond the marks, so the list starts empty.
std::vector<dialogs::Binding<HistSeasonalityValues>> HistSeasonalityBindings() {
    std::vector<dialogs::Binding<HistSeasonalityValues>> bindings;
    BindMarks(bindings);
    return bindings;
}

}  // namespace

const dialogs::DialogDecl& CDlgPropSeasonality::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Seasonality Study",
        dialogs::BaseKind::kHelp,
        Join({InGroup(
                  "Seasonality",
                  Join({{WithSuffix(IntEdit(kYears, "Use", kYearsRange),
                                    "years of data for calculating Seasonality."),
                         Spin(kYearsSpin, kYears, kYearsRange),
                         Check(kAutomaticYears, "Automatically determine optimal number of years."),
                         Check(kStatisticsInTitle, "Display statistics in title."),
                         Check(kCurrentYearOnly, "Display current year only.")},
                        OutputSample()})),
              InGroup("Component Halves", Join({{Check(kShowHalves, "Display")},
                                                OutputSample(1, "First Half"),
                                                OutputSample(2, "Last Half")})),
              InGroup("History", {Check(kShowHistory, "Display"),
                                  Check(kOnlyHighlighted, "Only Display Highlighted Years"),
                                  LineSample(kHistorySample, "Historical Years"),
                                  EditButton(kHistoryEdit, kHistorySample),
                                  LineSample(kHighlightedSample, "Highlighted Years"),
                                  EditButton(kHighlightedEdit, kHighlightedSample),
                                  Check(kYearsLeft, "Display Years in Left Scale"),
                                  Check(kYearsRight, "Display Years in Right Scale")}),
              InGroup("Zones", {Check(kShowZones, "Display"), ColorCombo(kZoneLong, "Long:"),
                                ColorCombo(kZoneShort, "Short:"),
                                IntEdit(kMaximumZones, "Maximum Zones:", kZonesRange),
                                Spin(kMaximumZonesSpin, kMaximumZones, kZonesRange),
                                IntEdit(kMinimumDays, "Minimum days:", kDaysRange),
                                Spin(kMinimumDaysSpin, kMinimumDays, kDaysRange)}),
              InGroup("Heat Map", {Check(kShowHeatMap, "Display"), ColorCombo(kHeatLong, "Long:"),
                                   ColorCombo(kHeatShort, "Short:")}),
              HelpButtons(true), OkCancel()}),
        {}};
    return decl;
}

// Each pair ties a line sample's id to the style it stands for. The five styles share one type, so
// a pair with the wrong field would compile and edit another line.
CDlgPropSeasonality::CDlgPropSeasonality()
    : LinesStudyDialog(Declaration(), SeasonalityBindings(),
                       {{dialogs::study_ids::kSample, &SeasonalityValues::seasonality},
                        {kSecondSample, &SeasonalityValues::firstHalf},
                        {kThirdSample, &SeasonalityValues::lastHalf},
                        {kHistorySample, &SeasonalityValues::history},
                        {kHighlightedSample, &SeasonalityValues::highlighted}}) {
    // This declaration has no ScaleChecks(); its two "Display Years in ..." checks take that role.
    // They have no binding either, so without this call the base would not be told which controls
    // hold the scale flags.
    SetScaleCheckControls(kYearsLeft, kYearsRight);
}

const dialogs::DialogDecl& CDlgPropHistSeasonality::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Historical Seasonality",
        dialogs::BaseKind::kHelp,
        Join({InGroup("Seasonality", OutputSample()), ZonesAndHeatMap(), ScaleChecks(),
              HelpButtons(true), OkCancel()}),
        {}};
    return decl;
}

// One sample and one style, against five in the full study.
CDlgPropHistSeasonality::CDlgPropHistSeasonality()
    : LinesStudyDialog(Declaration(), HistSeasonalityBindings(),
                       {{dialogs::study_ids::kSample, &HistSeasonalityValues::line}}) {}
