/*
 * Defines the protocol's virtual destructor, which derived allocators' destructors end by calling.
 */
#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

fndma_Allocator::~fndma_Allocator() = default;

}  // namespace OstraneLP
