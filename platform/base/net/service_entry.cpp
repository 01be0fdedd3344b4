/*
 * Looks up a port with the reentrant getservbyname_r, which keeps the entry's strings in the
 * caller's buffer; an error and a missing entry both give 0.
 */
#include "platform/base/net/service_entry.h"

#include <netdb.h>
#include <netinet/in.h>

namespace platform {

std::uint16_t LookUpServicePort(const std::string& name, const std::string& protocol) {
    servent entry{};
    servent* found = nullptr;
    char buffer[1024];
    if (::getservbyname_r(name.c_str(), protocol.c_str(), &entry, buffer, sizeof buffer, &found) !=
            0 ||
        found == nullptr)
        return 0;
    return ntohs(static_cast<std::uint16_t>(found->s_port));
}

}  // namespace platform
