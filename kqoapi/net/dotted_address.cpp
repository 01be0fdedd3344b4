#include "kqoapi/net/dotted_address.h"

#include <cstdio>
#include <cstring>

namespace kqoapi {

const char* DottedAddress(std::uint32_t networkOrderAddress) {
    static char text[16];
    unsigned char b[4];
    std::memcpy(b, &networkOrderAddress, sizeof b);
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

}  // namespace kqoapi
