#pragma once

#include <cstdint>

#include "platform/ui/print/print_dialog.h"
#include "plotmere/charts/view/child_view.h"
#include "plotmere/charts/view/print_pages.h"

// The print dialog's flags for printing windows: no selection, no page
// numbers, copies by the driver, no file of the printer's own language.
inline constexpr uint32_t kPrintWindowFlags =
    platform::ui::kPdNoSelection | platform::ui::kPdNoPageNums |
    platform::ui::kPdUseDevModeCopiesAndCollate | platform::ui::kPdHidePrintToFile;

// Prints one view on the printer the user picks, once for every copy asked
// for, with the footer notice at the foot of each page. The view's frame is
// printed around it unless the frame is maximised. False when cancelled or
// when the printing failed (a printer that can't start says why).
bool PrintViewWindow(CChildView& view);

// A maximised window's page: the frame's caption (none without a frame) at
// the top left of the box, and the mapping that scales the view's client
// area onto the box below that line. False for a view of no size, which has
// nothing to scale.
bool MapViewBelowCaption(platform::ui::DeviceContext& dc, const platform::ui::Window* frame,
                         const CChildView& view, const PrintPageBox& box, int32_t lineHeight);
