/*
 * Holds a string's characters in a buffer from its own allocator, with a length and a capacity
 * that are counted separately. Text reaches a string in two ways: assignText copies it in, or the
 * buffer itself changes hands. The second is possible only where the freeing allocator stays the
 * same, so moves between strings of different allocators fall back to copying.
 */
#include "kqoapi/groups/fnd/fndm_string.h"

#include <cstring>
#include <utility>

#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {

fndm_String::fndm_String(fndma_Allocator* allocator)
    : d_allocator_p(fndma_Default::allocator(allocator)) {}

fndm_String::fndm_String(std::string_view text, fndma_Allocator* allocator)
    : fndm_String(allocator) {
    assignText(text);
}

fndm_String::fndm_String(const fndm_String& other, fndma_Allocator* allocator)
    : fndm_String(other.view(), allocator) {}

// The allocator comes along with the buffer, since the destructor must return the characters to
// the allocator that gave them.
fndm_String::fndm_String(fndm_String&& other) noexcept
    : d_data_p(std::exchange(other.d_data_p, nullptr)),
      d_length(std::exchange(other.d_length, 0)),
      d_capacity(std::exchange(other.d_capacity, 0)),
      d_allocator_p(other.d_allocator_p) {}

fndm_String::fndm_String(fndm_String&& other, const allocator_type& allocator)
    : fndm_String(allocator.allocator()) {
    if (other.d_allocator_p != d_allocator_p) {
        assignText(other.view());
        return;
    }
    // This string is still empty here, so the swap leaves other empty too.
    std::swap(d_data_p, other.d_data_p);
    std::swap(d_length, other.d_length);
    std::swap(d_capacity, other.d_capacity);
}

fndm_String::~fndm_String() {
    if (d_data_p != nullptr) d_allocator_p->deallocate(d_data_p);
}

fndm_String& fndm_String::operator=(const fndm_String& other) {
    if (this != &other) assignText(other.view());
    return *this;
}

fndm_String& fndm_String::operator=(fndm_String&& other) {
    if (this == &other) return *this;
    if (other.d_allocator_p != d_allocator_p) {
        assignText(other.view());
        return *this;
    }
    std::swap(d_data_p, other.d_data_p);
    std::swap(d_length, other.d_length);
    std::swap(d_capacity, other.d_capacity);
    // After the swap other holds this string's old buffer; clearing sets only its length to 0 and
    // keeps the buffer for reuse.
    other.clear();
    return *this;
}

fndm_String& fndm_String::operator=(std::string_view text) {
    assignText(text);
    return *this;
}

void fndm_String::assignText(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX - 1)) {
        fnds_StdExceptionTranslator::throwBadAlloc();
    }
    const int length = static_cast<int>(text.size());
    if (length > d_capacity) {
        // The text may lie inside the old characters: copy before freeing.
        char* fresh = static_cast<char*>(d_allocator_p->allocate(length));
        // Thrown before any member changes, so the old text survives a failed allocation.
        if (fresh == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
        std::memcpy(fresh, text.data(), text.size());
        if (d_data_p != nullptr) d_allocator_p->deallocate(d_data_p);
        d_data_p = fresh;
        d_capacity = length;
    } else if (length > 0) {
        // With capacity 8, assigning 3 characters reuses the buffer and leaves the capacity at 8.
        // The text may overlap these characters, hence memmove.
        std::memmove(d_data_p, text.data(), text.size());
    }
    d_length = length;
}

std::ostream& operator<<(std::ostream& stream, const fndm_String& value) {
    return stream << value.view();
}

}  // namespace OstraneLP
