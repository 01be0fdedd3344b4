#pragma once

#include "platform/ui/resources/resource_table.h"

// The cursor over a column edge with a hidden column behind it, where a
// double click shows that column: two close bars with arrows pointing out.
const platform::ui::CursorResource& ShowHiddenColumnCursor();
