/*
 * Runs the line, slope line and box style dialogs with scripted user input and checks what reaches
 * the owner's style. The script set on the host plays the user whenever a modal dialog opens,
 * including dialogs opened from inside another one. Edits go to a copy held by the dialog, the
 * sample shows that copy at once, and the owner changes only after OK. The last tests apply the
 * same rule one level up, where a study dialog holds the styles being edited and its own result
 * decides whether they are stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plotmere/core_ui/styles/style_dialog_service.h"
#include "plotmere/dialogs/controls/sample_buttons.h"
#include "plotmere/dialogs/engine/bound_dialog.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/fake_controls.h"
#include "plotmere/dialogs/engine/help_dialog.h"
#include "plotmere/dialogs/engine/owner_steps.h"
#include "plotmere/dialogs/style/dlg_box.h"
#include "plotmere/dialogs/style/dlg_line.h"
#include "plotmere/dialogs/style/dlg_slope_line.h"
#include "plotmere/dialogs/style/level_set_editor.h"
#include "plotmere/dialogs/style/style_button_editing.h"
#include "plotmere/dialogs/style/style_control_ids.h"
#include "plotmere/dialogs/style/style_dialog_service_impl.h"
#include "plotmere/dialogs/tests/scripted_services.h"
#include "plotmere/dialogs/tests/test_colors.h"

namespace dialogs {
namespace {

using namespace style_ids;
using platform::ui::COLORREF;
using testing::DialogServiceScope;
using testing::ModalHostScope;
using testing::ScriptedDialogService;

using testing::kBlue;
using testing::kGreen;
using testing::kRed;

// Fills both the owner and the expected style, so a cancelled edit can be compared with the very
// same values.
CPlotStyle& OwnerStyle(CPlotStyle& style) {
    style.m_penStyle = 1;
    style.m_penWidth = 2;
    style.m_penColor = kRed;
    style.m_markerType = kMarkerCircle;
    style.m_markerSize = 9;
    style.m_markerColor = kBlue;
    return style;
}

// The constructor installs the style dialogs for the whole process and the destructor clears the
// service again, so it does not carry over into tests outside this fixture.
class StyleDialogsTest : public ::testing::Test {
protected:
    StyleDialogsTest() { InstallStyleDialogs(); }
    ~StyleDialogsTest() override { SetStyleDialogService(nullptr); }

    ScriptedDialogService service;
    DialogServiceScope serviceScope{service};
};

TEST_F(StyleDialogsTest, LineDialogShowsTheStyleAndFollowsEveryChange) {
    CPlotStyle owner;
    OwnerStyle(owner);
    ScriptedFakeHost host([](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Line");
        EXPECT_EQ(c.GetCurSel(kLineStyle), 1);
        EXPECT_EQ(c.GetColor(kLineColor), kRed);
        EXPECT_EQ(c.GetText(kThickness), "2");
        EXPECT_EQ(c.GetCurSel(kMarkerStyle), 2);
        EXPECT_EQ(c.GetColor(kMarkerColor), kBlue);
        EXPECT_EQ(c.GetText(kMarkerSize), "9");
        EXPECT_EQ(c.GetCount(kLineStyle), 6);
        EXPECT_EQ(c.GetCount(kMarkerStyle), 5);

        // Counts are compared with this starting value, so repaints made while the dialog was
        // opening do not matter. Each of the four edits below must add exactly one.
        const int32_t paints = c.InvalidateCount(kSample);
        c.Select(kLineStyle, 0);
        c.Select(kLineColor, 3);  // Green
        c.Type(kThickness, "1");
        c.Select(kMarkerStyle, 0);
        EXPECT_EQ(c.InvalidateCount(kSample), paints + 4);
        // The sample shows the edited copy at once.
        const auto image = c.Render(kSample, 60, 20);
        // With marker item 0 no marker is drawn, so the line colour is visible even at the centre
        // of the sample.
        EXPECT_EQ(image->GetPixel(30, 10), kGreen);
        EXPECT_EQ(image->GetPixel(0, 10), kGreen);

        // A value OK would refuse does not reach the sample.
        c.Type(kThickness, "0");
        EXPECT_EQ(c.InvalidateCount(kSample), paints + 4);
        c.Click(kIdCancel);
    });
    ModalHostScope scope(host);
    EXPECT_FALSE(EditLineStyle(owner));
    CPlotStyle expected;
    OwnerStyle(expected);
    EXPECT_EQ(owner.m_penColor, expected.m_penColor);
    EXPECT_EQ(owner.m_penWidth, expected.m_penWidth);
    EXPECT_EQ(owner.m_markerType, expected.m_markerType);
}

// Changes values by list, spin button, typing and check box, so each kind of control is seen to
// reach the copy that OK stores.
TEST_F(StyleDialogsTest, LineDialogOkCopiesTheEditedStyleBack) {
    CPlotStyle owner;
    OwnerStyle(owner);
    ScriptedFakeHost host([](FakeControls& c) {
        c.Select(kLineColor, 3);
        c.SpinUp(kThicknessSpin);
        c.Type(kMarkerSize, "12");
        c.Select(kMarkerStyle, 4);
        c.Click(kConditional);
        c.Click(kIdOk);
    });
    ModalHostScope scope(host);
    EXPECT_TRUE(EditLineStyle(owner));
    EXPECT_EQ(owner.m_penColor, kGreen);
    // The thickness started at 2 and one step of the spin button makes it 3.
    EXPECT_EQ(owner.m_penWidth, 3);
    EXPECT_EQ(owner.m_markerSize, 12);
    EXPECT_EQ(owner.m_markerType, kMarkerTriangle);
    EXPECT_EQ(owner.m_conditional, 1);
}

TEST_F(StyleDialogsTest, ThicknessOutsideItsRangeIsRefusedAndNothingCopied) {
    CPlotStyle owner;
    OwnerStyle(owner);
    ScriptedFakeHost host([](FakeControls& c) {
        c.Select(kLineColor, 3);
        // One above the upper limit of 100.
        c.Type(kThickness, "101");
        c.Click(kIdOk);
        EXPECT_FALSE(c.IsEnded());
        // The refused field gets the focus and the script ends with the dialog still open. The
        // edit then counts as not accepted, so the valid colour change made before is dropped too.
        EXPECT_EQ(c.GetFocus(), kThickness);
    });
    ModalHostScope scope(host);
    EXPECT_FALSE(EditLineStyle(owner));
    EXPECT_EQ(service.messages,
              std::vector<std::string>{"Please enter an integer between 1 and 100."});
    EXPECT_EQ(owner.m_penColor, kRed);
}

// Stands in for the condition editor. It changes the set it is given whatever it answers, so the
// cancel case can prove that the change is thrown away.
class AddingEditor final : public LevelSetEditor {
public:
    int32_t answer = kIdOk;
    std::string title;
    int32_t Edit(CLevelSet& set, const std::string& t) override {
        title = t;
        set.AddDefaultSet(3);
        return answer;
    }
};

TEST_F(StyleDialogsTest, EditConditionsKeepsTheEditedSetOnlyOnOk) {
    AddingEditor editor;
    // Registers the address of a local editor, which must be cleared again before the test
    // returns.
    SetLevelSetEditor(&editor);
    for (int32_t answer : {kIdOk, kIdCancel}) {
        editor.answer = answer;
        CPlotStyle owner;
        ScriptedFakeHost host([](FakeControls& c) {
            c.Click(style_ids::kEditConditions);
            c.Click(kIdOk);
        });
        ModalHostScope scope(host);
        // The line dialog itself is accepted in both rounds; only the inner editor's answer
        // differs.
        EXPECT_TRUE(EditLineStyle(owner));
        EXPECT_EQ(editor.title, "Line Conditions");
        // The owner starts with an empty set. After OK the added default set gives a count of 2;
        // after Cancel it is still 0.
        EXPECT_EQ(owner.m_levelSet.GetCount(), answer == kIdOk ? 2 : 0);
    }
    SetLevelSetEditor(nullptr);
}

TEST_F(StyleDialogsTest, SlopeLineDialogEditsBothDirections) {
    CSlopeLineStyle owner;
    ScriptedFakeHost host([](FakeControls& c) {
        // Colours hold red in the lowest byte, so 0xFF0000 is blue and 0x0000FF is red.
        EXPECT_EQ(c.GetColor(kRisingColor), 0xFF0000u);
        EXPECT_EQ(c.GetColor(kFallingColor), 0x0000FFu);
        EXPECT_EQ(c.GetText(kMarkerSize), "5");
        c.Select(kRisingColor, 3);
        c.Select(kFallingColor, 0);
        c.Select(kRisingMarkerColor, 4);
        c.Select(kFallingMarkerColor, 6);
        c.Select(kLineStyle, 2);
        c.Type(kThickness, "4");
        c.Select(kMarkerStyle, 3);
        // One step down from the initial size of 5 gives the 4 checked at the end.
        c.SpinDown(kMarkerSizeSpin);
        const auto image = c.Render(kSample, 80, 20);
        // In an 80 by 20 sample this point is the centre of the rising marker, so the picture
        // already follows the edits before OK.
        EXPECT_EQ(image->GetPixel(20, 10), 0x00FFFFu);  // the rising marker, yellow
        c.Click(kIdOk);
    });
    ModalHostScope scope(host);
    EXPECT_TRUE(EditSlopeLineStyle(owner));
    EXPECT_EQ(owner.m_risingColor, kGreen);
    EXPECT_EQ(owner.m_fallingColor, 0u);
    EXPECT_EQ(owner.m_risingMarkerColor, 0x00FFFFu);
    EXPECT_EQ(owner.m_fallingMarkerColor, 0xFF00FFu);
    EXPECT_EQ(owner.m_penStyle, 2);
    EXPECT_EQ(owner.m_width, 4);
    EXPECT_EQ(owner.m_markerType, kMarkerDiamond);
    EXPECT_EQ(owner.m_markerSize, 4);
}

TEST_F(StyleDialogsTest, BoxDialogRepaintsTheFillListWithTheFillColour) {
    CBoxStyle owner;
    ScriptedFakeHost host([](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Box");
        EXPECT_EQ(c.GetColor(kFillColor), 0xC0C0C0u);
        EXPECT_EQ(c.GetFillColor(kFillStyle), 0xC0C0C0u);
        EXPECT_EQ(c.GetCount(kFillStyle), 8);
        // The fill list draws its items in the chosen fill colour, so a new colour must reach the
        // list and repaint it once.
        const int32_t listPaints = c.InvalidateCount(kFillStyle);
        c.Select(kFillColor, 3);
        EXPECT_EQ(c.GetFillColor(kFillStyle), kGreen);
        EXPECT_EQ(c.InvalidateCount(kFillStyle), listPaints + 1);
        c.Select(kFillStyle, 7);
        c.Select(kLineColor, 5);
        c.Type(kThickness, "2");
        const auto image = c.Render(kSample, 60, 30);
        // The outline is inset by the pen width, which has just become 2, so x 2 lies on it.
        EXPECT_EQ(image->GetPixel(2, 15), kRed);
        EXPECT_EQ(image->GetPixel(30, 15), 0xC0C0C0u);  // hollow: the button shows
        // The dialog's own sample does not open another Box dialog.
        c.DoubleClick(kSample);
        c.Click(kIdOk);
    });
    ModalHostScope scope(host);
    EXPECT_TRUE(EditBoxStyle(owner));
    // The fill colour is stored although the chosen fill style is hollow, so it is kept for a
    // later change of style.
    EXPECT_EQ(owner.m_fillColor, kGreen);
    EXPECT_EQ(owner.m_fillStyle, 7);
    EXPECT_EQ(owner.m_penColor, kRed);
    EXPECT_EQ(owner.m_penWidth, 2);
}

// A study dialog with one output line and its "Edit..." button, and a box
// sample that opens its editor on a double click.
const DialogDecl& StudyDecl() {
    using namespace decl;
    // The second argument of the edit button is the id of the line sample, which ties control 1053
    // to sample 1045.
    static const DialogDecl d{9002,
                              "Test Study",
                              BaseKind::kHelp,
                              Join({{LineSample(1045), EditButton(1053, 1045), BoxSample(1116)},
                                    ScaleChecks(),
                                    HelpButtons(true),
                                    OkCancel()}),
                              {}};
    return d;
}

struct StudyValues {
    CPlotStyle line;
    CBoxStyle box;
};

class StudyDialog final : public BoundDialog<StudyValues, CHelpDialog> {
public:
    StudyDialog() : BoundDialog(StudyDecl(), {}) {}

protected:
    // The samples point at the dialog's own values, not at the owner's styles, so whatever the
    // nested dialogs change stays in the copy. A sample without a style would open no editor.
    void OnInitDone() override {
        m_line.SetStyle(&Values().line);
        m_box.SetStyle(&Values().box);
        AttachSample(1045, m_line);
        AttachSample(1116, m_box);
    }

private:
    CLineSampleButton m_line;
    CBoxSampleButton m_box;
};

TEST_F(StyleDialogsTest, EditButtonEditsTheDialogsCopyAndCancelLeavesTheOwner) {
    for (int32_t outer : {kIdCancel, kIdOk, kIdRemove}) {
        SCOPED_TRACE(outer);
        CPlotStyle ownerLine;
        CBoxStyle ownerBox;
        // One script serves three dialogs and tells them apart by template id. The inner dialogs
        // are always accepted, so only the study dialog's own result varies between rounds.
        ScriptedFakeHost host([&](FakeControls& c) {
            if (c.Decl().templateId == CDlgLine::IDD) {
                c.Type(kThickness, "5");
                c.Click(kIdOk);
                return;
            }
            if (c.Decl().templateId == CDlgBox::IDD) {
                c.Select(kFillStyle, 3);
                c.Click(kIdOk);
                return;
            }
            const int32_t paints = c.InvalidateCount(1045);
            // The click runs the whole line dialog before it returns, so the single repaint can be
            // checked right after it.
            c.Click(1053);
            EXPECT_EQ(c.InvalidateCount(1045), paints + 1);
            c.DoubleClick(1116);
            c.Click(outer);
        });
        ModalHostScope scope(host);
        StudyDialog dialog;
        // The first callback copies the owner's styles into the dialog before it runs, the second
        // copies them back. The checks below show that the copy back takes effect for OK but not
        // for Cancel or Remove.
        const int32_t result = RunPropertyDialog(
            dialog,
            [&](StudyDialog& d) {
                d.Values().line.Copy(ownerLine);
                d.Values().box.CopyFrom(ownerBox);
            },
            [&](StudyDialog& d) {
                ownerLine.Copy(d.Values().line);
                ownerBox.CopyFrom(d.Values().box);
            });
        EXPECT_EQ(result, outer);
        // Without OK the owner keeps its defaults: pen width 1 and fill style 0.
        EXPECT_EQ(ownerLine.m_penWidth, outer == kIdOk ? 5 : 1);
        EXPECT_EQ(ownerBox.m_fillStyle, outer == kIdOk ? 3 : 0);
    }
}

// The overloads that take a button return a dialog id, and with no style to edit they answer as if
// cancelled. The script only counts, so an opened dialog would show up as a number above 0.
TEST_F(StyleDialogsTest, AButtonWithoutAStyleOpensNoDialog) {
    int opened = 0;
    ScriptedFakeHost host([&](FakeControls&) { ++opened; });
    ModalHostScope scope(host);
    CLineSampleButton line;
    CSlopeLineSampleButton slope;
    CBoxSampleButton box;
    EXPECT_EQ(EditLineStyle(line), kIdCancel);
    EXPECT_EQ(EditSlopeLineStyle(slope), kIdCancel);
    EXPECT_EQ(EditBoxStyle(box), kIdCancel);
    EXPECT_EQ(opened, 0);
}

}  // namespace
}  // namespace dialogs
