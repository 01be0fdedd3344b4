#pragma once

#include <string>

#include "kqoapi/groups/fnd/fndma_stlallocator.h"

namespace OstraneLP {

// The logging core's text: a standard string whose characters come from a
// library allocator (category names, a record's file and category).
using apql_String = std::basic_string<char, std::char_traits<char>, fndma_StlAllocator<char>>;

}  // namespace OstraneLP
