#include "plotmere/windows/install_market_windows.h"

#include <memory>

#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

void InstallMarketWindows() {
    InstallChildViewKind(kViewKindQuoteSheet,
                         {[] { return std::make_unique<CQuoteSheetWnd>(); }, {}});
}
