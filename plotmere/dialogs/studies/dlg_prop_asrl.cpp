/*
 * Lays out the support/resistance dialog, binds its plain values and three styles, and keeps the
 * fan levels in Values().levels. The list base reaches those levels through the record overrides:
 * count, text and colour read them, while add, edit and remove change them. Adding and editing
 * both pass through RunFanLineEditor, which shows one level in a second dialog.
 */
#include "plotmere/dialogs/studies/dlg_prop_asrl.h"

#include <cstdio>

#include "plotmere/dialogs/engine/owner_steps.h"
#include "plotmere/dialogs/other/dlg_fan_line.h"
#include "plotmere/dialogs/studies/study_controls.h"

namespace {

// "Fan Line" on a copy of the level, copied back on OK.
bool RunFanLineEditor(CFanLevel& level) {
    CDlgFanLine editor;
    // The first callback loads the editor from the level, the second stores its values back. The
    // result is true only for kIdOk, and AddRecord relies on that to decide whether a level is
    // kept.
    return dialogs::RunPropertyDialog(
               editor,
               [&](CDlgFanLine& d) {
                   d.Values().percent = level.percent;
                   d.Values().display = level.shown;
                   d.Values().line.Copy(level.style);
               },
               [&](CDlgFanLine& d) {
                   level.percent = d.Values().percent;
                   level.shown = d.Values().display;
                   level.style.Copy(d.Values().line);
               }) == dialogs::kIdOk;
}

}  // namespace

const dialogs::DialogDecl& CDlgPropASRL::Declaration() {
    using namespace dialogs::decl;
    using dialogs::Range;
    // Shared by the pivot range and the count of last fans, on the edits as well as their spins,
    // so typing and stepping obey the same limits.
    constexpr Range kOneToHundred{1, 100};
    static const dialogs::DialogDecl decl{
        IDD,
        "Auto Support/Resistance Lines",
        dialogs::BaseKind::kHelp,
        Join({InGroup("Settings",
                      Join({{SourceCombo(), Radio(kUsePivots, "Calculate Using Pivots", kUsePivots)},
                            IntEditWithSpin(kPivotRange, "Pivot Range:", kPivotRangeSpin,
                                            kOneToHundred),
                            {Radio(kUseThresholds, "Calculate Using Thresholds", kUsePivots),
                             DoubleEdit(kUpper, "Upper:"), DoubleEdit(kLower, "Lower:")}})),
              InGroup("Display",
                      Join({{Check(kLastOnly, "Show only the last"),
                             Beside(WithSuffix(IntEdit(kLastCount, "", kOneToHundred), "fans:"),
                                    kLastOnly),
                             Beside(Spin(kLastCountSpin, kLastCount, kOneToHundred), kLastOnly),
                             Check(kTrendLine, "Display Trend Line:")},
                            OutputSample(0),
                            {Check(kBoxes, "Display Boxes")},
                            OutputSample(1, "Up Box:"),
                            OutputSample(2, "Down Box:")})),
              LevelList("Fan Lines:"), ScaleChecks(), HelpButtons(true), OkCancel()}),
        {}};
    return decl;
}

// Both radios name kUsePivots as their group, so one binding carries the choice: method is 0 for
// pivots and 1 for thresholds. kUseThresholds therefore has no binding of its own. The levels are
// absent too, since the record overrides handle them.
CDlgPropASRL::CDlgPropASRL()
    : LevelListDialog(Declaration(),
                      {dialogs::Bind(kUsePivots, &ASRLValues::method),
                       dialogs::Bind(kPivotRange, &ASRLValues::strength),
                       dialogs::Bind(kUpper, &ASRLValues::upper),
                       dialogs::Bind(kLower, &ASRLValues::lower),
                       dialogs::Bind(kLastOnly, &ASRLValues::lastOnly),
                       dialogs::Bind(kLastCount, &ASRLValues::lastCount),
                       dialogs::Bind(kTrendLine, &ASRLValues::trendLine),
                       dialogs::Bind(kBoxes, &ASRLValues::boxes)},
                      {{dialogs::study_ids::kSample, &ASRLValues::trendStyle},
                       {dialogs::study_ids::kSecondSample, &ASRLValues::upBox},
                       {dialogs::study_ids::kThirdSample, &ASRLValues::downBox}}) {}

std::string CDlgPropASRL::LevelText(const CFanLevel& level) {
    // Room for any double in %g.
    char text[64];
    // %g drops trailing zeros and keeps six significant digits: 50.0 reads "50 Percent" and
    // 33.3333333 reads "33.3333 Percent". The row can thus show less than the level stores.
    std::snprintf(text, sizeof text, "%g Percent", level.percent);
    return std::string(text) + (level.shown ? " (On)" : " (Off)");
}

int32_t CDlgPropASRL::RecordCount() const {
    return Values().levels.GetCount();
}

// The index must name an existing level, from 0 to RecordCount() - 1, because the result of GetAt
// is dereferenced unchecked.
std::string CDlgPropASRL::RecordText(int32_t index) const {
    return LevelText(*Values().levels.GetAt(index));
}

platform::ui::COLORREF CDlgPropASRL::RecordColor(int32_t index) const {
    return Values().levels.GetAt(index)->style.m_penColor;
}

bool CDlgPropASRL::AddRecord() {
    // The new level stays local until the editor returns OK, so a cancelled add leaves the list
    // untouched.
    CFanLevel level;
    // The Fan Line dialog's own defaults.
    const FanLineValues defaults;
    level.percent = defaults.percent;
    level.shown = defaults.display;
    if (!RunFanLineEditor(level)) return false;
    Values().levels.Add().Copy(level);
    return true;
}

bool CDlgPropASRL::EditRecord(int32_t index) {
    // Passes the stored level itself, not a copy, so an accepted edit needs no further step to
    // reach the list.
    return RunFanLineEditor(*Values().levels.GetAt(index));
}

void CDlgPropASRL::RemoveRecord(int32_t index) {
    // Acts on Values() at once, before the outer dialog is closed.
    Values().levels.RemoveAt(index);
}
