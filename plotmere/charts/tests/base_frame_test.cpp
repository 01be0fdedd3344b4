/*
 * Checks how a child frame creates, sizes, titles and closes the view inside it, using a real main
 * frame and a stub view. The fixture registers the stub for two view kinds, and each test then
 * builds a frame through Make, which hands it to the main frame. Commands sent to the main frame
 * travel down to the view, whose log shows what it was offered.
 */
#include "plotmere/charts/view/base_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/window/window_input.h"
#include "plotmere/charts/view/child_frames.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/core/messages/program_messages.h"

using namespace platform::ui;

namespace {

// A view that logs the commands offered to it and handles 1.
class LoggingView final : public CChildView {
public:
    explicit LoggingView(std::vector<std::string>& log) : CChildView(kViewKindChart), m_log(log) {}
    // The window goes while the object is still a LoggingView; during a base destructor virtual
    // calls would no longer reach its overrides.
    ~LoggingView() override { DestroyWindow(); }
    void Draw(DeviceContext&) override {}

protected:
    bool OnCommand(uint32_t id) override {
        m_log.push_back("view:" + std::to_string(id));
        // False passes the command on, so everything but 1 is logged here and still reaches the
        // frame.
        return id == 1;
    }

private:
    std::vector<std::string>& m_log;
};

class BaseFrames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(main.CreateFrame({0, 0, 800, 600}, "PlotmereRT", false));
        for (const int32_t kind : {kViewKindChart, kViewKindQuoteSheet}) {
            // Both kinds get the same view, built as a chart view, so differences between their
            // frames do not come from the view's own kind. The factory captures the fixture, which
            // is why TearDown replaces it with an empty entry.
            InstallChildViewKind(kind, {[this] { return std::make_unique<LoggingView>(log); }, {}});
        }
    }
    void TearDown() override {
        for (const int32_t kind : {kViewKindChart, kViewKindQuoteSheet})
            InstallChildViewKind(kind, {});
    }

    // Returns a borrowed pointer, as the main frame owns the adopted frame. If creation fails, the
    // frame is destroyed here and null returned. The kind must be one MakeChildFrame knows, since
    // its result is used unchecked.
    CBaseFrame* Make(int32_t kind) {
        std::unique_ptr<CBaseFrame> frame = MakeChildFrame(kind);
        if (!frame->CreateChild(main, {10, 10, 410, 310}, frame->Traits().kindName)) return nullptr;
        return static_cast<CBaseFrame*>(&main.AdoptChild(std::move(frame)));
    }

    MdiFrame main;
    std::vector<std::string> log;
};

TEST_F(BaseFrames, AFrameMakesItsKindsViewFillingIt) {
    CBaseFrame* frame = Make(kViewKindChart);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(dynamic_cast<CChartFrame*>(frame), nullptr);
    CChildView* view = frame->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDlgCtrlID(), CBaseFrame::kViewId);
    EXPECT_EQ(view->GetParent(), frame);
    EXPECT_EQ(view->GetWindowRectInParent(), frame->GetClientRect());
    EXPECT_EQ(frame->GetTitleText(), "Chart");
    EXPECT_EQ(frame->GetWindowText(), "Chart");
    // A later resize must carry the view along, not just the first layout.
    frame->MoveWindow({0, 0, 300, 200});
    EXPECT_EQ(view->GetWindowRectInParent(), frame->GetClientRect());

    CBaseFrame* sheet = Make(kViewKindQuoteSheet);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitleText(), "Quote Sheet");
    EXPECT_EQ(sheet->GetView()->GetWindowText(), "Quote Sheet");
    EXPECT_NE(sheet->GetView()->GetStyle() & kWsVScroll, 0u);
}

TEST_F(BaseFrames, AKindWithoutAViewMakesNoFrame) {
    // The fixture installs no view for this kind, so CreateChild fails and nothing is adopted. An
    // unknown kind such as 7 fails earlier, with no frame object at all.
    EXPECT_EQ(Make(kViewKindLevel2), nullptr);
    EXPECT_TRUE(main.GetChildFrames().empty());
    EXPECT_EQ(MakeChildFrame(7), nullptr);
    EXPECT_NE(dynamic_cast<CBrowserFrame*>(MakeChildFrame(kViewKindBrowser).get()), nullptr);
    EXPECT_EQ(FindChildFrameTraits(kViewKindSeasonality)->menuResource, 178);
    EXPECT_EQ(FindChildFrameTraits(kViewKindBrowser)->frameResource, 265);
}

TEST_F(BaseFrames, TheViewHearsCommandsFirstAndCloseEndsTheFrame) {
    CBaseFrame* frame = Make(kViewKindChart);
    ASSERT_NE(frame, nullptr);
    // Taken before the close, so that the check afterwards needs no frame pointer.
    const WindowHandle handle = frame->GetHandle();
    EXPECT_EQ(main.SendMessage(kWmCommand, 1), 1);
    EXPECT_EQ(main.SendMessage(kWmCommand, CBaseFrame::kCmdClose), 1);
    // The view was offered both commands. It took 1 itself and declined the close, which the frame
    // then carried out.
    EXPECT_EQ(log, (std::vector<std::string>{"view:1", "view:57602"}));
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_TRUE(main.GetChildFrames().empty());
}

TEST_F(BaseFrames, TheViewsTextBecomesTheTitleAndTheFocusGoesToTheView) {
    CBaseFrame* frame = Make(kViewKindChart);
    ASSERT_NE(frame, nullptr);
    // Changing the view's text is not enough: the frame keeps its title until the message asks it
    // to fetch the new one.
    frame->GetView()->SetWindowText("IBM Daily");
    EXPECT_EQ(frame->GetWindowText(), "Chart");
    frame->SendMessage(kWmFrameTitle, kFrameTitleFromView);
    EXPECT_EQ(frame->GetTitleText(), "IBM Daily");
    EXPECT_EQ(frame->GetWindowText(), "IBM Daily");
    frame->SendMessage(kWmFrameTitle, 2);
    EXPECT_EQ(frame->GetTitleText(), "IBM Daily");

    SetFocus(*frame);
    EXPECT_EQ(GetFocus(), frame->GetView()->GetHandle());
    ReleaseFocus();
}

}  // namespace
