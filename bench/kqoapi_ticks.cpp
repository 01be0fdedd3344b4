// Decoding monitor data (reply kind 4) of 1600 wire ticks a message, ticks per second on one
// core: basic 20-byte records and extended ones with smart fields, beside a plain loop that
// turns the same records into 40-byte items without anything else; and the whole way from a
// loopback peer through kqo_sizeof_nextmsg and kqo_rcvdata with 1, 4, 16 and 1600 ticks a
// message, as live feeds send small ones. The peer's stream is encoded before the timing starts,
// so the peer only writes; an iteration reads 1600 ticks, whatever their messages.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "kqoapi/api/connect_exports.h"
#include "kqoapi/api/reply_exports.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/reply/number_forms.h"
#include "kqoapi/reply/tick_item.h"
#include "kqoapi/reply/tick_reply.h"
#include "kqoapi/tests/tick_bytes.h"
#include "platform/base/net/poll_set.h"
#include "platform/base/net/tcp_listener.h"
#include "platform/base/net/tcp_socket.h"

namespace {

using namespace kqoapi;
using Bytes = std::vector<unsigned char>;

constexpr int kTicks = 1600;

// Trades, bids, asks and volumes of a few monitors, as the service streams them.
Bytes BasicBody(int ticks = kTicks) {
    std::mt19937 random(4);
    Bytes body;
    for (int i = 0; i < ticks; ++i) {
        const int type = std::initializer_list<int>{1, 2, 3, 7}.begin()[i % 4];
        const testing::TickBytes tick(1 + static_cast<int>(random() % 20), type,
                                      10.0 + static_cast<int>(random() % 4000) / 64.0,
                                      100 * static_cast<int>(1 + random() % 50), 34200 + i / 4);
        body.insert(body.end(), tick.r.bytes.begin(), tick.r.bytes.end());
    }
    return body;
}

// The same ticks as extended records: trades with a condition code and an exchange, quotes with
// their two sizes.
Bytes ExtendedBody(int ticks = kTicks) {
    std::mt19937 random(5);
    Bytes body;
    for (int i = 0; i < ticks; ++i) {
        const int type = std::initializer_list<int>{1, 2, 3, 7}.begin()[i % 4];
        testing::TickBytes tick(1 + static_cast<int>(random() % 20), type,
                                10.0 + static_cast<int>(random() % 4000) / 64.0,
                                100 * static_cast<int>(1 + random() % 50), 34200 + i / 4);
        tick.Smart(0, {{7, 953, testing::NetBytes({static_cast<std::uint32_t>(random() % 900)})},
                       {2, 954, {'N', 'Y'}},
                       {9, 2001, testing::NetBytes({0x41200000})}});
        body.insert(body.end(), tick.r.bytes.begin(), tick.r.bytes.end());
    }
    return body;
}

// What any reader of these records must do at the least: the item's id, type, time, price and
// size, record by record.
int PlainItems(const Bytes& body, unsigned char* items) {
    int count = 0;
    for (std::size_t at = 0; at + kBasicTickRecordSize <= body.size(); ++count) {
        const unsigned char* wire = body.data() + at;
        const std::int32_t id = ReadNetworkWord(wire);
        unsigned char* item = items + kTickItemSize * count;
        std::memset(item, 0, kTickItemSize);
        WriteHostWord(item, id & ~kExtendedTickBit);
        WriteHostWord(item + 4, wire[14]);
        WriteHostWord(item + 16, ReadNetworkWord(wire + 16));
        WriteHostDouble(item + 24, IbmToSingle(wire + 4));
        WriteHostWord(item + 32, ReadNetworkWord(wire + 8));
        at += (id & kExtendedTickBit) != 0 ? kExtendedTickHeadSize + 4 * wire[21]
                                           : kBasicTickRecordSize;
    }
    return count;
}

void Plain(benchmark::State& state, const Bytes& body) {
    Bytes items(kTickItemSize * kTicks);
    for (auto _ : state) benchmark::DoNotOptimize(PlainItems(body, items.data()));
    state.SetItemsProcessed(state.iterations() * kTicks);
}

void Decode(benchmark::State& state, const Bytes& body) {
    const long size = TickReplySize(body.data(), body.size(), 0);
    Bytes record(static_cast<std::size_t>(size));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeTickReply(body.data(), body.size(), 0, record.data(), size));
    }
    state.SetItemsProcessed(state.iterations() * kTicks);
}

void BM_PlainBasicTicks(benchmark::State& state) {
    Plain(state, BasicBody());
}
void BM_DecodeBasicTicks(benchmark::State& state) {
    Decode(state, BasicBody());
}
void BM_PlainExtendedTicks(benchmark::State& state) {
    Plain(state, ExtendedBody());
}
void BM_DecodeExtendedTicks(benchmark::State& state) {
    Decode(state, ExtendedBody());
}
BENCHMARK(BM_PlainBasicTicks);
BENCHMARK(BM_DecodeBasicTicks);
BENCHMARK(BM_PlainExtendedTicks);
BENCHMARK(BM_DecodeExtendedTicks);

bool WaitReadable(int handle, int timeoutMs) {
    platform::PollSet poll;
    poll.Add(handle, true, false);
    return poll.Wait(timeoutMs) > 0;
}

Bytes WireMessage(std::int32_t type, std::int32_t serviceCode, std::int32_t requestId,
                  const Bytes& body, const char* description = "") {
    Bytes message(kMsgHeaderSize, 0);
    WriteNetworkWord(message.data(), type);
    WriteNetworkWord(message.data() + 4, static_cast<std::int32_t>(kMsgHeaderSize + body.size()));
    WriteNetworkWord(message.data() + 8, requestId);
    WriteNetworkWord(message.data() + 52, serviceCode);
    std::strncpy(reinterpret_cast<char*>(message.data() + 56), description, 31);
    message.insert(message.end(), body.begin(), body.end());
    return message;
}

// A stream of at least 256 KiB of whole messages, which the peer writes again and again.
Bytes Stream(const Bytes& message) {
    constexpr std::size_t kStreamBytes = 256 * 1024;
    Bytes stream;
    while (stream.size() < kStreamBytes)
        stream.insert(stream.end(), message.begin(), message.end());
    return stream;
}

// Grants the handshake, then streams its pre-encoded messages until the connection ends.
class TickPeer {
public:
    explicit TickPeer(const Bytes& message) : m_stream(Stream(message)) {
        m_listener.Listen("127.0.0.1", 0);
        m_thread = std::thread([this] { Serve(); });
    }
    ~TickPeer() { m_thread.join(); }
    std::uint16_t Port() const { return m_listener.Port(); }

private:
    void Serve() {
        if (!WaitReadable(m_listener.Handle(), 5000)) return;
        platform::TcpSocket socket = m_listener.Accept();
        unsigned char hello[112];
        std::size_t got = 0;
        while (got < sizeof hello && WaitReadable(socket.Handle(), 5000)) {
            const platform::IoResult read = socket.Read(hello + got, sizeof hello - got);
            if (read.status == platform::IoStatus::Closed) return;
            if (read.status == platform::IoStatus::Ok) got += read.bytes;
        }
        const Bytes grant = WireMessage(kTypeGrant, 0, 0, Bytes(20, 0), "Version 1.17.0.0");
        if (!socket.WriteAll(grant.data(), grant.size(), 5000)) return;
        while (socket.WriteAll(m_stream.data(), m_stream.size(), 5000)) {
        }
    }

    Bytes m_stream;
    platform::TcpListener m_listener;
    std::thread m_thread;
};

// Reads `count` messages of monitor data; the error, or null.
const char* ReadMessages(bMonitor* context, int count, Bytes& record) {
    const int socket = kqo_getsocket(context);
    for (int i = 0; i < count; ++i) {
        int size = kqo_sizeof_nextmsg(context);
        while (size == 0 && WaitReadable(socket, 5000)) size = kqo_sizeof_nextmsg(context);
        if (size <= 0) return "no message from the tick peer";
        if (record.size() < static_cast<std::size_t>(size))
            record.resize(static_cast<std::size_t>(size));
        if (kqo_rcvdata(context, record.data(), size) != 4)
            return "the message was not read as monitor data";
    }
    return nullptr;
}

void ReadFromPeer(benchmark::State& state, const Bytes& body) {
    const int ticksPerMessage = static_cast<int>(state.range(0));
    const int messagesPerIteration = kTicks / ticksPerMessage;
    TickPeer peer(WireMessage(kTypeReply, 4, static_cast<std::int32_t>(0xC0000000), body));
    bMonitor* context = kqo_connect2(peer.Port());
    if (context == nullptr) {
        state.SkipWithError("no connection to the tick peer");
        return;
    }
    Bytes record;
    for (auto _ : state) {
        if (const char* error = ReadMessages(context, messagesPerIteration, record)) {
            state.SkipWithError(error);
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * messagesPerIteration * ticksPerMessage);
    kqo_disconnect(context);
}

void BM_ReadBasicTicksFromPeer(benchmark::State& state) {
    ReadFromPeer(state, BasicBody(static_cast<int>(state.range(0))));
}
void BM_ReadExtendedTicksFromPeer(benchmark::State& state) {
    ReadFromPeer(state, ExtendedBody(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReadBasicTicksFromPeer)->Arg(1)->Arg(4)->Arg(16)->Arg(kTicks)->UseRealTime();
BENCHMARK(BM_ReadExtendedTicksFromPeer)->Arg(4)->Arg(kTicks)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
