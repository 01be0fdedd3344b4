#pragma once

#include <ostream>
#include <string_view>

#include "kqoapi/groups/fnd/fndma_allocator.h"
#include "kqoapi/groups/fnd/fndma_stlallocator.h"

namespace OstraneLP {

// The STRING value of the self-describing data. It keeps its characters
// outside the object (no short-string buffer), so a value can be relocated by
// copying its bytes: rows and lists move their values that way. Copies are
// bound to the allocator they are given, never to the source's.
class fndm_String {
public:
    using allocator_type = fndma_StlAllocator<char>;

    explicit fndm_String(fndma_Allocator* allocator = nullptr);
    fndm_String(std::string_view text, fndma_Allocator* allocator = nullptr);
    fndm_String(const fndm_String& other, fndma_Allocator* allocator = nullptr);
    // Takes the characters and the allocator of other, which is left empty.
    fndm_String(fndm_String&& other) noexcept;
    ~fndm_String();

    // The forms through which a containing array binds its elements to its own
    // allocator.
    explicit fndm_String(const allocator_type& allocator) : fndm_String(allocator.allocator()) {}
    fndm_String(std::string_view text, const allocator_type& allocator)
        : fndm_String(text, allocator.allocator()) {}
    fndm_String(const fndm_String& other, const allocator_type& allocator)
        : fndm_String(other, allocator.allocator()) {}
    fndm_String(fndm_String&& other, const allocator_type& allocator);

    // Assignments keep this string's allocator.
    fndm_String& operator=(const fndm_String& other);
    fndm_String& operator=(fndm_String&& other);
    fndm_String& operator=(std::string_view text);

    void clear() { d_length = 0; }
    int length() const { return d_length; }
    const char* data() const { return d_data_p != nullptr ? d_data_p : ""; }
    std::string_view view() const { return {data(), static_cast<std::size_t>(d_length)}; }
    fndma_Allocator* allocator() const { return d_allocator_p; }
    allocator_type get_allocator() const { return allocator_type(d_allocator_p); }

    bool operator==(const fndm_String& other) const { return view() == other.view(); }

private:
    void assignText(std::string_view text);

    char* d_data_p = nullptr;
    int d_length = 0;
    int d_capacity = 0;
    fndma_Allocator* d_allocator_p;
};

std::ostream& operator<<(std::ostream& stream, const fndm_String& value);

}  // namespace OstraneLP
