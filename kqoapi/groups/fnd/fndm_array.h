#pragma once

#include <scoped_allocator>
#include <vector>

#include "kqoapi/groups/fnd/fndma_stlallocator.h"

namespace OstraneLP {

// The value of an array element type: a vector of the element's scalar
// representation bound to a library allocator, which it passes on to
// elements that take one (the strings of a STRING_ARRAY). The vector holds no
// pointer into itself, so an array value is relocated by copying its bytes.
template <class TYPE>
using fndm_Array = std::vector<TYPE, std::scoped_allocator_adaptor<fndma_StlAllocator<TYPE>>>;

}  // namespace OstraneLP
