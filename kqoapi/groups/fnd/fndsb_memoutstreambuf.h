#pragma once

#include <streambuf>

#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// A growable output buffer in memory of an allocator. The capacity only
// grows, doubling from 256 bytes; single bytes go in inline while there is
// room.
class fndsb_MemOutStreamBuf : public std::streambuf {
public:
    // Null means the default allocator.
    explicit fndsb_MemOutStreamBuf(fndma_Allocator* allocator = nullptr);
    ~fndsb_MemOutStreamBuf() override;
    fndsb_MemOutStreamBuf(const fndsb_MemOutStreamBuf&) = delete;
    fndsb_MemOutStreamBuf& operator=(const fndsb_MemOutStreamBuf&) = delete;

    // Makes room for numBytes in all, keeping what was written.
    void reserveCapacity(int numBytes);

    // Null until something was written or reserved.
    const char* data() const { return pbase(); }
    int length() const { return static_cast<int>(pptr() - pbase()); }
    int capacity() const { return static_cast<int>(epptr() - pbase()); }

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
    std::streamsize xsputn(const char_type* bytes, std::streamsize count) override;
    int_type overflow(int_type character) override;

private:
    void grow(int newLength);

    fndma_Allocator* d_allocator_p;
};

}  // namespace OstraneLP
