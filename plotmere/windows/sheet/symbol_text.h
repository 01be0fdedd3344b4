#pragma once

#include <string>
#include <string_view>
#include <vector>

// The texts that carry symbols into and out of a quote sheet.

// The pieces of a pasted or dropped text between CR, LF and ',', empty ones
// left out, each kept as it is (no trimming, no case change).
std::vector<std::string> SplitSymbolText(std::string_view text);

// The symbol of one line of a symbol list: the text before the first of
// ',', '\t', '-', ':' and ';', without the blanks around it, upper-cased.
std::string SymbolOfListLine(std::string_view line);

// The lines of a text file's contents: split at LF, a CR before the LF
// dropped, no last empty line for a text that ends with a line end. Lines
// may be of any length.
std::vector<std::string_view> TextLines(std::string_view text);

// The field as a CSV file holds it: quoted, with its quotes doubled, when
// it holds ',', '"', CR or LF; else as it is.
std::string CsvField(std::string_view text);
