// Small request messages per second that KQOAPI's send queue and receive path carry through
// loopback to a peer that echoes every byte back: one at a time, and 64 in flight.
#include <benchmark/benchmark.h>

#include <cstring>
#include <thread>
#include <vector>

#include "kqoapi/monitor/connect_peer.h"
#include "kqoapi/monitor/connect_socket.h"
#include "kqoapi/monitor/disconnect.h"
#include "kqoapi/monitor/framing.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/receive.h"
#include "kqoapi/monitor/send_request.h"
#include "kqoapi/monitor/wire_words.h"
#include "platform/base/net/poll_set.h"
#include "platform/base/net/tcp_listener.h"
#include "platform/base/net/tcp_socket.h"

namespace {

using namespace kqoapi;

// True only if the handle became ready in time. A timeout and a failed wait both give false, and
// callers treat that as the end of the exchange.
bool WaitReadable(int handle, int timeoutMs) {
    platform::PollSet poll;
    poll.Add(handle, true, false);
    return poll.Wait(timeoutMs) > 0;
}

// A 108-byte grant of a 1.17.0.0 server, full header in network order.
std::vector<unsigned char> Grant() {
    // Starting from zeros leaves the unset fields zero and the text terminated. The version string
    // takes 17 bytes with its null, from offset 56 to 72, well inside the 108.
    std::vector<unsigned char> grant(108, 0);
    WriteNetworkWord(grant.data(), kTypeGrant);
    WriteNetworkWord(grant.data() + 4, 108);
    WriteNetworkWord(grant.data() + 52, 0);
    std::strcpy(reinterpret_cast<char*>(grant.data() + 56), "Version 1.17.0.0");
    return grant;
}

// Grants the handshake, then sends back whatever arrives until the connection ends.
class EchoPeer {
public:
    EchoPeer() {
        // Port 0 lets the system choose a free port, which Port() then reports. Listening before
        // the thread starts means a client can connect as soon as the constructor returns.
        m_listener.Listen("127.0.0.1", 0);
        m_thread = std::thread([this] { Serve(); });
    }
    // Waits for Serve to return, which happens when the connection closes or after 5 seconds of
    // silence. Close the client side first to avoid that wait.
    ~EchoPeer() { m_thread.join(); }
    std::uint16_t Port() const { return m_listener.Port(); }

private:
    void Serve() {
        if (!WaitReadable(m_listener.Handle(), 5000)) return;
        platform::TcpSocket socket = m_listener.Accept();
        // Sends small echoes at once instead of holding them back to be merged, which would
        // distort the one-at-a-time figure.
        socket.SetNoDelay(true);
        std::vector<unsigned char> buffer(1 << 16);
        std::size_t hello = 0;
        while (hello < 112 && WaitReadable(socket.Handle(), 5000)) {
            // Asks for no more than the rest of the 112 bytes, so nothing sent after the greeting
            // is swallowed. Its content is not looked at, so each read may overwrite the last.
            const platform::IoResult read = socket.Read(buffer.data(), 112 - hello);
            if (read.status == platform::IoStatus::Ok) hello += read.bytes;
            if (read.status == platform::IoStatus::Closed) return;
        }
        const std::vector<unsigned char> grant = Grant();
        socket.WriteAll(grant.data(), grant.size(), 5000);
        while (WaitReadable(socket.Handle(), 5000)) {
            const platform::IoResult read = socket.Read(buffer.data(), buffer.size());
            // Readiness doesn't guarantee data, so an empty read goes back to waiting instead of
            // ending the echo.
            if (read.status == platform::IoStatus::WouldBlock) continue;
            if (read.status != platform::IoStatus::Ok) return;
            if (!socket.WriteAll(buffer.data(), read.bytes, 5000)) return;
        }
    }

    platform::TcpListener m_listener;
    std::thread m_thread;
};

// A type-950 request of service 2 with one body word, and room for nothing more.
std::vector<unsigned char> Request() {
    MsgHeader header = NewMsgHeader();
    header.type = kTypeRequest;
    header.serviceCode = 2;
    header.requestId = 0;
    header.flags = 0;
    header.identity[0] = 0;
    // The length covers the header and the one body word, which stays zero. The vector is sized
    // from it, so the header and the actual size agree.
    header.length = kMsgHeaderSize + 4;
    std::vector<unsigned char> message(static_cast<std::size_t>(header.length), 0);
    StoreMsgHeader(message.data(), header);
    return message;
}

// Takes `count` echoed messages, reading the socket whenever none is complete.
bool TakeEchoes(bMonitor* context, int slot, int count, std::vector<unsigned char>& host) {
    while (count > 0) {
        // Messages already received are taken before the socket is waited on. If one read brings
        // in all 64 echoes, they are drained without another wait. A negative result is an error,
        // zero means no complete message yet.
        const long taken =
            bMonitorTakeMessage(context, slot, host.data(), static_cast<long>(host.size()));
        if (taken < 0) return false;
        if (taken > 0) {
            --count;
            continue;
        }
        if (!WaitReadable(context->Peers()[slot].socket, 5000)) return false;
        if (bMonitorReceive(context, slot) < 0) return false;
    }
    return true;
}

void RoundTrips(benchmark::State& state) {
    const int inFlight = static_cast<int>(state.range(0));
    // Declared before the rest so that it is destroyed last, when its destructor joins the serving
    // thread.
    EchoPeer peer;
    bMonitor* context = bMonitorCreate(kClientOnlyPort, "bench", 2);
    if (context == nullptr ||
        bMonitorConnectListeningPeer(context, LoopbackAddress(), peer.Port(), 0) != 0) {
        state.SkipWithError("no connection to the echoing peer");
        bMonitorDestroy(context);
        return;
    }
    std::vector<unsigned char> request = Request();
    std::vector<unsigned char> host(1024);
    for (auto _ : state) {
        // The whole group is sent before any echo is taken, so with 64 the queue and the socket
        // carry many messages at once, and with 1 each waits for its answer.
        for (int i = 0; i < inFlight; ++i) bMonitorSendRequest(context, request.data(), -1, -1);
        if (!TakeEchoes(context, 0, inFlight, host)) {
            state.SkipWithError("echo lost");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * inFlight);
    // Disconnecting here lets the peer see the connection close, so its join on leaving this
    // function needn't sit out the 5-second timeout.
    bMonitorDisconnectAll(context);
    bMonitorDestroy(context);
}
BENCHMARK(RoundTrips)->Arg(1)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
