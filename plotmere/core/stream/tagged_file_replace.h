#pragma once

#include <functional>
#include <string>

class CTaggedFile;

// Writes a whole tagged file through a temporary file of this writer's own
// beside it, renamed over the target only once every write, the sync to the
// disk and the close succeeded, so a failure never leaves a cut-off file in
// place of a good one (platform/base/file_replacement.h says what the rename
// promises). False on a failure, with the reason in *error when given; the
// temporary file is removed and the target is untouched, unless only the
// folder's sync after the rename failed.
bool WriteTaggedFileReplacing(const std::string& path,
                              const std::function<void(CTaggedFile&)>& write,
                              std::string* error = nullptr);
