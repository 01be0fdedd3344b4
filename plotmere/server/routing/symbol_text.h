#pragma once

#include <string>
#include <string_view>

#include "plotmere/core/format/symbol_chars.h"

// The symbol with every "_IDX" taken out: lists name index symbols that way,
// the cache and the server by the bare symbol.
std::string WithoutIndexMarks(std::string_view symbol);
