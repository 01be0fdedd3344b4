#pragma once

#include <cstdint>
#include <string>

// How a study's stored values show in its dialog's lists and back. Each
// *ToIndex gives -1 for a value the list has no entry for (the list then
// shows no selection, and an unchanged -1 comes back); each IndexTo* gives
// `previous` for an index that names no entry, so a value can't change by
// merely opening the dialog.
namespace dialogs {

// Level display modes 0 (none), 3 (lines), 4 (lines and shading) and 5
// (shading) as the band display list's 0-3: mode - 2 above 0.
int32_t LevelDisplayToIndex(int32_t mode);
int32_t IndexToLevelDisplay(int32_t index, int32_t previous);

// Pivot strengths 2 ("Tight"), 7 ("Medium") and 14 ("Loose") as the
// divergence list's 0-2: strength / 7; index 0 stores 2.
int32_t StrengthToIndex(int32_t strength);
int32_t IndexToStrength(int32_t index, int32_t previous);

// Value format codes as the price-format list's 0-11: 0-5 decimals as
// themselves, percent codes 100-104 as code - 94, 3000 ("Nonzero Integer")
// as 11.
int32_t ValueFormatToIndex(int32_t code);
int32_t IndexToValueFormat(int32_t index, int32_t previous);

// The interval combo's text of an interval code (FormatInterval) and the code
// of a text (ParseInterval).
std::string IntervalToText(int32_t code);
int32_t TextToInterval(const std::string& text);

// A length or period from an edit without a range check: never below 1, as
// every length divides somewhere.
int32_t AtLeastOne(int32_t value);

}  // namespace dialogs
