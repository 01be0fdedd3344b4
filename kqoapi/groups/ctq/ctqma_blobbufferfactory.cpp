/*
 * Gives the factory interface's virtual destructor its one out-of-line definition.
 */
#include "kqoapi/groups/ctq/ctqma_blobbufferfactory.h"

namespace OstraneLP {

ctqma_BlobBufferFactory::~ctqma_BlobBufferFactory() = default;

}  // namespace OstraneLP
