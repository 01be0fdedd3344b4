/*
 * Writes into a caller-owned buffer by handing it to the base class as the put area, so the base's
 * pointers hold all the state. Seeks are resolved by fndsb_OutSeek and never move the write
 * position forward.
 */
#include "kqoapi/groups/fnd/fndsb_fixedmemoutstreambuf.h"

#include <climits>

#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fndsb_outseek.h"

namespace OstraneLP {

fndsb_FixedMemOutStreamBuf::fndsb_FixedMemOutStreamBuf(char* buffer, int length) {
    setbuf(buffer, length);
}

fndsb_FixedMemOutStreamBuf::~fndsb_FixedMemOutStreamBuf() = default;

std::streambuf* fndsb_FixedMemOutStreamBuf::setbuf(char_type* buffer, std::streamsize length) {
    FNDS_ASSERT(0 <= length && length <= INT_MAX);
    // Lengths stay within int because length() and capacity() narrow to it; a bad value that gets
    // past the assertion leaves no room.
    if (length < 0 || length > INT_MAX) length = 0;
    setp(buffer, buffer + length);
    return this;
}

fndsb_FixedMemOutStreamBuf::pos_type fndsb_FixedMemOutStreamBuf::seekoff(
    off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) {
    const std::streamoff newLength = fndsb_OutSeek::newLength(offset, direction, which, length());
    if (newLength < 0) return pos_type(off_type(-1));
    // With 10 bytes written, offset -3 from the current position gives 7, a bump of -3.
    pbump(static_cast<int>(newLength - length()));
    return pos_type(newLength);
}

fndsb_FixedMemOutStreamBuf::pos_type fndsb_FixedMemOutStreamBuf::seekpos(
    pos_type position, std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

}  // namespace OstraneLP
