/*
 * Collects output in one contiguous block from an allocator, replaced by a larger one when it
 * fills. The base class's put pointers are the only record of block, length and capacity. Bulk
 * writes through xsputn and single bytes through overflow both enlarge the block with grow, which
 * settles the new capacity and leaves the move to reserveCapacity. Pointers obtained from data()
 * go stale whenever that move happens.
 */
#include "kqoapi/groups/fnd/fndsb_memoutstreambuf.h"

#include <climits>
#include <cstring>

#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fndma_sizearith.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"
#include "kqoapi/groups/fnd/fndsb_outseek.h"

namespace OstraneLP {
namespace {

constexpr int kInitialCapacity = 256;

}  // namespace

fndsb_MemOutStreamBuf::fndsb_MemOutStreamBuf(fndma_Allocator* allocator)
    : d_allocator_p(fndma_Default::allocator(allocator)) {}

fndsb_MemOutStreamBuf::~fndsb_MemOutStreamBuf() {
    if (pbase() != nullptr) d_allocator_p->deallocate(pbase());
}

void fndsb_MemOutStreamBuf::reserveCapacity(int numBytes) {
    FNDS_ASSERT(0 <= numBytes);
    if (numBytes <= capacity()) return;
    char* buffer = static_cast<char*>(d_allocator_p->allocate(numBytes));
    // Checked before the old block is touched, so a failed allocation leaves the written bytes in
    // place.
    if (buffer == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
    // Taken before setp, which puts the write position back at the start; pbump then restores it.
    const int written = length();
    if (written > 0) std::memcpy(buffer, pbase(), static_cast<std::size_t>(written));
    if (pbase() != nullptr) d_allocator_p->deallocate(pbase());
    setp(buffer, buffer + numBytes);
    pbump(written);
}

void fndsb_MemOutStreamBuf::grow(int newLength) {
    int newCapacity = capacity() == 0 ? kInitialCapacity : capacity();
    // A need of 1000 bytes takes 256 to 512 and then to 1024.
    while (newCapacity < newLength) {
        // Doubling past the 32-bit range would wrap; the exact need still fits.
        newCapacity = newCapacity > INT_MAX / 2 ? newLength : newCapacity * 2;
    }
    reserveCapacity(newCapacity);
}

fndsb_MemOutStreamBuf::pos_type fndsb_MemOutStreamBuf::seekoff(off_type offset,
                                                               std::ios_base::seekdir direction,
                                                               std::ios_base::openmode which) {
    const std::streamoff newLength = fndsb_OutSeek::newLength(offset, direction, which, length());
    if (newLength < 0) return pos_type(off_type(-1));
    pbump(static_cast<int>(newLength - length()));
    return pos_type(newLength);
}

fndsb_MemOutStreamBuf::pos_type fndsb_MemOutStreamBuf::seekpos(pos_type position,
                                                               std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

std::streamsize fndsb_MemOutStreamBuf::xsputn(const char_type* bytes, std::streamsize count) {
    if (count <= 0) return 0;
    if (count > INT_MAX) fnds_StdExceptionTranslator::throwBadAlloc();
    const int newLength = fndma_SizeArith::add(length(), static_cast<int>(count));
    if (newLength > capacity()) grow(newLength);
    // The write position is read only now because grow may have moved the block.
    std::memcpy(pptr(), bytes, static_cast<std::size_t>(count));
    pbump(static_cast<int>(count));
    return count;
}

fndsb_MemOutStreamBuf::int_type fndsb_MemOutStreamBuf::overflow(int_type character) {
    // End-of-file carries no byte to store; 0 merely reports success, being different from eof().
    if (traits_type::eq_int_type(character, traits_type::eof())) return 0;
    grow(fndma_SizeArith::add(capacity(), 1));
    *pptr() = traits_type::to_char_type(character);
    pbump(1);
    // Going through the character type makes byte 0xFF come back as 255 rather than as eof().
    return traits_type::to_int_type(traits_type::to_char_type(character));
}

}  // namespace OstraneLP
