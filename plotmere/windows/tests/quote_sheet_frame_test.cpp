// The quote sheet as the workspace makes it: installed as the view of kind 9,
// inside its frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/window/frame_window.h"
#include "plotmere/charts/view/child_frames.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/windows/install_market_windows.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"
#include "zeb/fake/fake_adapter.h"

using namespace platform::ui;

namespace {

class QuoteSheetFrame : public ::testing::Test {
protected:
    // The adapter is reset before anything else, so quotes left by an earlier test cannot reach
    // this one.
    void SetUp() override {
        zebfake::Reset();
        ASSERT_TRUE(main.CreateFrame({0, 0, 800, 600}, "PlotmereRT", false));
        InstallMarketWindows();
    }
    void TearDown() override {
        main.DestroyWindow();
        // The kind table and the view services outlive the fixture. The empty entry takes back
        // what InstallMarketWindows put in for this kind, and the assignment after it drops a
        // currentSymbol callback that a test may have set.
        InstallChildViewKind(kViewKindQuoteSheet, {});
        GetViewServices() = {};
        zebfake::Reset();
    }

    // Builds the frame through the kind table, creates its window inside main and then hands it to
    // main, which owns it from there on. The caller must not delete the result, and must check it
    // for null, which means the window was not created.
    CBaseFrame* Make() {
        std::unique_ptr<CBaseFrame> frame = MakeChildFrame(kViewKindQuoteSheet);
        if (!frame->CreateChild(main, {10, 10, 610, 410}, frame->Traits().kindName)) return nullptr;
        return static_cast<CBaseFrame*>(&main.AdoptChild(std::move(frame)));
    }

    MdiFrame main;
};

TEST_F(QuoteSheetFrame, TheFrameOfKindNineHoldsANewSheet) {
    CBaseFrame* frame = Make();
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(dynamic_cast<CQuoteSheetFrame*>(frame), nullptr);
    auto* sheet = dynamic_cast<CQuoteSheetWnd*>(frame->GetView());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetKind(), kViewKindQuoteSheet);
    EXPECT_EQ(sheet->GetDlgCtrlID(), 0xE900u);
    EXPECT_EQ(sheet->GetWindowText(), "Quote Sheet");
    // Each bit is tested by itself, so a failure prints the one that is missing.
    for (const uint32_t style :
         {kWsChild, kWsVisible, kWsClipChildren, kWsBorder, kWsVScroll, kWsHScroll}) {
        EXPECT_NE(sheet->GetStyle() & style, 0u) << style;
    }
    EXPECT_EQ(frame->GetTitleText(), "Quote Sheet");
    EXPECT_EQ(frame->GetWindowText(), "Quote Sheet");
    // The six quote fields and QTD: without a catalogue and a script
    // engine the other default columns are not made.
    EXPECT_EQ(sheet->GetColumnCount(), 7);
    EXPECT_EQ(sheet->GetRowCount(), CQuoteSheetWnd::kFactoryRows);
    // The sheet fills the frame's client area exactly.
    EXPECT_EQ(sheet->GetWindowRectInParent(), frame->GetClientRect());
}

// A new title reaches the frame's caption; the application's current symbol
// changes no row.
TEST_F(QuoteSheetFrame, TheTitleReachesTheCaptionAndTheCurrentSymbolNoRow) {
    CBaseFrame* frame = Make();
    ASSERT_NE(frame, nullptr);
    auto& sheet = dynamic_cast<CQuoteSheetWnd&>(*frame->GetView());
    sheet.SetTitleTemplate("Watch %d");
    EXPECT_EQ(frame->GetTitleText(), sheet.ShownTitle());
    EXPECT_EQ(frame->GetWindowText(), sheet.ShownTitle());
    // The date is today's, so the test can only look for the slash that "%d" brings in.
    EXPECT_NE(sheet.ShownTitle().find('/'), std::string::npos);

    sheet.SetRowSymbol("MSFT", 0);
    GetViewServices().currentSymbol = [] { return CurrentSymbol{"IBM", -1, 0}; };
    sheet.ApplyCurrentSymbol(true);
    std::vector<std::string> symbols;
    sheet.GetSymbols(symbols);
    // One entry comes back although the sheet has many rows: those without a symbol are left out.
    EXPECT_EQ(symbols, std::vector<std::string>{"MSFT"});
}

}  // namespace
