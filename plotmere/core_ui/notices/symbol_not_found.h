#pragma once

#include <string>

// Tells the user that nobody has data for the symbol: "The symbol ... was not
// found." The box is deferred (platform/ui/deferred_messages.h), so the
// caller may be inside a notice, a timer step or an entry's handler, and
// symbols not found while such a box waits or is up join it ("The symbols A,
// B and C were not found."): a list of unknown symbols asks for one OK.
void TellSymbolNotFoundLater(const std::string& symbol);
