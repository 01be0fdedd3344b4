#pragma once

#include <cstdint>
#include <string_view>

// The kind of instrument a symbol names (symbol_kind.h), from its spelling
// alone: pairs, indexes, futures and their indexes, sector and group
// indexes, mutual funds, else stocks.
int32_t ClassifySymbol(std::string_view symbol);
