/*
 * Works out an address and X display number for the caller, and stores such an identity in a
 * context. Both functions expect four ints behind the identity pointer.
 */
#include <cstring>

#include "kqoapi/api/connect_exports.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/net/local_address.h"
#include "platform/base/net/ipv4_text.h"

using kqoapi::bMonitor;

namespace {

constexpr int kNullArgument = -1996;
// Display connections of the X server listen on 6000 + display number.
constexpr int kFirstDisplayPort = 6000;
constexpr int kLastDisplayPort = 6015;
constexpr std::int32_t kLoopbackNumber = 0x7F000001;
constexpr platform::SocketHandle kStandardInput = 0;

// An address held in network order as the number it stands for.
std::int32_t AddressNumber(std::uint32_t networkOrder) {
    // Going through bytes gives the same number on machines of either byte order.
    unsigned char bytes[4];
    std::memcpy(bytes, &networkOrder, sizeof bytes);
    return kqoapi::ReadNetworkWord(bytes);
}

}  // namespace

extern "C" int kqo_identify(int flag, int* identity) {
    if (identity == nullptr) return kNullArgument;
    std::int32_t address = 0;
    int port = kFirstDisplayPort;
    if (flag != 0) {
        std::uint32_t peer = 0;
        std::uint16_t peerPort = 0;
        if (platform::SocketPeerIPv4(kStandardInput, &peer, &peerPort)) {
            address = AddressNumber(peer);
            port = peerPort;
        }
        // A peer port of 6003 gives display 3; one outside 6000 to 6015 counts as display 0.
        if (port < kFirstDisplayPort || port > kLastDisplayPort) port = kFirstDisplayPort;
    }
    // With no peer or a loopback one, the machine's own address is used instead. A negative result
    // from GetIPaddr leaves the address 0, and the call still returns 0.
    if (address == 0 || address == kLoopbackNumber) {
        const std::int64_t local = kqoapi::GetIPaddr();
        address = local < 0 ? 0 : AddressNumber(static_cast<std::uint32_t>(local));
    }
    identity[0] = 0;
    identity[1] = address;
    identity[2] = port - kFirstDisplayPort;
    identity[3] = 0;
    return 0;
}

extern "C" int kqo_setuser(bMonitor* context, const int* identity) {
    if (context == nullptr) return -1907;
    if (identity == nullptr) return kNullArgument;
    // Copied by value, so the caller's array may go away afterwards.
    for (int i = 0; i < 4; ++i) context->identity[i] = identity[i];
    return 0;
}
