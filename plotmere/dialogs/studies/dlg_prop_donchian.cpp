/*
 * Lays out the Donchian Channels dialog and binds length, offset and the two visibility switches.
 * The three styles are inherited from BandLines and reach their samples through BandSamples().
 */
#include "plotmere/dialogs/studies/dlg_prop_donchian.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::property_ids;

const dialogs::DialogDecl& CDlgPropDonchian::Declaration() {
    using namespace dialogs::decl;
    // One check governs the upper and lower channels together, while the midpoint has its own, so
    // three samples answer to two switches.
    static const dialogs::DialogDecl decl{
        IDD,
        "Donchian Channels",
        dialogs::BaseKind::kHelp,
        Join({Length(),
              Offset(),
              {Check(kShowChannels, "Display Channels"), Check(kShowMidpoint, "Display Midpoint")},
              OutputSample(0, "Upper Channel:"),
              OutputSample(1, "Lower Channel:"),
              OutputSample(2, "Midpoint:"),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// Sample 2 is the midpoint, which BandLines holds as its middle line; the labels above must keep
// to that order.
CDlgPropDonchian::CDlgPropDonchian()
    : LinesStudyDialog(Declaration(),
                       {dialogs::Bind(kLength, &DonchianValues::length),
                        dialogs::Bind(kOffset, &DonchianValues::offset),
                        dialogs::Bind(kShowChannels, &DonchianValues::showChannels),
                        dialogs::Bind(kShowMidpoint, &DonchianValues::showMidpoint)},
                       BandSamples()) {}
