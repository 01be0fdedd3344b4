#pragma once

#include <string>
#include <string_view>

// Reads a number as people and the server's lists write it: blanks first;
// '(' or '-' makes it negative, '+' is allowed; anything else up to the
// first digit or '.' is skipped ("$12"); ',' between the digits is ignored
// and a '.' starts the fraction. A text without digits gives 0. Digits beyond
// what 64 bits hold still count as powers of ten, so a long run of digits
// gives a large number rather than a wrapped one.
double ParseNumber(std::string_view text);

// True when the text starts with '$', '(', '+', '-' or a digit.
bool LooksLikeNumber(std::string_view text);

void RemoveCommas(std::string& out, std::string_view text);
