#pragma once

#include <string>
#include <string_view>
#include <vector>

// The user's own list files (".pml" in the user data folder's "Lists"): the
// list's name on the first line, then one symbol a line.

// A larger file is no list file and is passed over.
inline constexpr size_t kLargestListFile = 16u << 20;

struct ListFileContents {
    std::string name;
    std::vector<std::string> symbols;
};

// The first line is the name (its line end taken off); every further line
// loses its trailing characters that are not letters or digits and, when it
// then starts with a letter, is a symbol, upper-cased. " ", "ibm", ",", "123"
// give the one symbol IBM.
ListFileContents ParseListFile(std::string_view text);

// The text of a list file imported from any text: the name on the first
// line, then each line cut at the first of ",\t-:;", trimmed and upper-cased,
// empty ones left out; every line ended by '\n'.
std::string ImportedListText(std::string_view name, std::string_view source);
