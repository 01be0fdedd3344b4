// The navigator column's report: the list report filling the panel's field.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/ui/print/recording_print_target.h"
#include "plotmere/shell/panel/panel_list_report.h"
#include "plotmere/windows/lists/list_entry.h"

using namespace platform::ui;

namespace {

TEST(PanelListReport, FillsTheFieldAndPrintsFromThePanelsPage) {
    Window panel;
    ASSERT_TRUE(panel.Create(nullptr, {0, 0, 400, 300}, kWsVisible));
    CPanelListReport report;
    ASSERT_TRUE(report.Create(&panel, {0, 0, 200, 150}, kWsChild | kWsVisible, 7, "Report"));
    EXPECT_EQ(report.List().GetWindowRectInParent(), (Rect{0, 0, 200, 150}));
    // The list's target is the panel that holds the report, not the report itself.
    EXPECT_EQ(report.List().GetTarget(), panel.GetHandle());
    report.MoveWindow({0, 0, 300, 200});
    EXPECT_EQ(report.List().GetWindowRectInParent(), (Rect{0, 0, 300, 200}));
    EXPECT_FALSE(report.HasList());

    // Declared after the report, the entry would be destroyed before it; the DestroyWindow calls
    // at the end take the windows down while the entry being shown is still alive.
    CListEntry entry("Gainers", 5, 0);
    CListModel& model = entry.CreateModel(0);
    model.caption = "Top Gainers";
    model.SetSymbolColumn();
    model.AddRow1("PLMT");
    model.SetLoadState(kListLoaded);
    report.List().ShowEntry(&entry);
    EXPECT_TRUE(report.HasList());
    EXPECT_EQ(report.GetReportTitle(), "Top Gainers");

    RecordingPrintTarget printer(PrinterCaps{96, 96, 816, 1056, 12, 12});
    printer.StartDoc("Top Gainers");
    int32_t page = 3;
    // The page number goes in and out by reference: numbering starts at 3, one page is printed,
    // and 4 comes back as the number for whatever follows.
    report.Print(printer, true, page, 1, true);
    EXPECT_EQ(page, 4) << "one page, numbered 3";
    int pages = 0;
    for (const std::string& line : printer.Log()) {
        if (line == "StartPage()") ++pages;
        // A logged line that carries a page number must say 3, so a report that numbered its page
        // from 1 would fail here.
        if (std::regex_search(line, std::regex("\"Page ([0-9]+)\""))) {
            EXPECT_NE(line.find("\"Page 3\""), std::string::npos) << line;
        }
    }
    EXPECT_EQ(pages, 1);
    report.DestroyWindow();
    panel.DestroyWindow();
}

}  // namespace
