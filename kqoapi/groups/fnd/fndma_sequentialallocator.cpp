/*
 * Holds the out-of-line destructor; the pool member returns its buffers.
 */
#include "kqoapi/groups/fnd/fndma_sequentialallocator.h"

namespace OstraneLP {

fndma_SequentialAllocator::~fndma_SequentialAllocator() = default;

}  // namespace OstraneLP
