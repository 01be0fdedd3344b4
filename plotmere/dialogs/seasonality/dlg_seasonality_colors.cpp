#include "plotmere/dialogs/seasonality/dlg_seasonality_colors.h"

#include "plotmere/dialogs/engine/decl_builders.h"

using V = SeasonalityColorsValues;

const dialogs::DialogDecl& CDlgSeasonalityColors::Declaration() {
    using namespace dialogs::decl;
    using Rule = dialogs::ControlRule;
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

CDlgSeasonalityColors::CDlgSeasonalityColors()
    : BoundDialog(
          Declaration(),
          {dialogs::Bind(kText, &V::text), dialogs::Bind(kGrid, &V::grid),
           dialogs::Bind(kBackgroundStart, &V::backgroundStart),
           dialogs::Bind(kBackgroundEnd, &V::backgroundEnd),
           dialogs::Bind(kShowZones, &V::showZones), dialogs::Bind(kZoneLong, &V::zoneLong),
           dialogs::Bind(kZoneShort, &V::zoneShort), dialogs::Bind(kShowHeatMap, &V::showHeatMap),
           dialogs::Bind(kHeatLong, &V::heatLong), dialogs::Bind(kHeatShort, &V::heatShort)}) {}
