/*
 * Holds only the out-of-line destructor; the multipool member cleans up.
 */
#include "kqoapi/groups/fnd/fndma_multipoolallocator.h"

namespace OstraneLP {

fndma_MultipoolAllocator::~fndma_MultipoolAllocator() = default;

}  // namespace OstraneLP
