#include "services/kqocomm/codec/handshake.h"

#include "services/kqocomm/codec/version_text.h"
#include "services/kqocomm/codec/wire_writer.h"

namespace kqocomm {

bool ParseHello(const Message& message, Hello* hello) {
    if (message.header.type != kTypeHello) return false;
    hello->versionText = message.header.DescriptionText();
    hello->version = VersionFromText(hello->versionText);
    return true;
}

std::vector<uint8_t> EncodeGrant(const GrantOptions& options) {
    MsgHeader header;
    header.type = kTypeGrant;
    header.requestId = 0;
    header.dstAddr = options.clientAddress;
    header.dstPort = options.clientPort;
    header.srcAddr = options.serviceAddress;
    header.srcPort = options.servicePort;
    header.SetDescription(options.versionText);
    std::vector<uint8_t> body;
    WireWriter w(body);
    if (options.identity) {
        header.serviceCode = kIdentityGrantCode;
        header.identity = {0, options.userNumber, options.group, 0};
        w.I32(options.identityNumber);
        w.I32(options.processId);
        w.I32(0);
        w.I32(options.extraA);
        w.I32(options.extraB);
    } else {
        header.serviceCode = -1;
        w.I32(0);
        w.I32(options.processId);
        w.I32(0);
    }
    return EncodeMessage(header, body, false);
}

}  // namespace kqocomm
