#pragma once

#include "plotmere/charts/view/child_view.h"

inline constexpr const char* kPrintDocumentName = "Quenlor Plotmere";

// Prints one view on the printer the user picks, once for every copy asked
// for, with the footer notice at the foot of each page. The view's frame is
// printed around it unless the frame is maximised.
void PrintViewWindow(CChildView& view);
