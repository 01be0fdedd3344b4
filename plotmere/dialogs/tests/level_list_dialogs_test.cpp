// "Extension Lines" behind the retracement and extension tools' properties:
// the anchor lines' colour and thickness, and the levels edited one at a
// time in "Line", copied in and back out through the style dialog service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plotmere/core_ui/styles/style_dialog_service.h"
#include "plotmere/core_ui/styles/tool_level.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/fake_controls.h"
#include "plotmere/dialogs/studies/level_list_dialog.h"
#include "plotmere/dialogs/style/dlg_prop_extension_lines.h"
#include "plotmere/dialogs/style/dlg_prop_level_line.h"
#include "plotmere/dialogs/style/dlg_slope_line.h"
#include "plotmere/dialogs/style/style_control_ids.h"
#include "plotmere/dialogs/style/style_dialog_service_impl.h"
#include "plotmere/dialogs/tests/scripted_services.h"

namespace dialogs {
namespace {

using namespace style_ids;
using platform::ui::COLORREF;
using testing::DialogServiceScope;
using testing::ModalHostScope;
using testing::ScriptedDialogService;

std::vector<std::string> LevelListRows(const FakeControls& c) {
    std::vector<std::string> texts;
    const CColorListBox* list = c.GetColorList(kIdLevelList);
    for (int32_t i = 0; i < list->GetCount(); ++i) texts.push_back(list->GetItem(i)->text);
    return texts;
}

void ClickTool(FakeControls& c, int32_t command) {
    EXPECT_TRUE(c.ClickToolButton(kIdListToolbar, command));
}

class ExtensionLinesTest : public ::testing::Test {
protected:
    ExtensionLinesTest() { InstallStyleDialogs(); }
    ~ExtensionLinesTest() override { SetStyleDialogService(nullptr); }

    ScriptedDialogService service;
    DialogServiceScope serviceScope{service};
    COLORREF color = 0x808080;
    int32_t width = 2;
    CToolLevelList levels = CToolLevelList::BuiltIn();
};

// Nothing selected: edit and delete do nothing. Cancel in "Line" after Add
// adds nothing; OK adds "ON - 50% + Price" and selects it. A double click
// edits in place (the level's line through its own "Edit..."); delete
// closes the gap. OK hands everything back.
TEST_F(ExtensionLinesTest, LevelsAreAddedEditedAndDeletedInTheList) {
    int lineEditors = 0;
    ScriptedFakeHost host([&](FakeControls& c) {
        if (c.Decl().templateId == CDlgSlopeLine::IDD) {
            c.Type(kThickness, "4");
            c.Click(kIdOk);
            return;
        }
        if (c.Decl().templateId == CDlgPropLevelLine::IDD) {
            ++lineEditors;
            EXPECT_EQ(c.GetCaption(), "Line");
            if (lineEditors <= 2) {  // the two Adds: Cancel, then OK
                EXPECT_EQ(c.GetCheck(CDlgPropLevelLine::kDisplay), 1);
                EXPECT_EQ(c.GetCheck(CDlgPropLevelLine::kShowPrice), 1);
                EXPECT_EQ(c.GetText(CDlgPropLevelLine::kPercent), "50");
                c.Click(lineEditors == 1 ? kIdCancel : kIdOk);
            } else {  // the double click on 61.8
                EXPECT_EQ(c.GetText(CDlgPropLevelLine::kPercent), "61.8");
                c.Type(CDlgPropLevelLine::kPercent, "78.6");
                c.Click(CDlgPropLevelLine::kShowPrice);
                c.Click(CDlgPropLevelLine::kDisplay);
                c.Click(CDlgPropLevelLine::kSampleEdit);
                c.Click(kIdOk);
            }
            return;
        }
        EXPECT_EQ(c.GetCaption(), "Extension Lines");
        EXPECT_EQ(c.GetColor(kLineColor), 0x808080u);
        EXPECT_EQ(c.GetText(kThickness), "2");
        const std::vector<std::string> builtIn{"ON - 0% + Price",   "ON - 38.2% + Price",
                                               "ON - 50% + Price",  "ON - 61.8% + Price",
                                               "ON - 100% + Price", "ON - 161.8% + Price"};
        EXPECT_EQ(LevelListRows(c), builtIn);
        EXPECT_EQ(c.GetColorList(kIdLevelList)->GetItem(3)->first, 0x008000u);

        ClickTool(c, kIdEdit);
        ClickTool(c, kIdDelete);
        EXPECT_EQ(lineEditors, 0);
        EXPECT_EQ(LevelListRows(c), builtIn);

        ClickTool(c, kIdAdd);
        EXPECT_EQ(LevelListRows(c).size(), 6u);
        ClickTool(c, kIdAdd);
        ASSERT_EQ(LevelListRows(c).size(), 7u);
        EXPECT_EQ(LevelListRows(c)[6], "ON - 50% + Price");
        EXPECT_EQ(c.GetCurSel(kIdLevelList), 6);

        c.Select(kIdLevelList, 3);
        c.DoubleClick(kIdLevelList);
        EXPECT_EQ(LevelListRows(c)[3], "OFF - 78.6%");
        EXPECT_EQ(c.GetCurSel(kIdLevelList), 3);

        c.Select(kIdLevelList, 0);
        ClickTool(c, kIdDelete);
        EXPECT_EQ(LevelListRows(c).size(), 6u);
        EXPECT_EQ(LevelListRows(c)[0], "ON - 38.2% + Price");
        EXPECT_EQ(c.GetCurSel(kIdLevelList), -1);

        c.SetColor(kLineColor, 0x0000FF);
        c.Type(kThickness, "3");
        c.Click(kIdOk);
    });
    ModalHostScope hostScope{host};
    ASSERT_TRUE(EditExtensionLines(color, width, levels));
    EXPECT_EQ(lineEditors, 3);
    EXPECT_EQ(color, 0x0000FFu);
    EXPECT_EQ(width, 3);
    ASSERT_EQ(levels.GetCount(), 6);
    EXPECT_EQ(levels.At(0).percent, 38.2);
    const CToolLevel& edited = levels.At(2);
    EXPECT_EQ(edited.percent, 78.6);
    EXPECT_EQ(edited.enabled, 0);
    EXPECT_EQ(edited.priceLabel, 0);
    EXPECT_EQ(edited.style.m_width, 4);
    EXPECT_EQ(edited.style.m_risingColor, 0x008000u);
    EXPECT_EQ(levels.At(5).percent, 50.0);
    EXPECT_EQ(levels.At(5).enabled, 1);
    EXPECT_EQ(levels.At(5).priceLabel, 1);
}

// Cancel keeps the caller's levels and anchor lines, whatever the list went
// through; a thickness out of range is refused before OK.
TEST_F(ExtensionLinesTest, CancelKeepsEverythingAndThicknessIsChecked) {
    ScriptedFakeHost host([&](FakeControls& c) {
        if (c.Decl().templateId == CDlgPropLevelLine::IDD) return c.Click(kIdOk), void();
        c.Select(kIdLevelList, 1);
        ClickTool(c, kIdDelete);
        ClickTool(c, kIdAdd);
        c.Type(kThickness, "0");
        c.Click(kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Click(kIdCancel);
    });
    ModalHostScope hostScope{host};
    EXPECT_FALSE(EditExtensionLines(color, width, levels));
    EXPECT_EQ(service.messages.size(), 1u);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(levels.GetCount(), 6);
    EXPECT_EQ(levels.At(1).percent, 38.2);
}

}  // namespace
}  // namespace dialogs
