/*
 * Edits a list of horizontal bands, with a nested "Band" dialog for one band at a time.
 * LevelListDialog drives the work through the Record overrides, which read and change
 * Values().bands directly. Adding and editing both go through RunBandEditor(), and a band changes
 * only when that editor closes with OK.
 */
#include "plotmere/dialogs/studies/dlg_prop_horizontal_bands.h"

#include <cstdio>

#include "plotmere/dialogs/engine/owner_steps.h"
#include "plotmere/dialogs/studies/dlg_prop_band.h"

namespace {

// "Band" on a copy of the band, copied back on OK.
bool RunBandEditor(CBandLevel& band) {
    CDlgPropBand editor;
    // The first callback loads the editor from the band and the second writes it back. Any result
    // other than kIdOk returns false and leaves the band as it was.
    return dialogs::RunPropertyDialog(
               editor, [&](CDlgPropBand& d) { d.Band().Copy(band); },
               [&](CDlgPropBand& d) { band.Copy(d.Band()); }) == dialogs::kIdOk;
}

}  // namespace

const dialogs::DialogDecl& CDlgPropHorizontalBands::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{IDD,
                                          "Horizontal Bands",
                                          dialogs::BaseKind::kHelp,
                                          Join({LevelList("Bands:"),
                                                {Check(kShowTitle, "Display Title")},
                                                ScaleChecks(),
                                                HelpButtons(true),
                                                OkCancel()}),
                                          {}};
    return decl;
}

CDlgPropHorizontalBands::CDlgPropHorizontalBands()
    : LevelListDialog(Declaration(),
                      {dialogs::Bind(kShowTitle, &HorizontalBandsValues::showTitle)}) {}

std::string CDlgPropHorizontalBands::BandText(const CBandLevel& band) {
    // Room for the largest double in fixed notation.
    char text[400];
    // The longest result is 316 bytes: a sign, 309 digits, the point, four decimals and the
    // terminator. A value of 50 gives "50.0000", and 1.23456 rounds to "1.2346".
    std::snprintf(text, sizeof text, "%0.4f", band.value);
    return text;
}

int32_t CDlgPropHorizontalBands::RecordCount() const {
    return Values().bands.GetCount();
}

std::string CDlgPropHorizontalBands::RecordText(int32_t index) const {
    // The pointer is used unchecked, so index must lie between 0 and RecordCount() - 1; the other
    // overrides that take an index rely on this too.
    return BandText(*Values().bands.GetAt(index));
}

platform::ui::COLORREF CDlgPropHorizontalBands::RecordColor(int32_t index) const {
    return Values().bands.GetAt(index)->style.m_penColor;
}

bool CDlgPropHorizontalBands::AddRecord() {
    // The new band stays a local until OK, so cancelling leaves the array untouched.
    CBandLevel band(CDlgPropBand::kNewBandPrice);
    if (!RunBandEditor(band)) return false;
    // The 0.0 is only a placeholder, which Copy() replaces with the edited band at once.
    Values().bands.Add(0.0).Copy(band);
    return true;
}

bool CDlgPropHorizontalBands::EditRecord(int32_t index) {
    return RunBandEditor(*Values().bands.GetAt(index));
}

void CDlgPropHorizontalBands::RemoveRecord(int32_t index) {
    Values().bands.RemoveAt(index);
}
