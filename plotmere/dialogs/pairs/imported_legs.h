#pragma once

#include <string>
#include <string_view>
#include <vector>

// One row of a side's grid read from a symbol list file.
struct ImportedLeg {
    std::string symbol;
    // "%g" of the weight; never 0.
    std::string weight;

    bool operator==(const ImportedLeg&) const = default;
};

// The legs of a list file for "Import List...": every line (ended by CR, LF
// or the end), however long, loses its trailing characters that are not
// letters or digits; a line that then begins with a letter is split at ','
// into a symbol (blanks around it dropped, upper-cased as the grid has its
// symbols) and an optional weight read with ParseNumber, missing or 0
// giving 1. Other lines are skipped.
std::vector<ImportedLeg> ParseImportedLegs(std::string_view text);
