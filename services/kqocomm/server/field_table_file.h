#pragma once

#include <string>

namespace kqocomm {

// The field table text clients load before they connect: one line per
// field the service serves, ten '|'-separated columns (id, mnemonic, an int,
// a short text, flags in hexadecimal, a description, a text, three ints).
std::string FieldTableText();

// Writes the field table to path unless a file is already there, so a user's
// own table is never replaced. False (with error) when it cannot be written.
bool EnsureFieldTableFile(const std::string& path, std::string* error);

}  // namespace kqocomm
