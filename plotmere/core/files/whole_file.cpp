/*
 * Reads and writes whole files and turns platform::FileError into a false result. WriteWholeFile
 * and ReplaceWholeFile share WriteBytes; the first writes straight to the target, the second to a
 * temporary file that is then moved over it.
 */
#include "plotmere/core/files/whole_file.h"

#include <filesystem>
#include <system_error>

#include "platform/base/binary_file.h"
#include "platform/base/file_replacement.h"

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t maxBytes) {
    bytes.clear();
    try {
        platform::BinaryFile file;
        file.Open(path, platform::BinaryFile::Mode::Read);
        const int64_t length = file.GetLength();
        // The size is checked before the buffer is allocated, so a huge file costs no memory.
        if (length < 0 || static_cast<uint64_t>(length) > maxBytes) return false;
        bytes.resize(static_cast<size_t>(length));
        // A file that shrank since it was opened gives what is left.
        bytes.resize(file.Read(bytes.data(), bytes.size()));
        return true;
    } catch (const platform::FileError&) {
        // A read that fails midway must not leave a zero-filled or partial buffer for the caller.
        bytes.clear();
        return false;
    }
}

namespace {

bool WriteBytes(const std::string& path, std::span<const uint8_t> bytes, bool sync) {
    bool opened = false;
    try {
        platform::BinaryFile file;
        file.Open(path, platform::BinaryFile::Mode::Write);
        opened = true;
        file.Write(bytes.data(), bytes.size());
        if (sync) file.Sync();
        // Closing explicitly inside the try lets an error reported on closing count as a failed
        // write.
        file.Close();
        return true;
    } catch (const platform::FileError&) {
    }
    // A file that failed to open was never truncated and is left as it was.
    if (opened) {
        // The error_code overload does not throw on a file system error; the result is false
        // whether or not the removal works.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return false;
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
    return WriteBytes(path, bytes, false);
}

bool ReplaceWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
    const std::string temporary = platform::TemporaryPathBeside(path);
    // The order matters: the old file is replaced only after the new bytes are written, synced and
    // closed.
    return WriteBytes(temporary, bytes, true) && platform::CommitReplacement(temporary, path);
}
