/*
 * Declares the colour dialog of the seasonality window and ties its controls to
 * SeasonalityColorsValues. The static declaration holds the layout and two enabling rules, and the
 * constructor's bindings join eight colours and two check boxes to their fields.
 */
#include "plotmere/dialogs/seasonality/dlg_seasonality_colors.h"

#include "plotmere/dialogs/engine/decl_builders.h"

const dialogs::DialogDecl& CDlgSeasonalityColors::Declaration() {
    using namespace dialogs::decl;
    using Rule = dialogs::ControlRule;
    // A rule names a check box, the value that opens its targets, and the targets: with kShowZones
    // at 1 both zone colours are enabled, and kShowHeatMap does the same for the heat colours. A
    // further colour that depends on a check box must be added to that rule's target list.
    static const dialogs::DialogDecl decl{
        IDD,
        "Seasonality Colors",
        dialogs::BaseKind::kPlain,
        Join({{ColorCombo(kText, "Text:"), ColorCombo(kGrid, "Grid:"),
               ColorCombo(kBackgroundStart, "Background Start:"),
               ColorCombo(kBackgroundEnd, "Background End:")},
              InGroup("Zones", {Check(kShowZones, "Display Zones"), ColorCombo(kZoneLong, "Long:"),
                                ColorCombo(kZoneShort, "Short:")}),
              InGroupBeside("Heat Map",
                            {Check(kShowHeatMap, "Display Heat Map"),
                             ColorCombo(kHeatLong, "Long:"), ColorCombo(kHeatShort, "Short:")}),
              OkCancel()}),
        {Rule{Rule::Effect::kEnable, kShowZones, {1}, {kZoneLong, kZoneShort}},
         Rule{Rule::Effect::kEnable, kShowHeatMap, {1}, {kHeatLong, kHeatShort}}}};
    return decl;
}

// The bindings don't depend on the check boxes: the zone and heat map colours are bound even while
// their controls are disabled.
CDlgSeasonalityColors::CDlgSeasonalityColors()
    : BoundDialog(Declaration(),
                  {dialogs::Bind(kText, &SeasonalityColorsValues::text),
                   dialogs::Bind(kGrid, &SeasonalityColorsValues::grid),
                   dialogs::Bind(kBackgroundStart, &SeasonalityColorsValues::backgroundStart),
                   dialogs::Bind(kBackgroundEnd, &SeasonalityColorsValues::backgroundEnd),
                   dialogs::Bind(kShowZones, &SeasonalityColorsValues::showZones),
                   dialogs::Bind(kZoneLong, &SeasonalityColorsValues::zoneLong),
                   dialogs::Bind(kZoneShort, &SeasonalityColorsValues::zoneShort),
                   dialogs::Bind(kShowHeatMap, &SeasonalityColorsValues::showHeatMap),
                   dialogs::Bind(kHeatLong, &SeasonalityColorsValues::heatLong),
                   dialogs::Bind(kHeatShort, &SeasonalityColorsValues::heatShort)}) {}
