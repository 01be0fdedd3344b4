/*
 * Checks how a string that carries its own allocator behaves when it is assigned, when it is
 * assigned a view into itself, when it holds NUL bytes, and when its bytes are copied to another
 * place. Each test declares its allocators ahead of the strings that use them, so the strings are
 * destroyed first and can still return their memory.
 */
#include "kqoapi/groups/fnd/fndm_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <utility>

#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

TEST(fndm_String, AssignmentsKeepTheirOwnAllocator) {
    CountingAllocator mine, theirs;
    fndm_String target("x", &mine);
    const fndm_String source("a longer text from elsewhere", &theirs);
    target = source;
    EXPECT_EQ(target.allocator(), &mine);
    EXPECT_EQ(target, source);

    fndm_String moving("moved between allocators", &theirs);
    target = std::move(moving);  // different allocators: copied, not stolen
    EXPECT_EQ(target.allocator(), &mine);
    EXPECT_EQ(target.view(), "moved between allocators");

    fndm_String sameAllocator("stolen", &mine);
    const char* characters = sameAllocator.data();
    target = std::move(sameAllocator);
    // With one allocator on both sides the characters change hands, so the pointer itself must
    // survive and the source must be left empty.
    EXPECT_EQ(target.data(), characters);
    EXPECT_EQ(sameAllocator.length(), 0);
}

TEST(fndm_String, AssigningAPieceOfItself) {
    CountingAllocator allocator;
    fndm_String text("abcdef", &allocator);
    // The view points into the buffer being assigned to, so "cdef" must be read before that buffer
    // is overwritten or freed.
    text = text.view().substr(2);
    EXPECT_EQ(text.view(), "cdef");
    fndm_String grown("ab", &allocator);
    grown = std::string_view("abcdefghijklmnop");
    grown = grown.view();
    EXPECT_EQ(grown.view(), "abcdefghijklmnop");
}

TEST(fndm_String, EmbeddedNulsAndTheEmptyString) {
    const char bytes[] = {'a', '\0', 'b'};
    // The explicit length carries the NUL in the middle; read as a C string these bytes would end
    // after "a".
    const fndm_String text(std::string_view(bytes, 3));
    EXPECT_EQ(text.length(), 3);
    std::ostringstream out;
    out << text;
    EXPECT_EQ(out.str(), std::string(bytes, 3));
    const fndm_String empty;
    EXPECT_STREQ(empty.data(), "");
    EXPECT_FALSE(empty == text);
}

TEST(fndm_String, ARelocatedStringOwnsTheSameCharacters) {
    CountingAllocator allocator;
    alignas(fndm_String) unsigned char from[sizeof(fndm_String)];
    alignas(fndm_String) unsigned char to[sizeof(fndm_String)];
    auto* original = new (from) fndm_String("relocated by its bytes", &allocator);
    const char* characters = original->data();
    // From here on only the copy counts as the object. The one in from is never destroyed, because
    // both hold the same character pointer and a second destructor would free it again.
    std::memcpy(to, from, sizeof(fndm_String));
    auto* relocated = reinterpret_cast<fndm_String*>(to);
    EXPECT_EQ(relocated->data(), characters);
    *relocated = std::string_view("and still usable after it moved, growing past its capacity");
    relocated->~fndm_String();
    EXPECT_EQ(allocator.live.size(), 0u);
}

}  // namespace
}  // namespace OstraneLP
