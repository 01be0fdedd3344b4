#pragma once

#include <functional>
#include <map>
#include <string_view>
#include <utility>

#include "kqoapi/groups/fnd/fndma_stlallocator.h"

namespace OstraneLP {

// The ordered indexes of a schema and its definitions. Name keys view the
// copies kept in the schema's memory and compare as zero-terminated byte
// strings do (unsigned bytes).
template <class KEY, class VALUE>
using fndm_SchemaIndex =
    std::map<KEY, VALUE, std::less<>, fndma_StlAllocator<std::pair<const KEY, VALUE>>>;

using fndm_NameIndex = fndm_SchemaIndex<std::string_view, int>;

}  // namespace OstraneLP
