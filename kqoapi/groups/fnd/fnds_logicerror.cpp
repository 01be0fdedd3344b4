/*
 * Builds, copies and releases the C string behind a fnds_LogicError. Allocation uses the
 * non-throwing new, so an exhausted heap yields the shared literal instead of a second exception.
 * A message pointer is therefore either a heap array owned by one object or s_fallback, and never
 * null.
 */
#include "kqoapi/groups/fnd/fnds_logicerror.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace OstraneLP {
namespace {

// Cast away const only to share one member type with heap messages; the
// destructor never frees it.
char* const s_fallback = const_cast<char*>("Logic Error");

char* copyText(const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy == nullptr) return s_fallback;
    std::memcpy(copy, text, size);
    return copy;
}

char* formatMessage(const char* text, const char* file, int line) {
    if (text == nullptr) text = "Logic Error";
    if (file == nullptr && line == 0) return copyText(text);
    if (file == nullptr) file = "-";
    char lineText[16];
    std::snprintf(lineText, sizeof lineText, "%d", line);
    // The 4 covers two colons, a space and the terminator: "a.cpp", 12 and "x" need 5 + 2 + 1 + 4
    // = 12 bytes.
    const std::size_t size = std::strlen(file) + std::strlen(lineText) + std::strlen(text) + 4;
    char* message = new (std::nothrow) char[size];
    if (message == nullptr) return s_fallback;
    std::snprintf(message, size, "%s:%s: %s", file, lineText, text);
    return message;
}

void freeMessage(char* message) {
    // Compares addresses, not text: a heap copy of the same words must still be freed.
    if (message != s_fallback) delete[] message;
}

}  // namespace

fnds_LogicError::fnds_LogicError(const char* text, const char* file, int line)
    : d_message_p(formatMessage(text, file, line)) {}

fnds_LogicError::fnds_LogicError(const fnds_LogicError& other)
    : d_message_p(copyText(other.d_message_p)) {}

fnds_LogicError& fnds_LogicError::operator=(const fnds_LogicError& other) {
    // Without this check, self-assignment would free the text and then copy from it.
    if (this == &other) return *this;
    freeMessage(d_message_p);
    d_message_p = copyText(other.d_message_p);
    return *this;
}

fnds_LogicError::~fnds_LogicError() {
    freeMessage(d_message_p);
}

}  // namespace OstraneLP
