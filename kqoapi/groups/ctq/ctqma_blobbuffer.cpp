/*
 * Pairs a counted reference with a byte count stored exactly as given, so callers must pass a size
 * the memory really has: print reads that many bytes.
 */
#include "kqoapi/groups/ctq/ctqma_blobbuffer.h"

#include <utility>

#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {

ctqma_BlobBuffer::ctqma_BlobBuffer(ctqma_SharedPtr<char> buffer, int size)
    : d_buffer(std::move(buffer)), d_size(size) {}

void ctqma_BlobBuffer::reset(ctqma_SharedPtr<char> buffer, int size) {
    d_buffer = std::move(buffer);
    d_size = size;
}

std::ostream& ctqma_BlobBuffer::print(std::ostream& stream, int, int) const {
    fndu_Print::hexDump(stream, data(), d_size);
    return stream.flush();
}

}  // namespace OstraneLP
