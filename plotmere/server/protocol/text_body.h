#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text bodies of the own server's replies, read up to their carriage
// return. List-like bodies start with five numbers: the request id, one not
// read, the final flag (1: the last part of the answer), one not read and the
// item count; then the items, each ended by ',' (by a line feed in XRND).
struct ListBody {
    int64_t id = 0;
    int64_t final = 0;
    int64_t sub = 0;
    int64_t count = 0;
    std::vector<std::string> items;

    bool IsFinal() const { return final == 1; }
};

// Nothing when one of the five numbers is not a whole number. At most
// `count` items are taken, and only those ended by `itemEnd`: a body cut
// short loses its unfinished last item, never gains a half one.
std::optional<ListBody> ParseListBody(std::string_view text, char itemEnd = ',');

// The five numbers alone, for replies whose rest is not a list (XZD, XBD,
// XSTAT): the body's numbers and the text after the fifth comma.
struct BodyHead {
    ListBody numbers;  // without items
    std::string_view rest;
};
std::optional<BodyHead> ParseBodyHead(std::string_view text);

// A whole decimal number with an optional sign and nothing else around it.
bool ParseWholeNumber(std::string_view text, int64_t* value);

// The fields of a text between its separators, empty ones kept: "a,,b"
// gives "a", "" and "b". The views point into the text.
std::vector<std::string_view> SplitFields(std::string_view text, char separator);
// An item's fields, split at '/'.
std::vector<std::string> SplitItem(std::string_view item);
// Names and headings write '/' as '_'; this turns them back.
std::string RestoreSlashes(std::string_view field);
