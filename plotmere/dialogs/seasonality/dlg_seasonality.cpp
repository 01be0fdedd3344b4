/*
 * Declares the dialog for the seasonality computation settings and ties its controls to
 * SeasonalityWindowValues. One static declaration gives the layout and ranges, and the constructor
 * pairs control ids with value fields for BoundDialog to carry between them.
 */
#include "plotmere/dialogs/seasonality/dlg_seasonality.h"

#include "plotmere/dialogs/engine/decl_builders.h"

namespace {

// Each range goes to both an edit and its spin, so typed and stepped values keep the same limits,
// 2 to 15 for the years.
constexpr dialogs::Range kYearsRange{2, 15};
constexpr dialogs::Range kZonesRange{1, 50};
constexpr dialogs::Range kDaysRange{1, 100};

}  // namespace

const dialogs::DialogDecl& CDlgSeasonality::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Seasonality",
        dialogs::BaseKind::kHelp,
        Join({{WithSuffix(IntEdit(kYears, "Use", kYearsRange),
                          "years of data for calculating Seasonality."),
               Spin(kYearsSpin, kYears, kYearsRange),
               Check(kAutomaticYears, "Automatically determine optimal number of years.")},
              InGroup("Zones",
                      {IntEdit(kMaximumZones, "Maximum number of Zones:", kZonesRange),
                       Spin(kMaximumZonesSpin, kMaximumZones, kZonesRange),
                       IntEdit(kMinimumDays, "Minimum number of days per Zone:", kDaysRange),
                       Spin(kMinimumDaysSpin, kMinimumDays, kDaysRange)}),
              HelpButtons(false),
              OkCancel()}),
        {}};
    return decl;
}

// The spins are declared with their edit's id and get no binding of their own; the edit carries
// the number.
CDlgSeasonality::CDlgSeasonality()
    : BoundDialog(Declaration(),
                  {dialogs::Bind(kYears, &SeasonalityWindowValues::years),
                   dialogs::Bind(kAutomaticYears, &SeasonalityWindowValues::automaticYears),
                   dialogs::Bind(kMaximumZones, &SeasonalityWindowValues::maximumZones),
                   dialogs::Bind(kMinimumDays, &SeasonalityWindowValues::minimumDays)}) {}
