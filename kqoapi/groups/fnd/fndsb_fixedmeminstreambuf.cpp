#include "kqoapi/groups/fnd/fndsb_fixedmeminstreambuf.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "kqoapi/groups/fnd/fnds_assert.h"

namespace OstraneLP {

fndsb_FixedMemInStreamBuf::fndsb_FixedMemInStreamBuf(const char* buffer, int size) {
    reset(buffer, size);
}

fndsb_FixedMemInStreamBuf::~fndsb_FixedMemInStreamBuf() = default;

fndsb_FixedMemInStreamBuf* fndsb_FixedMemInStreamBuf::pubsetbuf(const char* buffer,
                                                                std::streamsize size) {
    reset(buffer, size);
    return this;
}

std::streambuf* fndsb_FixedMemInStreamBuf::setbuf(char_type* buffer, std::streamsize size) {
    reset(buffer, size);
    return this;
}

void fndsb_FixedMemInStreamBuf::reset(const char* buffer, std::streamsize size) {
    FNDS_ASSERT(0 <= size && size <= INT_MAX);
    if (size < 0 || size > INT_MAX) size = 0;
    d_buffer_p = buffer;
    d_bufferSize = static_cast<int>(size);
    // The get area is declared writable by the base but nothing here writes
    // through it: pbackfail never stores a byte.
    char* start = const_cast<char*>(buffer);
    setg(start, start, start + size);
}

fndsb_FixedMemInStreamBuf::pos_type fndsb_FixedMemInStreamBuf::seekoff(
    off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) {
    // Anything this far out lands outside the buffer; rejecting it first
    // keeps the sum below from overflowing.
    if (offset > d_bufferSize || offset < -static_cast<off_type>(d_bufferSize)) {
        return pos_type(off_type(-1));
    }
    const char* base = direction == std::ios_base::beg   ? eback()
                       : direction == std::ios_base::cur ? gptr()
                                                         : egptr();
    return seekpos(pos_type((base - eback()) + offset), which);
}

fndsb_FixedMemInStreamBuf::pos_type fndsb_FixedMemInStreamBuf::seekpos(
    pos_type position, std::ios_base::openmode which) {
    const off_type target = off_type(position);
    if (!(which & std::ios_base::in) || target < 0 || target > d_bufferSize) {
        return pos_type(off_type(-1));
    }
    char* start = const_cast<char*>(d_buffer_p);
    setg(start, start + target, start + d_bufferSize);
    return position;
}

std::streamsize fndsb_FixedMemInStreamBuf::showmanyc() {
    const std::streamsize left = egptr() - gptr();
    return left > 0 ? left : -1;
}

std::streamsize fndsb_FixedMemInStreamBuf::xsgetn(char_type* destination, std::streamsize count) {
    const std::streamsize copied = std::min(count, std::streamsize(egptr() - gptr()));
    if (copied <= 0) return 0;
    std::memcpy(destination, gptr(), static_cast<std::size_t>(copied));
    gbump(static_cast<int>(copied));
    return copied;
}

fndsb_FixedMemInStreamBuf::int_type fndsb_FixedMemInStreamBuf::pbackfail(int_type) {
    // The base asks only when the byte before the read position is missing or
    // differs from the one put back; read-only memory can take neither.
    return traits_type::eof();
}

}  // namespace OstraneLP
