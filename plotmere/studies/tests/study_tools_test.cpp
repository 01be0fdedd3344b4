#include <gtest/gtest.h>

#include <memory>

#include "plotmere/charts/tools/create_line_tool.h"
#include "plotmere/charts/tools/line_tool_ids.h"
#include "plotmere/studies/base/study_tools.h"

namespace {

// Tools committed into a group the way the panes commit them.
class StudyToolsTest : public ::testing::Test {
protected:
    CLineTool& Commit(int32_t bar) {
        tools.SetBeingDrawn(CreateLineTool(kToolTrendLine, 1000 + bar, 100.0, bar));
        CLineTool& tool = *tools.GetBeingDrawn();
        tool.GetLine(0).anchor2 = {2000 + bar, 110.0, bar + 10};
        tools.CommitBeingDrawn("IBM");
        return tool;
    }
    const CLineToolGroup& Group() const { return *tools.GetList().GetCurrentGroup(); }

    CStudyTools tools;
};

// A move called off puts the tool back as it was: at its place in the group,
// with its anchors from before the move, unselected. A new tool is deleted.
TEST_F(StudyToolsTest, CancellingAMovePutsTheToolBackAsItWas) {
    CLineTool& first = Commit(10);
    CLineTool& second = Commit(20);
    tools.Select(0);
    ASSERT_EQ(tools.Select(0), 1);
    EXPECT_TRUE(tools.IsMoving());
    tools.GetBeingDrawn()->GetLine(0).anchor1.price = 150.0;
    EXPECT_TRUE(tools.CancelBeingDrawn());
    EXPECT_FALSE(tools.IsMoving());
    EXPECT_EQ(tools.GetBeingDrawn(), nullptr);
    ASSERT_EQ(Group().GetToolCount(), 2);
    EXPECT_EQ(Group().GetTool(1), &second);
    const CLineTool& back = *Group().GetTool(0);
    EXPECT_NE(&back, &first);  // the copy from before the move
    EXPECT_DOUBLE_EQ(back.GetLine(0).anchor1.price, 100.0);
    EXPECT_EQ(back.GetLine(0).flags & CToolLine::kSelected, 0);
    EXPECT_EQ(tools.GetSelected(), nullptr);

    // Committed, a moved tool stays moved (at the group's end).
    tools.Select(1);
    tools.Select(1);
    tools.GetBeingDrawn()->GetLine(0).anchor1.price = 150.0;
    tools.CommitBeingDrawn("IBM");
    EXPECT_FALSE(tools.IsMoving());
    EXPECT_DOUBLE_EQ(Group().GetTool(1)->GetLine(0).anchor1.price, 150.0);

    tools.SetBeingDrawn(CreateLineTool(kToolRay, 1000, 100.0, 0));
    EXPECT_FALSE(tools.IsMoving());
    EXPECT_FALSE(tools.CancelBeingDrawn());
    EXPECT_EQ(tools.GetBeingDrawn(), nullptr);
    EXPECT_EQ(Group().GetToolCount(), 2);
}

TEST_F(StudyToolsTest, AMoveWhoseGroupWentIsDroppedWithIt) {
    Commit(10);
    tools.Select(0);
    tools.Select(0);
    tools.GetList().Clear();
    EXPECT_FALSE(tools.CancelBeingDrawn());
    EXPECT_EQ(tools.GetBeingDrawn(), nullptr);
    EXPECT_EQ(tools.GetList().GetGroupCount(), 0);
}

TEST_F(StudyToolsTest, RemovingOneToolClearsTheSelectionWhenItWasSelected) {
    Commit(10);
    Commit(20);
    tools.Select(1);
    EXPECT_TRUE(tools.RemoveTool(0));
    EXPECT_NE(tools.GetSelected(), nullptr);
    EXPECT_TRUE(tools.RemoveTool(0));
    EXPECT_EQ(tools.GetSelected(), nullptr);
    EXPECT_FALSE(tools.RemoveTool(0));
}

}  // namespace
