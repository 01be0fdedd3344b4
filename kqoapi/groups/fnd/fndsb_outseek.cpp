#include "kqoapi/groups/fnd/fndsb_outseek.h"

namespace OstraneLP {

std::streamoff fndsb_OutSeek::newLength(std::streamoff offset, std::ios_base::seekdir direction,
                                        std::ios_base::openmode which, std::streamoff length) {
    if (!(which & std::ios_base::out)) return -1;
    // Compared without forming offset - length or -offset, which overflow for
    // extreme offsets.
    if (direction == std::ios_base::beg) return 0 <= offset && offset <= length ? offset : -1;
    return offset <= 0 && -length <= offset ? length + offset : -1;
}

}  // namespace OstraneLP
