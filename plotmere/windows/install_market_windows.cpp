/*
 * Hands over a maker function for each market window, so that the code creating views and report
 * windows doesn't need to know their classes.
 */
#include "plotmere/windows/install_market_windows.h"

#include <memory>

#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/windows/level2/level2_wnd.h"
#include "plotmere/windows/reports/report_panes.h"
#include "plotmere/windows/seasonality/seas_view.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"
#include "plotmere/windows/snapshot/snapshot_wnd.h"

void InstallMarketWindows() {
    // Unlike the two kinds below, this entry names no print command.
    InstallChildViewKind(kViewKindLevel2, {[] { return std::make_unique<CLevel2Wnd>(); }, {}});
    InstallChildViewKind(
        kViewKindQuoteSheet,
        {[] { return std::make_unique<CQuoteSheetWnd>(); }, {}, "Print Quote Sheet..."});
    // Seasonality windows share the charts' menu, and its print command.
    InstallChildViewKind(kViewKindSeasonality,
                         {[] { return std::make_unique<CSeasView>(); }, {}, "Print Chart..."});
    InstallSnapshotPanel();
    // Charts get their report windows through this function, so it has to be set before one is
    // asked for.
    SetReportWndMaker(MakeReportWnd);
}
