#include "services/ownserver/server/client_session.h"

namespace ownserver {

void ClientSession::Queue(std::string_view bytes) {
    if (outboxStart == outbox.size()) {
        outbox.clear();
        outboxStart = 0;
    }
    outbox.append(bytes);
}

bool ClientSession::Flush() {
    while (Queued() > 0) {
        const platform::IoResult result = socket.Write(outbox.data() + outboxStart, Queued());
        if (result.status == platform::IoStatus::WouldBlock) break;
        if (result.status != platform::IoStatus::Ok) return false;
        outboxStart += result.bytes;
    }
    // What went out is dropped once it is a large share of the box.
    if (outboxStart > (1u << 20) && outboxStart * 2 > outbox.size()) {
        outbox.erase(0, outboxStart);
        outboxStart = 0;
    }
    return true;
}

}  // namespace ownserver
