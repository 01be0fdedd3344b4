#include <algorithm>

#include "platform/ui/gdi/recording_context.h"
#include "platform/ui/print/print_dialog.h"
#include "platform/ui/print/recording_print_target.h"
#include "platform/ui/test_support/pdf_print_answers.h"
#include "plotmere/core/format/footer_notice.h"
#include "plotmere/shell/tests/workspace_test_support.h"

using namespace platform::ui;

namespace shell_test {
namespace {

// Hands out a printer the test keeps, so its log outlives the print job.
class WorkspacePrintLentPrinter final : public PrintTarget {
public:
    explicit WorkspacePrintLentPrinter(PrintTarget& printer) : m_printer(printer) {}
    const PrinterCaps& Caps() const override { return m_printer.Caps(); }
    int32_t StartDoc(const std::string& name) override { return m_printer.StartDoc(name); }
    int32_t StartPage() override { return m_printer.StartPage(); }
    DeviceContext& Dc() override { return m_printer.Dc(); }
    int32_t EndPage() override { return m_printer.EndPage(); }
    int32_t EndDoc() override { return m_printer.EndDoc(); }

private:
    PrintTarget& m_printer;
};

class LendingDialog final : public PrintDialogService {
public:
    explicit LendingDialog(PrintTarget& printer) : m_printer(printer) {}
    int32_t copies = 1;
    bool cancel = false;
    PrintJob DoPrintDialog(uint32_t) override {
        if (cancel) return {};
        return {std::make_unique<WorkspacePrintLentPrinter>(m_printer), copies};
    }

private:
    PrintTarget& m_printer;
};

// Sheet 850 x 1100 at 100 pixels an inch, printable area 25, 20 in: the page
// box starts at 25, 30 and is 750 wide, 1000 high less the footer's line (15).
constexpr PrinterCaps kCaps{100, 100, 850, 1100, 25, 20};

class WorkspacePrint : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        SetPrintDialogService(&dialog);
        FormatFooterNotice(footer);
    }
    void TearDown() override {
        SetPrintDialogService(nullptr);
        WorkspaceTest::TearDown();
    }
    bool Has(const std::string& line) const {
        const auto& l = printer.Log();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    size_t IndexOf(const std::string& line) const {
        const auto& l = printer.Log();
        return static_cast<size_t>(std::find(l.begin(), l.end(), line) - l.begin());
    }
    static std::string Call(const std::string& name, int32_t a, int32_t b) {
        return name + "(" + std::to_string(a) + "," + std::to_string(b) + ")";
    }

    RecordingPrintTarget printer{kCaps};
    LendingDialog dialog{printer};
    std::string footer;
};

// Not maximised: the whole client scaled onto the page, each window back to
// front as its outline and caption, then its view where it sits.
TEST_F(WorkspacePrint, TheWholeClientScalesOntoThePageBackToFront) {
    manager->NewChart();
    manager->NewChart();
    const std::vector<CBaseFrame*> frames = manager->ChildrenBackToFront();
    frames[0]->MoveWindow({10, 20, 310, 220});
    frames[1]->MoveWindow({100, 50, 400, 250});
    dialog.copies = 2;
    manager->PrintWorkspace();

    const Rect client = frame.GetMdiClient().GetClientRect();
    EXPECT_EQ(printer.Log().front(), "StartDoc(Quenlor Plotmere)");
    EXPECT_EQ(std::count(printer.Log().begin(), printer.Log().end(), "StartPage()"), 2);
    EXPECT_TRUE(Has("TextOut(25,1015,\"" + footer + "\")"));
    EXPECT_TRUE(Has(Call("SetWindowExt", client.Width(), client.Height())));
    EXPECT_TRUE(Has(Call("SetViewportExt", 750, 985)));
    EXPECT_TRUE(Has(Call("SetViewportOrg", 25, 30)));
    // The back window's outline at its place, then its view inside its
    // frame (4 pixels of frame, a caption of 18, the view's own border of
    // 1), then the front one's.
    const size_t backFrame = IndexOf(Call("SetWindowOrg", -10, -20));
    const size_t backView = IndexOf(Call("SetWindowOrg", -15, -43));
    const size_t frontFrame = IndexOf(Call("SetWindowOrg", -100, -50));
    const size_t frontView = IndexOf(Call("SetWindowOrg", -105, -73));
    EXPECT_LT(backFrame, backView);
    EXPECT_LT(backView, frontFrame);
    EXPECT_LT(frontFrame, frontView);
    EXPECT_LT(frontView, printer.Log().size());
    EXPECT_EQ(printer.Log()[IndexOf("TextOut(0,0,\"view 1\")") - 1], "SaveDC()");
    EXPECT_LT(IndexOf("TextOut(0,0,\"view 1\")"), IndexOf("TextOut(0,0,\"view 2\")"));
    EXPECT_TRUE(Has("TextOut(4,6,\"Chart\")"));
    EXPECT_EQ(printer.Log().back(), "EndDoc()");
}

TEST_F(WorkspacePrint, AMaximisedWindowPrintsAloneBelowItsCaption) {
    manager->NewChart();
    manager->NewChart();
    CBaseFrame* front = manager->ChildrenFrontToBack()[0];
    front->SetWindowText("IBM Daily");
    frame.MdiMaximize(*front);
    manager->PrintWorkspace();
    const Rect view = front->GetView()->GetClientRect();
    EXPECT_TRUE(Has("TextOut(25,30,\"IBM Daily\")"));
    EXPECT_TRUE(Has(Call("SetWindowExt", view.Width(), view.Height())));
    EXPECT_TRUE(Has(Call("SetViewportExt", 750, 970)));
    EXPECT_TRUE(Has(Call("SetViewportOrg", 25, 45)));
    EXPECT_TRUE(Has("TextOut(0,0,\"view 2\")"));
    EXPECT_FALSE(Has("TextOut(0,0,\"view 1\")"));

    const size_t printed = printer.Log().size();
    dialog.cancel = true;
    manager->PrintWorkspace();
    EXPECT_EQ(printer.Log().size(), printed);
}

// Two charts through the toolkit's print dialog into a PDF file: one page
// holds the whole work area.
TEST_F(WorkspacePrint, TwoChartsPrintToOnePageOfAPdfFile) {
    manager->NewChart();
    manager->NewChart();
    SetPrintDialogService(nullptr);
    PdfPrintAnswers answers(PathOf("workspace.pdf"));
    SetDialogService(&answers);
    EXPECT_TRUE(manager->PrintWorkspace());
    SetDialogService(&dialogs);
    EXPECT_EQ(answers.printDialogs, 1);
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(CountPdfPages(PathOf("workspace.pdf")), 1);
}

// Drawn into a DC of the caller's, from its window origin.
TEST_F(WorkspacePrint, DrawingKeepsTheCallersOrigin) {
    manager->NewChart();
    manager->ChildrenBackToFront()[0]->MoveWindow({10, 20, 310, 220});
    RecordingContext dc;
    dc.SetWindowOrg(-500, 0);
    dc.ClearLog();
    manager->DrawWorkspace(dc);
    EXPECT_EQ(dc.Log().front(), "SetWindowOrg(-510,-20)");
    EXPECT_EQ(dc.Log().back(), "SetWindowOrg(-500,0)");
    EXPECT_NE(std::find(dc.Log().begin(), dc.Log().end(), "SetWindowOrg(-515,-43)"),
              dc.Log().end());
}

}  // namespace
}  // namespace shell_test
