/*
 * Reads or writes a file through one 64 KB buffer over POSIX calls. m_position is the caller's
 * position; the descriptor's own offset runs ahead of it while reading and behind it while
 * writing, by the bytes held in the buffer. Whatever moves the offset or needs the file complete
 * must therefore drop or flush the buffer first. System call failures become FileError, while
 * interrupted opens, reads, writes and syncs are simply repeated.
 */
#include "platform/base/binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {

namespace {

// Large enough that item-by-item streams make few system calls.
constexpr size_t kBufferSize = 64 * 1024;

std::string Describe(const char* operation, const std::string& path, int error) {
    return std::string(operation) + " \"" + path + "\": " + std::generic_category().message(error);
}

}  // namespace

BinaryFile::~BinaryFile() {
    try {
        Close();
    } catch (const FileError&) {
        // Nobody is left to hear it; callers that care close explicitly.
    }
}

void BinaryFile::Open(const std::string& path, Mode mode) {
    Close();
    const int flags = mode == Mode::Read ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw FileError(Describe("Cannot open", path, errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Saved because the close may overwrite errno.
        const int error = errno;
        ::close(fd);
        throw FileError(Describe("Cannot open", path, error));
    }
    // A directory can be opened for reading, and without this test the failure would only show at
    // the first read.
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw FileError(Describe("Cannot open", path, EISDIR));
    }
    // The members change only after all checks on the descriptor, so a failed open leaves the
    // object closed.
    m_fd = fd;
    m_length = mode == Mode::Read ? info.st_size : 0;
    m_mode = mode;
    m_path = path;
    m_position = 0;
    m_buffer.resize(kBufferSize);
    m_bufferPos = 0;
    m_bufferEnd = 0;
}

size_t BinaryFile::Read(void* buffer, size_t count) {
    RequireMode(Mode::Read, "Cannot read");
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < count) {
        // The buffer is refilled only when used up; a refill of 0 bytes is the end of the file and
        // ends the loop with a short count.
        if (m_bufferPos == m_bufferEnd && FillBuffer() == 0) break;
        const size_t n = std::min(count - done, m_bufferEnd - m_bufferPos);
        std::memcpy(out + done, m_buffer.data() + m_bufferPos, n);
        m_bufferPos += n;
        m_position += static_cast<int64_t>(n);
        done += n;
    }
    return done;
}

size_t BinaryFile::FillBuffer() {
    m_bufferPos = 0;
    m_bufferEnd = 0;
    ssize_t n;
    do {
        n = ::read(m_fd, m_buffer.data(), m_buffer.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) Fail("Cannot read");
    m_bufferEnd = static_cast<size_t>(n);
    // A file that grew since it was opened is as long as what was read of it.
    m_length = std::max(m_length, m_position + static_cast<int64_t>(m_bufferEnd));
    return m_bufferEnd;
}

void BinaryFile::Write(const void* data, size_t count) {
    RequireMode(Mode::Write, "Cannot write");
    const auto* in = static_cast<const uint8_t*>(data);
    // With 60000 bytes waiting, 10000 more would exceed 65536, so the 60000 go out first and the
    // new ones are buffered.
    if (m_bufferEnd + count > m_buffer.size()) FlushBuffer();
    // Data of a whole buffer or more skips the copy. The buffer is empty here, flushed above if it
    // held anything, so the bytes keep their order.
    if (count >= m_buffer.size()) {
        size_t done = 0;
        while (done < count) {
            const ssize_t n = ::write(m_fd, in + done, count - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) Fail("Cannot write");
            done += static_cast<size_t>(n);
        }
    } else {
        std::memcpy(m_buffer.data() + m_bufferEnd, in, count);
        m_bufferEnd += count;
    }
    m_position += static_cast<int64_t>(count);
}

void BinaryFile::FlushBuffer() {
    size_t done = 0;
    while (done < m_bufferEnd) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_bufferEnd - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Part of the buffer may already be in the file, so it is dropped; otherwise the flush
            // in Close would write that part again.
            m_bufferEnd = 0;
            Fail("Cannot write");
        }
        done += static_cast<size_t>(n);
    }
    m_bufferEnd = 0;
}

void BinaryFile::Seek(int64_t offset) {
    if (!IsOpen()) throw FileError(Describe("Cannot seek", m_path, EBADF));
    const int64_t target = m_position + offset;
    if (target < 0) throw FileError(Describe("Cannot seek", m_path, EINVAL));
    if (m_mode == Mode::Read) {
        // Short hops (skipping an unknown item) stay inside the buffer.
        const int64_t inBuffer = static_cast<int64_t>(m_bufferPos) + offset;
        // With m_bufferPos 100 and m_bufferEnd 500, offsets from -100 to 400 need no system call.
        if (inBuffer >= 0 && inBuffer <= static_cast<int64_t>(m_bufferEnd)) {
            m_bufferPos = static_cast<size_t>(inBuffer);
            m_position = target;
            return;
        }
        m_bufferPos = 0;
        m_bufferEnd = 0;
    } else {
        // The waiting bytes belong at the old position and must be written before the offset
        // moves.
        FlushBuffer();
    }
    // The target is absolute because the descriptor's offset differs from m_position after
    // buffered reads.
    if (::lseek(m_fd, target, SEEK_SET) < 0) Fail("Cannot seek");
    m_position = target;
}

int64_t BinaryFile::GetLength() const {
    if (!IsOpen()) throw FileError(Describe("Cannot get the length of", m_path, EBADF));
    if (m_mode == Mode::Read) return m_length;
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) Fail("Cannot get the length of");
    // With 1000 bytes on disk and 200 appended in the buffer, m_position gives 1200. After a seek
    // back the size on disk is the larger one.
    return std::max<int64_t>(info.st_size, m_position);
}

void BinaryFile::Sync() {
    RequireMode(Mode::Write, "Cannot sync");
    // fsync knows nothing of this object's buffer, so its bytes must reach the system first.
    FlushBuffer();
    int result;
    do {
        result = ::fsync(m_fd);
    } while (result != 0 && errno == EINTR);
    if (result != 0) Fail("Cannot sync");
}

void BinaryFile::Close() {
    if (!IsOpen()) return;
    const int fd = m_fd;
    try {
        if (m_mode == Mode::Write) FlushBuffer();
    } catch (const FileError&) {
        // The descriptor is given up even when the flush fails, so a second Close, such as the
        // destructor's, does nothing.
        m_fd = -1;
        ::close(fd);
        throw;
    }
    m_fd = -1;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    // Some file systems report a failed write only at close, so this matters to a writer; a reader
    // has nothing to lose.
    if (::close(fd) != 0 && m_mode == Mode::Write)
        throw FileError(Describe("Cannot close", m_path, errno));
}

void BinaryFile::RequireMode(Mode mode, const char* operation) const {
    if (!IsOpen()) throw FileError(Describe(operation, m_path, EBADF));
    if (m_mode != mode) throw FileError(Describe(operation, m_path, EBADF));
}

void BinaryFile::Fail(const char* operation) const {
    // Takes the reason from errno, so call it before anything else can change that.
    throw FileError(Describe(operation, m_path, errno));
}

}  // namespace platform
