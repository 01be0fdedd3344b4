#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/file_error.h"

namespace platform {

// A buffered binary file opened either for reading or for writing. Failures of
// the system calls raise FileError; running into the end of the file while
// reading is not a failure, Read just returns fewer bytes.
class BinaryFile {
public:
    enum class Mode { Read, Write };

    BinaryFile() = default;
    // Closes the file; a failure to flush is lost here, so writers call Close.
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    // Read opens an existing file; Write creates it or truncates it.
    void Open(const std::string& path, Mode mode);
    bool IsOpen() const { return m_fd >= 0; }
    Mode GetMode() const { return m_mode; }
    const std::string& GetPath() const { return m_path; }

    // Returns the number of bytes read, less than count at the end of the file.
    size_t Read(void* buffer, size_t count);
    void Write(const void* data, size_t count);
    // Moves by offset from the current position; past the end is allowed.
    void Seek(int64_t offset);
    int64_t GetPosition() const { return m_position; }
    // Writing: the file's size, including bytes still in the write buffer.
    // Reading: the size when opened, or as far as reading got if it grew since;
    // readers check lengths stored in the file against it on every item.
    int64_t GetLength() const;
    // Writing: hands everything written so far to the disk (fsync), so a
    // file renamed over another afterwards is whole even after a power cut.
    void Sync();
    void Close();

private:
    size_t FillBuffer();
    void FlushBuffer();
    void RequireMode(Mode mode, const char* operation) const;
    [[noreturn]] void Fail(const char* operation) const;

    int m_fd = -1;
    Mode m_mode = Mode::Read;
    std::string m_path;
    int64_t m_position = 0;
    int64_t m_length = 0;  // read mode only
    std::vector<uint8_t> m_buffer;
    // Read mode: m_buffer[m_bufferPos, m_bufferEnd) is not yet consumed.
    // Write mode: m_buffer[0, m_bufferEnd) is not yet written.
    size_t m_bufferPos = 0;
    size_t m_bufferEnd = 0;
};

}  // namespace platform
