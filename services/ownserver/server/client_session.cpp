/*
 * Holds bytes for one client until its socket takes them, and hands out the lines that came from
 * it. Queue adds to the outbox, Flush drains it from the front, and queued stays equal to the
 * bytes in all pieces less outboxStart. After MarkUnreachable, Queue drops its input while
 * NextLine goes on as before.
 */
#include "services/ownserver/server/client_session.h"

#include <algorithm>

namespace ownserver {
namespace {

constexpr size_t kOutboxPieceBytes = 64 * 1024;

}  // namespace

void ClientSession::Queue(std::string_view bytes) {
    if (unreachable) return;
    queued += bytes.size();
    while (!bytes.empty()) {
        if (outbox.empty() || outbox.back().size() >= kOutboxPieceBytes) {
            outbox.emplace_back();
            outbox.back().reserve(kOutboxPieceBytes);
        }
        std::string& piece = outbox.back();
        const size_t taken = std::min(bytes.size(), kOutboxPieceBytes - piece.size());
        piece.append(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
    }
}

bool ClientSession::Flush() {
    while (!outbox.empty()) {
        const std::string& piece = outbox.front();
        const platform::IoResult result =
            socket.Write(piece.data() + outboxStart, piece.size() - outboxStart);
        // A full socket is no failure: the rest waits, and outboxStart remembers how much of the
        // first piece has gone.
        if (result.status == platform::IoStatus::WouldBlock) break;
        if (result.status != platform::IoStatus::Ok) return false;
        outboxStart += result.bytes;
        queued -= result.bytes;
        if (outboxStart < piece.size()) continue;
        outbox.pop_front();
        outboxStart = 0;
    }
    return true;
}

void ClientSession::MarkUnreachable() {
    unreachable = true;
    // The swap releases the pieces' memory, too.
    std::deque<std::string>().swap(outbox);
    outboxStart = 0;
    queued = 0;
}

std::optional<std::string> ClientSession::NextLine() {
    auto line = reader.Next();
    if (!line && sentAll) handledAll = true;
    return line;
}

}  // namespace ownserver
