#pragma once

#include <cstdint>

// How the column Properties dialogs show a column's value format code and
// text alignment: as indexes into their Price Format list (codes 0-5 as
// themselves, 100-104 as 6-10, 3000 as 11, any other code from 100 up as
// code - 94) and alignment list (left 0, right 1, centre 2).
struct ColumnFormatChoice {
    int32_t formatIndex = 0;
    int32_t alignmentIndex = 0;
};

// Alignments as GDI text-align values.
inline constexpr int32_t kAlignLeft = 0;
inline constexpr int32_t kAlignRight = 2;
inline constexpr int32_t kAlignCenter = 6;

ColumnFormatChoice ColumnFormatToChoice(int32_t formatCode, int32_t alignment);

// Takes the dialog's indexes back. A list the user left at the entry the
// stored value shows as keeps the stored value, so codes the list can only
// show approximately (6-10, 1000, 2000, 4000, 5000, -1) survive an untouched
// dialog; only a newly picked entry maps: 11 to 3000, an index above 5 to
// index + 94, lower ones to themselves; alignment 1 to right, 2 to centre,
// anything else to left.
void ColumnFormatFromChoice(const ColumnFormatChoice& choice, int32_t& formatCode,
                            int32_t& alignment);
