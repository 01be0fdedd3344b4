#pragma once

#include <cstdint>
#include <string>

class CChildView;

// A view's layout file (".clo", ".llo", ".slo"): an int item under this tag
// holding the record's format version, then the view's layout record.
inline constexpr int32_t kLayoutFileTagVersion = 100;

// Writes the version item and the view's record (SaveLayout with
// withoutPlacement) to path, replacing the file only once it is whole. On a
// failure the user is told "The <kind> layout could not be saved to ..." with
// the reason, the file is left as it was, and the result is false.
bool SaveViewLayoutFile(CChildView& view, const std::string& path, int32_t version,
                        bool withoutPlacement, const std::string& kind);

// Reads path into the view as a layout only (LoadLayout with keepSymbol
// false, ignorePlacement true): the file's version item sets the version the
// record is read by. A file that can't be opened, starts with no version
// item, or holds a record the view refuses is reported to the user, naming
// the file as a "<kind> layout", and gives false. A file damaged after the
// version item (out of step, cut off, bytes after the record) is reported
// too; the view keeps what it read.
bool LoadViewLayoutFile(CChildView& view, const std::string& path, const std::string& kind);
