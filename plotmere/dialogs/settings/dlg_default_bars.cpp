/*
 * Lays out five edits for bar counts, one per interval, and binds each to its own field of
 * DefaultBarCounts. There are no rules between the controls and no handlers here, so checking and
 * storing are left to BoundDialog.
 */
#include "plotmere/dialogs/settings/dlg_default_bars.h"

#include "plotmere/dialogs/engine/decl_builders.h"

namespace {

// Shared by all five edits, both ends being allowed values: 100 is accepted and 99 is not. A
// change here moves the limits of every interval at once.
constexpr dialogs::Range kBarRange{100, 1000000};

}  // namespace

const dialogs::DialogDecl& CDlgDefaultBars::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Default Bars",
        dialogs::BaseKind::kPlain,
        Join({{IntEdit(kIdDaily, "Daily Bars:", kBarRange),
               IntEdit(kIdWeekly, "Weekly Bars:", kBarRange),
               IntEdit(kIdMonthly, "Monthly Bars:", kBarRange),
               IntEdit(kIdQuarterly, "Quarterly Bars:", kBarRange),
               IntEdit(kIdIntraday, "Intraday Bars:", kBarRange)},
              OkCancel()}),
        {}};
    return decl;
}

CDlgDefaultBars::CDlgDefaultBars()
    : BoundDialog(Declaration(), {dialogs::Bind(kIdDaily, &DefaultBarCounts::daily),
                                  dialogs::Bind(kIdWeekly, &DefaultBarCounts::weekly),
                                  dialogs::Bind(kIdMonthly, &DefaultBarCounts::monthly),
                                  dialogs::Bind(kIdQuarterly, &DefaultBarCounts::quarterly),
                                  dialogs::Bind(kIdIntraday, &DefaultBarCounts::intraday)}) {}
