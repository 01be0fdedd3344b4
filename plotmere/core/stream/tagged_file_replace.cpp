/*
 * Runs the caller's writer on a file beside the target, then syncs, closes and commits it, turning
 * exceptions into a false result.
 */
#include "plotmere/core/stream/tagged_file_replace.h"

#include <cstdio>
#include <stdexcept>

#include "platform/base/file_error.h"
#include "platform/base/file_replacement.h"
#include "plotmere/core/stream/tagged_file.h"

bool WriteTaggedFileReplacing(const std::string& path,
                              const std::function<void(CTaggedFile&)>& write, std::string* error) {
    const std::string temporary = platform::TemporaryPathBeside(path);
    CTaggedFile file;
    if (!file.Open(temporary, CTaggedFile::kModeWrite, error)) return false;
    try {
        write(file);
        file.Sync();
        // Close flushes and can raise too, so it belongs inside the try, ahead of the rename.
        file.Close();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        std::remove(temporary.c_str());
        return false;
    }
    return platform::CommitReplacement(temporary, path, error);
}
