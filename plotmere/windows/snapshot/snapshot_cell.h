#pragma once

#include <memory>
#include <string>

#include "plotmere/windows/quotes/quote_column.h"

// One cell of a snapshot panel: a short label and the value of its column
// (none in an empty cell). The caption is the field's full title, which the
// column also carries as its title.
struct CSnapshotCell {
    std::unique_ptr<CQuoteColumn> column;
    std::string caption;
    std::string label;
};
