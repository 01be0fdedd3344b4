#pragma once

#include <string>

// Tells the user that a file could not be read, written or used, in a box
// captioned "Plotmere" with the warning icon; the caller goes on when the
// user has closed it.
void ReportFileProblem(const std::string& text);
