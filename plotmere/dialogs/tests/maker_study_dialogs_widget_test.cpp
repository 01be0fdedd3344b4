// The maker's studies' dialogs on real widgets as their studies open them:
// laid out tidily, screenshots kept beside the test program.
#include <gtest/gtest.h>

#include "platform/ui/gdi/color_ref.h"
#include "platform/ui/gdi/gui_application.h"
#include "plotmere/dialogs/studies/dlg_prop_qtd.h"
#include "plotmere/dialogs/studies/dlg_prop_quenlor_study.h"
#include "plotmere/dialogs/studies/dlg_prop_qvs.h"
#include "plotmere/dialogs/tests/layout_checks.h"
#include "plotmere/dialogs/tests/scripted_services.h"

namespace dialogs {
namespace {

using platform::ui::MakeRgb;

// Unlike tests on fake controls, these dialogs are built from real widgets, so an application
// object has to exist before the first one opens. The service member supplies the modal run that
// each shot replaces.
class MakerStudyDialogsWidgetTest : public ::testing::Test {
protected:
    // Runs after the members are built but before the test body, hence before any dialog is
    // opened.
    MakerStudyDialogsWidgetTest() { platform::ui::EnsureGuiApplication(); }

    testing::ScriptedDialogService service;
    testing::DialogServiceScope scope{service};
};

TEST_F(MakerStudyDialogsWidgetTest, AsOpened) {
    // The values are filled in before the shot, because the shot itself opens the dialog, checks
    // it and cancels it.
    CDlgPropQuenlorStudy quenlor;
    QuenlorStudyValues& q = quenlor.Values();
    q.bands = {4, 30.0, 10.0, MakeRgb(0, 170, 0), MakeRgb(170, 0, 0)};
    q.priceFormat = 2;
    q.useFixedScale = 1;
    q.fixedMax = 100;
    q.overrideSymbol = "$SPX";
    q.line.m_penColor = MakeRgb(0, 0, 255);
    testing::Shoot(service, quenlor, "study_quenlor_dialog.png");

    CDlgPropQTD qtd;
    QTDValues& t = qtd.Values();
    t.upColor = MakeRgb(0, 255, 0);
    t.pullbackColor = MakeRgb(255, 0, 0);
    t.downColor = MakeRgb(255, 0, 0);
    t.rallyColor = MakeRgb(0, 255, 0);
    t.interval = "*";
    // Each shot clears its modal callback when done, so the three dialogs can share one service in
    // turn; the differing file names keep one screenshot from overwriting another.
    testing::Shoot(service, qtd, "study_qtd_dialog.png");

    CDlgPropQVS qvs;
    QVSValues& v = qvs.Values();
    v.period = 14;
    v.strength = 1;
    v.showDivergences = 1;
    v.divergenceColors = {MakeRgb(255, 0, 0), MakeRgb(0, 255, 0), MakeRgb(204, 102, 51),
                          MakeRgb(102, 153, 51)};
    v.divergenceWidth = 3;
    v.olderPivotColor = MakeRgb(0, 0, 255);
    v.recentColor = MakeRgb(204, 102, 51);
    v.interval = "*";
    v.line.m_penColor = MakeRgb(0, 0, 255);
    testing::Shoot(service, qvs, "study_qvs_dialog.png");
}

}  // namespace
}  // namespace dialogs
