// The script study on the chart: its outputs drawn by their display types,
// the error text, the value range with its labels and the data window's rows,
// each leaving out hidden outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/gdi/recording_context.h"
#include "plotmere/charts/plot/display_types.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/scripting/tests/script_study_support.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/sources/script_field.h"
#include "plotmere/studies/sources/script_price_source.h"
#include "plotmere/studies/testing/drawing_rig.h"

using namespace script_kit;
using namespace study_kit;

namespace {

using Lines = std::vector<std::string>;
namespace ui = platform::ui;

// Three outputs: the close as "Script" with the display type, its half as
// "Half" (a histogram) and a hidden "Secret" far above both.
std::string ThreeOutputs(int32_t displayType) {
    // The display type is written into the script as a number, so values without a named constant
    // can be tried too. Secret is set to 1000000 so that a hidden output counted by mistake would
    // throw the value range far off.
    return "Sub Initialize()\n"
           "    Set s = GetField(\"Script\")\n"
           "    s.DisplayType = " +
           std::to_string(displayType) +
           "\n"
           "    s.PenColor = RED\n"
           "    s.UpBnd = 101: s.DnBnd = 99\n"
           "    s.UpBndColor = GREEN: s.DnBndColor = BLUE\n"
           "    s.Decimal = 2\n"
           "    GetOutputField(\"Half\").DisplayType = DISPLAY_HISTOGRAM\n"
           "    GetOutputField(\"Secret\").Hidden = True\n"
           "End Sub\n"
           "Sub Calculate()\n"
           "    GetField(\"Script\").SetValue 0, GetField(\"Close\").GetValue(0)\n"
           "    GetField(\"Half\").SetValue 0, GetField(\"Close\").GetValue(0) / 2\n"
           "    GetField(\"Secret\").SetValue 0, 1000000\n"
           "End Sub\n";
}

class ScriptStudyDisplay : public ScriptStudyTest {
protected:
    DrawingRig rig{chart};
};

TEST_F(ScriptStudyDisplay, EachDisplayTypeDrawsAsThePlotRoutinesDo) {
    Lines previous;
    // Goes one past DISPLAY_COLUMNS, which is 6, to take in type 7 as well.
    for (int32_t type = 0; type <= 7; ++type) {
        SCOPED_TRACE("display type " + std::to_string(type));
        // Each type gets its own chart and rig, so that the drawing compared holds a single study.
        FakeChart on(router);
        DrawingRig typeRig(on);
        on.AddPane();
        CScriptStudy& study = AddScript(ThreeOutputs(type), on);
        on.Load(bars, 60);
        const Lines drawn = typeRig.Draw(study);
        // A second context records what the plot routines draw when called directly, output by
        // output, as the reference for the study's own drawing.
        ui::RecordingContext dc;
        const auto ctx =
            StudyPlotContext(study, dc, typeRig.PaneRect(), typeRig.Scale(), typeRig.TimeScale());
        for (int32_t i = 0; i < study.GetOutputFieldCount(); ++i) {
            const CScriptField& field = study.GetOutputAt(i);
            if (field.IsHidden()) continue;
            // The 101 and 99 repeat the band values that the script assigns to UpBnd and DnBnd.
            plot::DrawByDisplayType(
                *ctx, *field.GetSeries(), field.Style(), field.GetDisplayType(),
                {101, 99, field.GetUpperBandColor(), field.GetLowerBandColor()});
        }
        // The logs must agree call by call and in order, so anything drawn for the hidden output
        // would show up as a difference.
        EXPECT_EQ(drawn, dc.Log());
        // Neighbouring types must not draw alike. In the first round `previous` is empty, so this
        // also makes sure that type 0 draws something.
        EXPECT_NE(drawn, previous);
        previous = drawn;
        // The grey line at the upper band of type 7.
        const bool grey = std::any_of(drawn.begin(), drawn.end(), [](const std::string& line) {
            return line.find(ui::ColorText(0x808080)) != std::string::npos;
        });
        EXPECT_EQ(grey, type == 7);
    }
}

TEST_F(ScriptStudyDisplay, NothingIsDrawnBeforeABarRanAndAnErrorDrawsItsText) {
    // The chart has no bars yet, so the script hasn't run and there is nothing to draw.
    CScriptStudy& quiet = AddScript(ThreeOutputs(0));
    EXPECT_TRUE(rig.Draw(quiet).empty());

    CScriptStudy& failing = AddScript("Sub Calculate()\n    x = 1 / 0\nEnd Sub\n");
    Load(30);
    // A known width, which gives the error text its x position of 4 in the expected call.
    chart.Data().spaceWidth = 4;
    const Lines drawn = rig.Draw(failing);
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn.front(), "SaveDC()");
    ui::RecordingContext& dc = rig.Context();
    // The whole list of calls is compared, so the text is written exactly once.
    EXPECT_EQ(dc.Calls("TextOut"), (Lines{"TextOut(4,200,\"Error In Script\")"}));
    EXPECT_EQ(dc.Calls("SetTextColor"), (Lines{"SetTextColor(" + ui::ColorText(0x0000FF) + ")"}));
    EXPECT_EQ(dc.Calls("SetBkColor"), (Lines{"SetBkColor(" + ui::ColorText(0xFFFFFF) + ")"}));
    // In GDI terms, mode 2 is OPAQUE, which fills the background behind the text, and alignment 8
    // is TA_BOTTOM, so y = 200 is the bottom of the text.
    EXPECT_EQ(dc.Calls("SetBkMode"), (Lines{"SetBkMode(2)"}));
    EXPECT_EQ(dc.Calls("SetTextAlign"), (Lines{"SetTextAlign(8)"}));
    // The colours and modes are set between SaveDC and RestoreDC, so they don't carry over into
    // later drawing.
    EXPECT_EQ(drawn.back(), "RestoreDC(-1)");
}

TEST_F(ScriptStudyDisplay, TheRangeAndLabelsLeaveOutHiddenOutputsAndHistogramsReachZero) {
    CScriptStudy& study = AddScript(ThreeOutputs(0));
    Load(60);
    study.ComputeValueRange(10, 30);
    double high = -1e300;
    const CSeries& close = *study.GetPriceSource().FindField("Close");
    // Both ends are included, as they are in ComputeValueRange(10, 30).
    for (int32_t i = 10; i <= 30; ++i) {
        if (IsNoValue(close.GetValue(i))) continue;
        high = std::max(high, close.GetValue(i));
    }
    // The highest close sets the top: Half lies below it, and Secret's 1000000 is left out.
    EXPECT_EQ(study.rangeMax, high);
    // Half is a histogram, whose bars stand on zero, so the range goes down to 0 and not just to
    // the lowest half close.
    EXPECT_EQ(study.rangeMin, 0.0);

    // Labels at the last visible bar, in each output's decimals and colour.
    ASSERT_EQ(study.valueScale.labelsInUse, 3);
    const CScaleLabel& label = study.valueScale.Label(1);
    EXPECT_EQ(label.value, close.GetValue(30));
    // The 2 is what the script assigned to Decimal. Half assigned none and shows the 4 checked
    // below.
    EXPECT_EQ(label.formatCode, 2);
    EXPECT_EQ(label.background, 0x0000FFu);
    EXPECT_EQ(study.valueScale.Label(2).formatCode, 4);
    EXPECT_EQ(study.GetValueFormat(), 2);

    study.lastValueLabel = 0;
    // Reset first, so that the count is that of the next computation alone. With the last-value
    // labels off, the ones for Script and Half go and one label of the three remains.
    study.valueScale.ResetLabels();
    study.ComputeValueRange(10, 30);
    EXPECT_EQ(study.valueScale.labelsInUse, 1);
}

TEST_F(ScriptStudyDisplay, TheDataWindowShowsTheOutputsThatReachTheBar) {
    CScriptStudy& study = AddScript(ThreeOutputs(0));
    Load(20);
    CChartData& data = chart.Data();
    CReportTable& table = data.reportTable;
    // The first number is the bar shown as the value, the second the bar shown as the prior value.
    // Two rows result, because Secret is hidden.
    study.AddReportRows(19, 5, data);
    ASSERT_EQ(table.GetCursor(), 2);
    EXPECT_EQ(table.GetRow(0).name, "Script");
    EXPECT_EQ(table.GetRow(0).format, 2);
    EXPECT_EQ(table.GetRow(0).value, study.GetOutput(0)->GetValue(19));
    EXPECT_EQ(table.GetRow(0).prior, study.GetOutput(0)->GetValue(5));
    EXPECT_EQ(table.GetRow(0).valueColor, 0x0000FFu);
    EXPECT_EQ(table.GetRow(1).name, "Half");

    // Puts the cursor back to 0, so that a row added by the calls below would move it.
    table.Rewind();
    // With 20 bars loaded, 20 is one past the last and -1 is before the first. Neither gives a
    // row, and nor does a valid bar once `report` is 0.
    study.AddReportRows(20, 5, data);
    study.AddReportRows(-1, 5, data);
    study.report = 0;
    study.AddReportRows(19, 5, data);
    EXPECT_EQ(table.GetCursor(), 0);
}

}  // namespace
