#pragma once

#include <string>

// The footer line of printed pages: the owner's notice with the current
// local year.
void FormatFooterNotice(std::string& text);
