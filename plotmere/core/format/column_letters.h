#pragma once

#include <cstdint>
#include <string>

// Spreadsheet column letters of a 0-based index: A .. Z, AA .. ZZ, AAA ...
// An empty text for a negative index.
void ColumnLetters(int32_t n, std::string& text);
