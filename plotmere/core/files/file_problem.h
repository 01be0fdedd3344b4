#pragma once

#include <string>

// Tells the user that a file could not be read, written or used, in a box
// captioned "Plotmere" with the warning icon, shown once the running handler
// has returned (IUserPrompts::Tell).
void ReportFileProblem(const std::string& text);
