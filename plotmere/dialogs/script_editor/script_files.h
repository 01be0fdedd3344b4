#pragma once

#include <string>

namespace dialogs {

// A script file as the editor reads it: line by line, each line's break
// (LF or CR LF) kept as a line feed, so the lines of a saved script come back
// as they were. False when the file can't be read (or is larger than a script
// can be).
bool ReadScriptLines(const std::string& path, std::string& text);

// Writes the text whole in place of the file (a temporary file renamed over
// it, so a failure leaves the old file as it was). False on failure.
bool WriteScriptText(const std::string& path, const std::string& text);

}  // namespace dialogs
