#pragma once

#include <streambuf>

namespace OstraneLP {

// Output into the caller's buffer of fixed capacity; writing past its end
// fails as for any full stream buffer.
class fndsb_FixedMemOutStreamBuf : public std::streambuf {
public:
    fndsb_FixedMemOutStreamBuf(char* buffer, int length);
    ~fndsb_FixedMemOutStreamBuf() override;
    fndsb_FixedMemOutStreamBuf(const fndsb_FixedMemOutStreamBuf&) = delete;
    fndsb_FixedMemOutStreamBuf& operator=(const fndsb_FixedMemOutStreamBuf&) = delete;

    const char* data() const { return pbase(); }
    int length() const { return static_cast<int>(pptr() - pbase()); }
    int capacity() const { return static_cast<int>(epptr() - pbase()); }

protected:
    // Starts over on [buffer, buffer + length).
    std::streambuf* setbuf(char_type* buffer, std::streamsize length) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
};

}  // namespace OstraneLP
