// Ticks per second the communication service streams over loopback to one
// and to twenty clients, each monitoring one security of the generated
// market in its unlimited-rate mode.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/net/poll_set.h"
#include "platform/base/net/tcp_socket.h"
#include "services/kqocomm/codec/frame_reader.h"
#include "services/kqocomm/codec/msg_header.h"
#include "services/kqocomm/codec/replies.h"
#include "services/kqocomm/codec/requests.h"
#include "services/kqocomm/codec/wire_writer.h"
#include "services/kqocomm/server/comm_service.h"
#include "services/market/generated_market.h"

namespace {

using namespace kqocomm;
using market::GeneratedMarket;
using market::GeneratedMarketOptions;

std::vector<uint8_t> Hello() {
    MsgHeader header;
    header.type = kTypeHello;
    header.SetDescription("Version 1.17.0.0|0|0");
    return EncodeMessage(header, std::vector<uint8_t>(24, 0), false);
}

// A monitor request for one security, sent under the fixed request id 1; each client has a
// connection of its own, so the ids can't collide. EncodeMessage gets true here and false in
// Hello.
std::vector<uint8_t> Monitor(const std::string& security) {
    MsgHeader header;
    header.type = kTypeRequest;
    header.requestId = 1;
    header.serviceCode = 50;
    std::vector<uint8_t> body;
    WireWriter w(body);
    w.U32(1);
    w.CText(security);
    w.U32(1);
    return EncodeMessage(header, body, true);
}

struct BenchClient {
    platform::TcpSocket socket;
    // Kept for the life of the connection: a frame cut off at the end of one read stays here until
    // a later Drain appends the rest.
    FrameReader reader;
};

// Reads whatever is waiting and returns the number of tick records in it.
size_t Drain(BenchClient& client) {
    uint8_t buffer[65536];
    size_t ticks = 0;
    for (;;) {
        const platform::IoResult result = client.socket.Read(buffer, sizeof buffer);
        // Any status but Ok ends the drain, so a socket with nothing waiting, a closed one and a
        // failed one all return the ticks counted so far.
        if (result.status != platform::IoStatus::Ok) break;
        client.reader.Append(std::span(buffer, result.bytes));
        std::vector<uint8_t> frame;
        while (client.reader.Next(kFirstCompactVersion, &frame) == FrameReader::Result::Frame)
            if (GetI32(frame.data() + 20) == kCodeTicks)
                ticks += (frame.size() - 24) / kTickRecordSize;
    }
    return ticks;
}

void StreamTicks(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    ServiceConfig config;
    // Port 0 lets the system pick a free port, which service.Port() gives the clients once Listen
    // has succeeded.
    config.port = 0;
    config.ticksPerSecond = 0;
    CommService service(config, std::make_unique<GeneratedMarket>(GeneratedMarketOptions{1, 0}));
    if (!service.Listen()) return state.SkipWithError("cannot listen");
    std::thread thread([&service] { service.Run(); });
    std::vector<std::unique_ptr<BenchClient>> connected;
    for (int i = 0; i < clients; ++i) {
        auto client = std::make_unique<BenchClient>();
        client->socket = platform::TcpSocket::ConnectLoopback(service.Port(), 5000);
        const auto hello = Hello();
        const auto monitor = Monitor("ACME Stock");
        client->socket.WriteAll(hello.data(), hello.size(), 5000);
        client->socket.WriteAll(monitor.data(), monitor.size(), 5000);
        connected.push_back(std::move(client));
    }
    size_t total = 0;
    for (auto _ : state) {
        size_t received = 0;
        // The target is for all clients together: with 20 it is 200 000 ticks, however they are
        // shared out. What the last round reads beyond it is counted too, since total adds
        // received and not the target.
        while (received < 10000u * static_cast<size_t>(clients)) {
            platform::PollSet poll;
            for (const auto& client : connected) poll.Add(client->socket.Handle(), true, false);
            poll.Wait(100);
            for (auto& client : connected) received += Drain(*client);
        }
        total += received;
    }
    state.SetItemsProcessed(static_cast<int64_t>(total));
    // The thread uses service by reference, so it has to be stopped and joined before service goes
    // out of scope; destroying a thread still joinable would end the program.
    service.RequestStop();
    thread.join();
}

// Real time, because the service works on a thread of its own and the CPU time of the benchmark's
// thread would leave that work out of the rate.
BENCHMARK(StreamTicks)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
