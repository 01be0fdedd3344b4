#pragma once

#include "platform/base/profile_store.h"

// The application's printer in the profile's section "PRINTER": the page
// set-up block "DEVMODE" and the printer block "DEVNAMES", each after its
// size ("DEVMODESIZE", "DEVNAMESSIZE").

// Writes the four values when a printer has been chosen; nothing otherwise.
void SavePrinterSettings(platform::ProfileStore& profile);
// Selects the stored printer: the sizes first, then blocks of exactly those
// sizes. When anything is missing, of another size or refused, the default
// printer in landscape is selected instead and the result is false.
bool RestorePrinterSettings(const platform::ProfileStore& profile);
