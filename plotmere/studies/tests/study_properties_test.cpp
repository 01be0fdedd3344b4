/*
 * Drives a study's properties dialog with scripted controls and checks what it shows, what OK
 * writes back, and that Cancel and Remove change nothing. A test builds a DialogDriver with its
 * script, then calls Edit, which returns the id of the button that ended the dialog. The script
 * also runs for line dialogs opened from the main one, so scripts that open one begin with
 * EditLineThickness. Re-binding is checked from both ends: the study's input, and the dependents
 * of the old and new inputs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/dialogs/style/dlg_line.h"
#include "plotmere/dialogs/style/style_control_ids.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/properties_dialog.h"
#include "plotmere/studies/testing/properties_study.h"
#include "plotmere/studies/testing/study_test.h"

namespace {

using dialogs::FakeControls;
using study_kit::AverageStudy;
using study_kit::DialogDriver;
using study_kit::EditLineThickness;
using study_kit::PropertiesDialog;
using study_kit::PropertiesStudy;
namespace ids = dialogs::study_ids;
constexpr int32_t kLength = dialogs::property_ids::kLength;
constexpr int32_t kInterval = dialogs::property_ids::kInterval;

// Everything the dialog may change, to compare before and after.
struct Snapshot {
    int32_t length, displayMode, strength, valueFormat, interval, scaleFlags;
    double shift, upper, lower;
    platform::ui::COLORREF upperColor, lowerColor;
    int32_t lineWidth, bandWidth;
    const CStudy* input;
    int32_t outputIndex;

    explicit Snapshot(const PropertiesStudy& s)
        : length(s.parameter),
          displayMode(s.displayMode),
          strength(s.strength),
          valueFormat(s.valueFormat),
          interval(s.interval),
          scaleFlags(s.scaleFlags),
          shift(s.shift),
          upper(s.upperLevel),
          lower(s.lowerLevel),
          upperColor(s.upperColor),
          lowerColor(s.lowerColor),
          lineWidth(s.style.m_penWidth),
          bandWidth(s.bandStyle.m_penWidth),
          input(s.GetInputStudy()),
          outputIndex(s.GetInput().outputIndex) {}
    // Compares member by member, the input by address, so a member added above takes part at once
    // and the constructor has to fill it too.
    bool operator==(const Snapshot&) const = default;
};

class StudyPropertiesTest : public study_kit::StudyTest {
protected:
    // The driver isn't used here; the argument makes the caller build it first, so that its script
    // is in place when the dialog opens.
    int32_t Edit(const DialogDriver&) { return chart.EditProperties(study); }
    // Row of this input and output in the dialog's source list, or -1 if the list leaves it out.
    // The scripts use it directly as the selection in the source control.
    int32_t EntryOf(const CStudy& input, int32_t output) {
        return chart.InputsForDialog(study).IndexOf(&input, output);
    }

    // Added before the study, so it also comes first in the root's dependents, the order the
    // Cancel and Remove test expects.
    AverageStudy& average = chart.Add<AverageStudy>(0, &chart.Root());
    PropertiesStudy& study = chart.Add<PropertiesStudy>(0, &chart.Root());
};

TEST_F(StudyPropertiesTest, TheDialogOpensOnTheStudysValues) {
    // Stored values aren't list rows: below, mode 4 shows as row 2, strength 14 as row 2 and
    // format 101 as row 7. Fields not set here, such as the length of 10, show what the study was
    // built with.
    study.displayMode = 4;
    study.strength = 14;
    study.valueFormat = 101;
    study.interval = -2;
    study.scaleFlags = CStudy::kScaleLeft;
    const int32_t close = EntryOf(chart.Root(), 3);
    ASSERT_GE(close, 0);
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Kit Study");
        EXPECT_EQ(c.GetStrings(ids::kSource), chart.InputsForDialog(study).GetNames());
        EXPECT_EQ(c.GetCurSel(ids::kSource), close);
        EXPECT_EQ(c.GetText(kLength), "10");
        EXPECT_EQ(c.GetText(PropertiesDialog::kShift), "1.5");
        EXPECT_EQ(c.GetCurSel(ids::kBandDisplay), 2);
        EXPECT_EQ(c.GetText(ids::kUpperBand), "70");
        EXPECT_EQ(c.GetColor(ids::kLowerBandColor), 0x0000FFu);
        EXPECT_EQ(c.GetCurSel(PropertiesDialog::kDivergence), 2);
        EXPECT_EQ(c.GetCurSel(PropertiesDialog::kPriceFormat), 7);
        EXPECT_EQ(c.GetText(kInterval), "Weekly");
        EXPECT_EQ(c.GetStrings(kInterval).front(), "*");
        EXPECT_EQ(c.GetCheck(dialogs::kIdScaleLeft), 1);
        EXPECT_EQ(c.GetCheck(dialogs::kIdScaleRight), 0);
        c.Click(dialogs::kIdCancel);
    });
    EXPECT_EQ(Edit(driver), dialogs::kIdCancel);
}

TEST_F(StudyPropertiesTest, OkTakesEverythingBackAndRebindsToAnotherSource) {
    const int32_t averageEntry = EntryOf(average, 0);
    ASSERT_GE(averageEntry, 0);
    DialogDriver driver([&](FakeControls& c) {
        // True means this run was for the line dialog and is finished. Without the early return,
        // the steps below would be tried on that dialog instead of the study's own.
        if (EditLineThickness(c, "4")) return;
        c.Select(ids::kSource, averageEntry);
        c.Type(kLength, "20");
        c.Type(PropertiesDialog::kShift, "-0.5");
        c.Select(ids::kBandDisplay, 0);
        c.Type(ids::kLowerBand, "12.5");
        c.Select(PropertiesDialog::kDivergence, 0);
        c.Select(PropertiesDialog::kPriceFormat, 11);
        c.Type(kInterval, "Monthly");
        // Edits study.style, not bandStyle: afterwards the first has pen width 4 while the second
        // still has 1.
        c.Click(ids::kBandSampleEdit);
        c.Click(dialogs::kIdScaleLeft);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(Edit(driver), dialogs::kIdOk);
    EXPECT_EQ(study.parameter, 20);
    // Both -0.5 and 12.5 are exact in binary, so the values read from text can be compared without
    // a tolerance.
    EXPECT_EQ(study.shift, -0.5);
    EXPECT_EQ(study.displayMode, 0);
    EXPECT_EQ(study.lowerLevel, 12.5);
    // The chosen rows come back as stored values: row 0 as strength 2, row 11 as format 3000, and
    // the text "Monthly" as interval -3.
    EXPECT_EQ(study.strength, 2);
    EXPECT_EQ(study.valueFormat, 3000);
    EXPECT_EQ(study.interval, -3);
    EXPECT_EQ(study.style.m_penWidth, 4);
    EXPECT_EQ(study.bandStyle.m_penWidth, 1);
    // Only the left box was clicked, so the right flag was set already; the two are independent
    // and may both be on.
    EXPECT_EQ(study.scaleFlags, CStudy::kScaleLeft | CStudy::kScaleRight);
    // Re-bound: the old input lost the study, the new one has it.
    EXPECT_EQ(study.GetInputStudy(), &average);
    EXPECT_EQ(study.GetInput().studyId, average.studyId);
    EXPECT_EQ(chart.Root().GetDependents(), CStudyArray{&average});
    EXPECT_EQ(average.GetDependents(), CStudyArray{&study});
}

// Whatever the user did first (values typed, another source, a style edited
// through "Edit..." and confirmed there), Cancel and Remove leave the study
// as it was and hand their result back.
TEST_F(StudyPropertiesTest, CancelAndRemoveLeaveTheStudyAsItWas) {
    const int32_t averageEntry = EntryOf(average, 0);
    for (const int32_t ending : {dialogs::kIdCancel, dialogs::kIdRemove}) {
        SCOPED_TRACE(ending);
        // Taken anew in each pass, since both endings run on the same study.
        const Snapshot before(study);
        DialogDriver driver([&](FakeControls& c) {
            if (EditLineThickness(c, "9")) return;
            c.Select(ids::kSource, averageEntry);
            c.Type(kLength, "30");
            c.Select(ids::kBandDisplay, 3);
            c.Type(kInterval, "Daily");
            // Both line dialogs are opened and given width 9, so the two widths in the snapshot
            // show that a style confirmed there is still dropped when the main dialog isn't ended
            // with OK.
            c.Click(PropertiesDialog::kSecondSampleEdit);
            c.Click(ids::kBandSampleEdit);
            c.Click(dialogs::kIdScaleLeft);
            c.Click(ending);
        });
        EXPECT_EQ(Edit(driver), ending);
        EXPECT_TRUE(Snapshot(study) == before);
        EXPECT_EQ(chart.Root().GetDependents(), (CStudyArray{&average, &study}));
        EXPECT_TRUE(average.GetDependents().empty());
    }
}

// An input the list doesn't offer (the price's volume, left out of a pane's
// list) shows no selection and stays unless the user picks another.
TEST_F(StudyPropertiesTest, AnInputOutsideTheListStaysUnlessAnotherIsPicked) {
    CStudyInputList all = chart.InputsForLoading();
    // The loading list does offer output 4, which gives the study an input that the dialog's list
    // lacks.
    ASSERT_TRUE(study.SetInputFromList(all, all.IndexOf(&chart.Root(), 4)));
    ASSERT_EQ(EntryOf(chart.Root(), 4), -1);
    DialogDriver keep([&](FakeControls& c) {
        EXPECT_EQ(c.GetCurSel(ids::kSource), -1);
        c.Type(kLength, "12");
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(Edit(keep), dialogs::kIdOk);
    // OK still takes the other fields; with no row selected, only the input is left alone.
    EXPECT_EQ(study.parameter, 12);
    EXPECT_EQ(study.GetInputStudy(), &chart.Root());
    EXPECT_EQ(study.GetInput().outputIndex, 4);

    // Same study, other output: OK has to act on the change from output 4 to 1 even though the
    // input study stays the root.
    const int32_t high = EntryOf(chart.Root(), 1);
    DialogDriver pick([&](FakeControls& c) {
        c.Select(ids::kSource, high);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(Edit(pick), dialogs::kIdOk);
    EXPECT_EQ(study.GetInputStudy(), &chart.Root());
    EXPECT_EQ(study.GetInput().outputIndex, 1);
}

}  // namespace
