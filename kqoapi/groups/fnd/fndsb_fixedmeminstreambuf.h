#pragma once

#include <streambuf>

namespace OstraneLP {

// Reading from the caller's memory, which is never written.
class fndsb_FixedMemInStreamBuf : public std::streambuf {
public:
    fndsb_FixedMemInStreamBuf(const char* buffer, int size);
    ~fndsb_FixedMemInStreamBuf() override;
    fndsb_FixedMemInStreamBuf(const fndsb_FixedMemInStreamBuf&) = delete;
    fndsb_FixedMemInStreamBuf& operator=(const fndsb_FixedMemInStreamBuf&) = delete;

    // Starts over on read-only memory, at its first byte.
    fndsb_FixedMemInStreamBuf* pubsetbuf(const char* buffer, std::streamsize size);

    const char* data() const { return d_buffer_p; }
    int size() const { return d_bufferSize; }

protected:
    std::streambuf* setbuf(char_type* buffer, std::streamsize size) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
    // The bytes left, or -1 when none are.
    std::streamsize showmanyc() override;
    std::streamsize xsgetn(char_type* destination, std::streamsize count) override;
    // Always end-of-file: read-only memory cannot take a different byte back.
    int_type pbackfail(int_type character) override;

private:
    void reset(const char* buffer, std::streamsize size);

    const char* d_buffer_p = nullptr;
    int d_bufferSize = 0;
};

}  // namespace OstraneLP
