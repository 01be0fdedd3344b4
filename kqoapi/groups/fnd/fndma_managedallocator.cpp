/*
 * Keeps the destructor of the bulk-release interface out of line.
 */
#include "kqoapi/groups/fnd/fndma_managedallocator.h"

namespace OstraneLP {

fndma_ManagedAllocator::~fndma_ManagedAllocator() = default;

}  // namespace OstraneLP
