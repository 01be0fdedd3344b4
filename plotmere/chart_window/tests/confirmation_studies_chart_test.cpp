// The shadow box, the Heikin-Ashi lines and the confirmation lines as the
// chart's "Add Study" puts them on a chart window: each through its dialog,
// computing, following a new bar and painting where its scales say.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/image_context_qt.h"
#include "platform/ui/message_queue.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/chart_window/tests/chart_test_support.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_zlha.h"
#include "plotmere/studies/confirmation/study_qcl.h"
#include "plotmere/studies/confirmation/study_qhal.h"
#include "plotmere/studies/confirmation/study_qsb.h"
#include "plotmere/studies/testing/dialog_driver.h"

namespace chart_test {
namespace {

using dialogs::property_ids::kLength;

// Starts each test with bars 0 to 149 of the fixture's 300 loaded for IBM, which leaves bar 150 as
// the next to append.
class ConfirmationChartTest : public ChartTest {
protected:
    ConfirmationChartTest() {
        Open("IBM");
        Load(150);
    }

    // The pixels of the window's rectangle in the colour.
    static int32_t Count(const ui::ImageContext& image, const ui::Rect& r, ui::COLORREF color) {
        int32_t n = 0;
        // The rectangle is clipped to the image, so GetPixel is never asked for a point outside it
        // and an empty overlap counts 0. The right and bottom edges are exclusive.
        for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, image.Height()); ++y)
            for (int32_t x = std::max(r.left, 0); x < std::min(r.right, image.Width()); ++x)
                n += image.GetPixel(x, y) == color;
        return n;
    }
};

TEST_F(ConfirmationChartTest, AddedThroughTheirDialogsTheyComputeTickAndPaint) {
    int32_t dialogsShown = 0;
    // The driver must exist before the first InsertStudy, since its callback is what fills in and
    // closes each dialog.
    study_kit::DialogDriver driver([&](dialogs::FakeControls& c) {
        ++dialogsShown;
        // The default 55 needs more than this chart's bars for its averages
        // of averages.
        if (c.Decl().templateId == CDlgPropZLHA::IDD) c.Type(kLength, "10");
        c.Click(dialogs::kIdOk);
    });
    chart->InsertStudy(CStudyQSB::kCommand);
    chart->InsertStudy(CStudyQHAL::kCommand);
    chart->InsertStudy(CStudyQCL::kCommand);
    ui::PumpPostedMessages();
    EXPECT_EQ(dialogsShown, 3);
    ASSERT_EQ(chart->GetPaneCount(), 3);
    // The shadow box joins the bar pane as its second study, behind the bars, while the other two
    // open panes of their own. That is why three studies make three panes and not four. A study of
    // the wrong type gives null, caught by the asserts.
    auto* qsb = dynamic_cast<CStudyQSB*>(chart->GetPane(0)->GetStudy(1));
    auto* qhal = dynamic_cast<CStudyQHAL*>(chart->GetPane(1)->FirstStudy());
    auto* qcl = dynamic_cast<CStudyQCL*>(chart->GetPane(2)->FirstStudy());
    ASSERT_NE(qsb, nullptr);
    ASSERT_NE(qhal, nullptr);
    ASSERT_NE(qcl, nullptr);
    EXPECT_EQ(qhal->length, 10);
    // Strong colours the chart's own drawing doesn't use.
    qsb->highStyle.m_fillColor = 0x00FF00;
    qsb->lowStyle.m_fillColor = 0xFF00FF;
    qhal->zltpStyle.m_penColor = 0x0080FF;
    qcl->showPivots = 1;
    // A colour of their own lets the last pixel count tell the pivots from the two lines.
    qcl->unconfirmedPivotColor = 0x00FFFF;

    AppendBar(150);
    ui::PumpPostedMessages();
    EXPECT_FALSE(qsb->Boxes().Boxes().empty());
    for (const CStudy* study : {static_cast<CStudy*>(qhal), static_cast<CStudy*>(qcl)}) {
        // Loading gave bars 0 to 149 and AppendBar added bar 150, so a study that followed it
        // holds 151 values and last computed bar 150.
        EXPECT_EQ(study->GetOutput(0)->GetCount(), 151);
        EXPECT_EQ(study->GetLastComputedBar(), 150);
    }

    ui::ImageContext image(kWidth, kHeight);
    chart->DrawToDC(image);
    const QString folder = QCoreApplication::applicationDirPath() + "/artifacts";
    QDir().mkpath(folder);
    EXPECT_TRUE(ui::ImageOf(image).save(folder + "/confirmation_studies.png"));

    // The image has the size of the chart window, so rectangles in the chart's coordinates serve
    // directly as image coordinates.
    const ui::Rect bars = chart->GetBarPane()->GetWindowRectInParent();
    // The two fills are added together because the visible boxes may all be of one sort.
    EXPECT_GT(Count(image, bars, 0x00FF00) + Count(image, bars, 0xFF00FF), 20);
    EXPECT_GT(Count(image, chart->GetPane(1)->GetWindowRectInParent(), 0x0080FF), 20);
    const ui::Rect lines = chart->GetPane(2)->GetWindowRectInParent();
    EXPECT_GT(Count(image, lines, qcl->oneStyle.m_penColor), 20);
    EXPECT_GT(Count(image, lines, qcl->twoStyle.m_penColor), 20);
    EXPECT_GT(Count(image, lines, 0x00FFFF), 0);
}

}  // namespace
}  // namespace chart_test
