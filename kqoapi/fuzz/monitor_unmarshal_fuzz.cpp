// bMonitorUnmarshal over any bytes a peer of any version may send. What it takes is a message
// whose marshalled form is a fixed point: marshalling it, reading that back and marshalling
// again gives the same bytes, for the versions without the older peers' service rewrites and for
// every type but hello and grant (whose two words after the third are read turned and sent as
// they are).

#include <cstdint>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "kqoapi/fuzz/fuzz_peer.h"
#include "kqoapi/monitor/marshal.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/unmarshal.h"

using namespace kqoapi;

namespace {

using Bytes = std::vector<unsigned char>;

// Room for the largest growth of a header (a 24-byte compact one to 88).
constexpr long kGrowth = kMsgHeaderSize;

bool RewritesServices(std::int32_t version) {
    return version != 0 &&
           (version < PeerVersion(1, 10, 0, 0) || version == PeerVersion(2, 0, 0, 0));
}

// The host form of a wire message, empty when it isn't taken.
Bytes Unmarshal(const Bytes& wire, std::int32_t version, int* consumed) {
    Bytes host(wire.size() + kGrowth);
    *consumed = bMonitorUnmarshal(wire.data(), static_cast<long>(wire.size()), host.data(),
                                  static_cast<long>(host.size()), version);
    if (*consumed <= 0) return {};
    const std::int32_t length = LoadMsgHeader(host.data()).length;
    FUZZ_CHECK(length >= kMsgHeaderSize && length <= static_cast<long>(host.size()));
    host.resize(static_cast<std::size_t>(length));
    return host;
}

Bytes Marshal(const Bytes& host, std::int32_t version) {
    Bytes wire(host.size() + kGrowth);
    const int length = bMonitorMarshal(host.data(), wire.data(), version);
    if (length <= 0) return {};
    FUZZ_CHECK(length <= static_cast<long>(host.size()));
    wire.resize(static_cast<std::size_t>(length));
    return wire;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const std::int32_t version = fuzz::PeerVersionOf(input);
    const Bytes wire = input.RestVector();
    int consumed = 0;
    const Bytes host = Unmarshal(wire, version, &consumed);
    if (consumed <= 0) return 0;
    FUZZ_CHECK(consumed <= static_cast<long>(wire.size()));
    const std::int32_t type = LoadMsgHeader(host.data()).type;
    if (type == kTypeInvalid || AlwaysFullHeader(type) || RewritesServices(version)) return 0;

    const Bytes once = Marshal(host, version);
    if (once.empty()) return 0;
    const Bytes back = Unmarshal(once, version, &consumed);
    FUZZ_CHECK(consumed == static_cast<int>(once.size()));
    FUZZ_CHECK(Marshal(back, version) == once);
    return 0;
}
