#pragma once

#include "kqoapi/groups/fnd/fndma_chararray.h"

namespace OstraneLP {

// A growable array on the library's allocators. Only the byte form exists,
// the one the logging core's older category-name filter writes into: it is
// the growable character array under the older name.
template <class TYPE>
class fnda_Array;

template <>
class fnda_Array<char> : public fndma_CharArray {
public:
    using fndma_CharArray::fndma_CharArray;
};

}  // namespace OstraneLP
