#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

// Small files read and written in one piece, with failures as return values.

// False when the file can't be opened or read, or holds more than maxBytes.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                   size_t maxBytes = std::numeric_limits<size_t>::max());
// Creates or truncates the file. On a failure the partial file is removed, so
// no reader later takes a cut-off file for a whole one.
bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes);
// Writes a temporary file of this writer's own beside the target and renames
// it over the target once it is whole and on the disk
// (platform/base/file_replacement.h says what that promises): a failure leaves
// the old file as it was and no temporary file; true means the new file is in
// place and survives a power cut.
bool ReplaceWholeFile(const std::string& path, std::span<const uint8_t> bytes);
