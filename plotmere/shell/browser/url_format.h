#pragma once

#include <string>
#include <string_view>

// A browser's URL format: an address with "%s" where the symbol goes.

// The address for a symbol. Only the first "%s" (or "%S") takes the symbol,
// percent-encoded so that blanks, '&', '#', '%' and the like stay part of
// the query value; "%%" stands for one '%'; everything else, a second "%s"
// or another '%' included, is copied as it stands. (Formats were once given
// to printf, where a second conversion read past the arguments.)
std::string FormatUrl(std::string_view format, std::string_view symbol);

// The symbol as a query value: every byte but letters, digits and "-._~"
// written as "%XX".
std::string EncodeQueryValue(std::string_view text);

// The URL format the "Web Page" dialog's text becomes: a '%' not followed by
// 's' or 'S' doubled, "%s"/"%S" kept, every backslash doubled, everything
// else copied. Workspaces keep formats in this form.
std::string CustomUrlFormat(std::string_view text);
