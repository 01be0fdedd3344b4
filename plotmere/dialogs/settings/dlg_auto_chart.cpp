/*
 * Lays out the "Auto Chart" dialog and ties its wait edit and two check boxes to the fields of
 * AutoChartValues. The declaration is built on the first call and then shared; the wait's ids and
 * range come from WaitBetweenCharts.
 */
#include "plotmere/dialogs/settings/dlg_auto_chart.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/settings/wait_controls.h"

const dialogs::DialogDecl& CDlgAutoChart::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Auto Chart",
        dialogs::BaseKind::kPlain,
        Join({dialogs::WaitBetweenCharts("Wait between charts:"),
              {Check(kIdRepeat, "Repeat until cancelled."),
               Check(kIdMakeDefault, "Make these settings the default.")},
              OkCancel()}),
        {}};
    return decl;
}

CDlgAutoChart::CDlgAutoChart()
    : BoundDialog(Declaration(), {dialogs::Bind(kIdSeconds, &AutoChartValues::seconds),
                                  dialogs::Bind(kIdRepeat, &AutoChartValues::repeat),
                                  dialogs::Bind(kIdMakeDefault, &AutoChartValues::makeDefault)}) {}
