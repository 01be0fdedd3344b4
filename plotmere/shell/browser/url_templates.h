#pragma once

#include <string>
#include <vector>

// One entry of the browser's web-page list, "Templates/URL.cfg": a name and
// its URL format.
struct UrlTemplate {
    std::string name;
    std::string format;
};

// The entries of a "URL.cfg" text in file order: each line split at its
// first backslash into the name and the URL format (the rest of the line,
// taken as it stands); a line without a backslash is no entry. Lines are
// read whole, however long, and a carriage return before the line feed is
// not part of them.
std::vector<UrlTemplate> ParseUrlTemplates(const std::string& text);

// The list all browser windows share, read from the file the first time it
// is asked for while empty; a missing or unreadable file gives none.
const std::vector<UrlTemplate>& LoadUrlTemplates(const std::string& path);
// Empties the shared list (at exit).
void FreeUrlTemplates();
