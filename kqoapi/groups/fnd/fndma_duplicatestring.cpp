/*
 * Measures the text, then copies it in one go, zero included. The caller owns the result and must
 * free it through the allocator that served the request.
 */
#include "kqoapi/groups/fnd/fndma_duplicatestring.h"

#include <climits>
#include <cstring>

#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fndma_sizearith.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {

char* duplicateString(const char* text, fndma_Allocator* allocator) {
    const std::size_t length = std::strlen(text);
    // Tested before the cast, since a longer length would not survive the narrowing to int.
    if (length > static_cast<std::size_t>(INT_MAX)) fnds_StdExceptionTranslator::throwBadAlloc();
    const int size = fndma_SizeArith::add(static_cast<int>(length), 1);
    char* copy = static_cast<char*>(fndma_Default::allocator(allocator)->allocate(size));
    std::memcpy(copy, text, static_cast<std::size_t>(size));
    return copy;
}

}  // namespace OstraneLP
