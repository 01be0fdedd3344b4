#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/net/tcp_socket.h"
#include "services/ownserver/protocol/line_reader.h"
#include "services/serving/client_turns.h"

namespace ownserver {

// The longest request line a client may send; a longer one closes it. The
// longest the program writes, a field-value request with many keys, stays
// far below.
constexpr size_t kMostLineBytes = 8192;

// One connected client: its socket, the lines it has sent and not yet been
// served, what is queued for it, and where its logon stands.
struct ClientSession {
    int id = 0;
    platform::TcpSocket socket;
    LineReader reader{kMostLineBytes};
    // What is queued, in pieces of about kOutboxPieceBytes: memory follows
    // what is queued, never twice it, and sent pieces go at once.
    std::deque<std::string> outbox;
    size_t outboxStart = 0;  // in the first piece
    size_t queued = 0;
    // When it connected and when it last sent anything, on the server's
    // steady clock.
    int64_t connectedMs = 0;
    int64_t heardMs = 0;
    // Since when it has had too much queued to be served or read; none while
    // it reads.
    std::optional<int64_t> fullSinceMs;
    // Its place in the order of service, as serving::ServeInTurns keeps it.
    serving::TurnState turns;
    bool loggedOn = false;
    // Closed once what is queued has had one more chance to go out.
    bool closing = false;
    // Its end of the stream was read: it will send nothing more, and it
    // leaves once its lines are handled and what it was sent is out.
    bool sentAll = false;
    // A write failed: nothing reaches it any more, so nothing is queued for
    // it, but the lines it sent before it went are still read and handled.
    bool unreachable = false;
    // It sent all it will and every whole line of it has been handled.
    bool handledAll = false;
    // Numbers the replies on this connection.
    uint32_t replies = 0;

    size_t Queued() const { return queued; }
    // Dropped once the client is unreachable.
    void Queue(std::string_view bytes);
    // Writes what the socket takes now; false when the client is gone.
    bool Flush();
    // Gives up what was queued for it: it can no longer be delivered.
    void MarkUnreachable();
    // The next whole line it sent; none while no whole line is there. Once it
    // has sent all it will, none means every line of it is handled (a line
    // its end cut short never completes).
    std::optional<std::string> NextLine();
    // Nothing of it is left to handle or to deliver.
    bool Finished() const { return handledAll && (unreachable || Queued() == 0); }
};

}  // namespace ownserver
