/*
 * Prints a chart view through a scripted print dialog and checks the page layout, the footer, the
 * number of copies and cancelling. The dialog hands PrintViewWindow a printer made by a function
 * each test can replace: usually a wrapper around the fixture's recorder, whose log is then split
 * into pages and searched for exact drawing calls. The last test prints to a real PDF and counts
 * the footer's pixels instead. The dialog service is global, so the fixture installs it before
 * each test and clears it afterwards.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/gdi/image_context_qt.h"
#include "platform/ui/print/print_dialog.h"
#include "platform/ui/print/recording_print_target.h"
#include "platform/ui/window/frame_window.h"
#include "plotmere/charts/view/child_view.h"
#include "plotmere/charts/view/print_view_window.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/format/footer_notice.h"

using namespace platform::ui;

namespace {

class SolidView final : public CChildView {
public:
    // Destroyed here, while virtual calls from the window still reach this class.
    ~SolidView() override { DestroyWindow(); }
    void Draw(DeviceContext& dc) override { dc.FillSolidRect(GetClientRect(), 0x00FF00); }
};

// Hands out a printer the test keeps, so its log outlives the print job.
class LentPrinter final : public PrintTarget {
public:
    explicit LentPrinter(PrintTarget& printer) : m_printer(printer) {}
    const PrinterCaps& Caps() const override { return m_printer.Caps(); }
    int32_t StartDoc(const std::string& name) override { return m_printer.StartDoc(name); }
    int32_t StartPage() override { return m_printer.StartPage(); }
    DeviceContext& Dc() override { return m_printer.Dc(); }
    int32_t EndPage() override { return m_printer.EndPage(); }
    int32_t EndDoc() override { return m_printer.EndDoc(); }

private:
    // Not owned: the print job destroys the wrapper, and the printer behind it must live longer.
    PrintTarget& m_printer;
};

// Counts, on every page it is given, the dark pixels in the band above the
// bottom margin where the footer goes.
class FooterCounter final : public PrintTarget {
public:
    explicit FooterCounter(std::unique_ptr<PrintTarget> printer, std::vector<int>& counts)
        : m_printer(std::move(printer)), m_counts(counts) {}
    const PrinterCaps& Caps() const override { return m_printer->Caps(); }
    int32_t StartDoc(const std::string& name) override { return m_printer->StartDoc(name); }
    int32_t StartPage() override { return m_printer->StartPage(); }
    DeviceContext& Dc() override { return m_printer->Dc(); }
    int32_t EndPage() override {
        // Counts before passing the call on, while the page can still be read. The band starts
        // half an inch in from the sheet's left edge and ends half an inch above its bottom, both
        // less the unprintable offset. With the numbers of kCaps, x0 is 50 - 25 = 25 and bottom is
        // 50 - 20 + 1100 - 100 = 1030.
        const PrinterCaps& caps = Caps();
        const int32_t x0 = caps.logPixelsX / 2 - caps.physicalOffsetX;
        const int32_t bottom =
            caps.logPixelsY / 2 - caps.physicalOffsetY + caps.physicalHeight - caps.logPixelsY;
        // GetPixel takes logical coordinates, and printing may leave the view's scaling and
        // origins set; without this reset the loop would read the wrong place.
        Dc().SetMapMode(kMmText);
        Dc().SetWindowOrg(0, 0);
        Dc().SetViewportOrg(0, 0);
        int dark = 0;
        for (int32_t y = bottom - 20; y < bottom; ++y) {
            for (int32_t x = x0; x < x0 + 400; ++x) {
                const COLORREF c = Dc().GetPixel(x, y);
                // Pixels that cannot be read are left out, and the limit of 96 on each channel
                // keeps the view's pure green from counting as text.
                if (c != kColorNone && RedOf(c) < 96 && GreenOf(c) < 96 && BlueOf(c) < 96) ++dark;
            }
        }
        m_counts.push_back(dark);
        SavePicture();
        return m_printer->EndPage();
    }
    int32_t EndDoc() override { return m_printer->EndDoc(); }

private:
    // The first page as printed, beside the test program.
    void SavePicture() {
        auto* page = dynamic_cast<ImageContext*>(&Dc());
        // Runs after the count is stored, so a size of 1 means the first page. A context that is
        // not an image has no picture to save.
        if (m_counts.size() != 1 || page == nullptr) return;
        const QString folder = QCoreApplication::applicationDirPath() + "/artifacts";
        QDir().mkpath(folder);
        EXPECT_TRUE(ImageOf(*page).save(folder + "/printed_view_page.png"));
    }

    std::unique_ptr<PrintTarget> m_printer;
    std::vector<int>& m_counts;
};

class ScriptedPrintDialog final : public PrintDialogService {
public:
    // Called once for each dialog; left empty, it makes the dialog return an empty job, which
    // stands for Cancel.
    std::function<std::unique_ptr<PrintTarget>()> printer;
    int32_t copies = 1;
    uint32_t flags = 0;
    PrintJob DoPrintDialog(uint32_t asked) override {
        flags = asked;
        if (!printer) return {};
        return {printer(), copies};
    }
};

// Sheet 850 x 1100 at 100 pixels an inch, printable area 25, 20 in: half an
// inch of margin puts the page box at 25, 30, 750 wide, and 1000 high less
// the footer's line of 15 (the recording context's).
constexpr PrinterCaps kCaps{100, 100, 850, 1100, 25, 20};

class PrintView : public ::testing::Test {
protected:
    void SetUp() override {
        SetPrintDialogService(&dialog);
        ASSERT_TRUE(main.CreateFrame({0, 0, 800, 600}, "PlotmereRT", false));
        ASSERT_TRUE(frame.CreateChild(main, {10, 10, 410, 310}, "IBM Daily"));
        ASSERT_TRUE(view.Create(&frame, frame.GetClientRect(), kWsChild | kWsVisible));
        dialog.printer = [this] { return std::make_unique<LentPrinter>(recorder); };
        // The expected footer comes from the same formatter as the printed one, so the tests check
        // its place and not its wording.
        FormatFooterNotice(footer);
    }
    void TearDown() override { SetPrintDialogService(nullptr); }

    // StartPage and EndPage stay in their page's list, while lines outside a page, such as
    // StartDoc and EndDoc, are dropped.
    std::vector<std::vector<std::string>> Pages() const {
        std::vector<std::vector<std::string>> pages;
        bool inPage = false;
        for (const std::string& line : recorder.Log()) {
            if (line == "StartPage()") {
                pages.emplace_back();
                inPage = true;
            }
            if (inPage) pages.back().push_back(line);
            if (line == "EndPage()") inPage = false;
        }
        return pages;
    }
    // Finds a whole line anywhere on the page; the order of the calls is not checked.
    static bool Has(const std::vector<std::string>& page, const std::string& line) {
        return std::find(page.begin(), page.end(), line) != page.end();
    }

    ScriptedPrintDialog dialog;
    RecordingPrintTarget recorder{kCaps};
    MdiFrame main;
    MdiChildFrame frame;
    SolidView view;
    std::string footer;
};

TEST_F(PrintView, TwoCopiesPrintTwoPagesWithTheFooterOnEach) {
    // The dialog reports two copies, and the printing code has to produce them itself as two pages
    // of one document.
    dialog.copies = 2;
    PrintViewWindow(view);
    EXPECT_EQ(dialog.flags,
              kPdNoSelection | kPdNoPageNums | kPdUseDevModeCopiesAndCollate | kPdHidePrintToFile);
    ASSERT_FALSE(recorder.Log().empty());
    EXPECT_EQ(recorder.Log().front(), "StartDoc(Quenlor Plotmere)");
    EXPECT_EQ(recorder.Log().back(), "EndDoc()");
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 2u);
    for (const auto& page : pages) {
        EXPECT_TRUE(Has(page, "SelectFont(,-11,0)"));
        // The footer takes the last 15 units of the page box: 30 + 1000 - 15 = 1015.
        EXPECT_TRUE(Has(page, "TextOut(25,1015,\"" + footer + "\")"));
        // The frame is not maximised: all of it goes on the page, the view
        // where it sits inside the frame's border and caption.
        EXPECT_TRUE(Has(page, "SetWindowExt(400,300)"));
        // The height is the box's 1000 less the footer's 15. Width and height are fitted
        // separately, so the frame's 400 to 300 shape is not kept.
        EXPECT_TRUE(Has(page, "SetViewportExt(750,985)"));
        EXPECT_TRUE(Has(page, "SetViewportOrg(25,30)"));
        EXPECT_TRUE(Has(page, "TextOut(4,6,\"IBM Daily\")"));
        // The negative origin puts the view's own 0, 0 at 4, 22 inside the frame. Its 392 by 274
        // plus the border and caption make up 400 by 300: 4 + 392 + 4 and 22 + 274 + 4.
        EXPECT_TRUE(Has(page, "SetWindowOrg(-4,-22)"));
        EXPECT_TRUE(Has(page, "FillSolidRect(0,0,392,274,0x0000FF00)"));
        EXPECT_EQ(page.back(), "EndPage()");
    }
}

TEST_F(PrintView, AMaximisedFramePrintsItsCaptionAboveTheViewAlone) {
    frame.Maximize();
    // The frame's client area has changed with maximising, so the view is fitted to it again.
    view.MoveWindow(frame.GetClientRect());
    PrintViewWindow(view);
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 1u);
    const auto& page = pages[0];
    // Read from the window, because the maximised size depends on the main frame.
    const Rect client = view.GetClientRect();
    EXPECT_TRUE(Has(page, "TextOut(25,30,\"IBM Daily\")"));
    EXPECT_TRUE(Has(page, "SetWindowExt(" + std::to_string(client.Width()) + "," +
                              std::to_string(client.Height()) + ")"));
    // The caption takes one line of 15 at the top, so the view starts at 30 + 15 = 45 and has 985
    // - 15 = 970 left.
    EXPECT_TRUE(Has(page, "SetViewportExt(750,970)"));
    EXPECT_TRUE(Has(page, "SetViewportOrg(25,45)"));
    EXPECT_TRUE(Has(page, "TextOut(25,1015,\"" + footer + "\")"));
}

TEST_F(PrintView, AViewOfNoSizePrintsOnlyTheFooter) {
    frame.Maximize();
    view.MoveWindow({0, 0, 0, 0});
    PrintViewWindow(view);
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(Has(pages[0], "TextOut(25,1015,\"" + footer + "\")"));
    // Searching backwards from position 0 can match only at the start, so this tests for a line
    // that begins with the call's name.
    for (const std::string& line : pages[0])
        EXPECT_EQ(line.rfind("FillSolidRect", 0), std::string::npos);
}

TEST_F(PrintView, CancelPrintsNothing) {
    dialog.printer = nullptr;
    PrintViewWindow(view);
    // Not even StartDoc may have been called.
    EXPECT_TRUE(recorder.Log().empty());
}

TEST_F(PrintView, TwoCopiesToAPdfFile) {
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/view.pdf").toStdString();
    // Held by the test because the counter belongs to the print job and keeps only a reference to
    // this list.
    std::vector<int> footerPixels;
    dialog.printer = [&] {
        return std::make_unique<FooterCounter>(CreatePdfPrintTarget(path, 100), footerPixels);
    };
    dialog.copies = 2;
    PrintViewWindow(view);
    ASSERT_EQ(footerPixels.size(), 2u);
    EXPECT_GT(footerPixels[0], 50);
    // Equal counts show that the second copy carries the same footer and not a partial one.
    EXPECT_EQ(footerPixels[1], footerPixels[0]);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    // The line end is part of the search so that the page tree's /Type /Pages entry is not counted
    // as a page.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"), 2);
}

}  // namespace
