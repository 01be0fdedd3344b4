// Encodes and decodes the custom VWAP subscription reply record with the BER
// codec, and copies the same octets with memcpy in the same run, so the
// ratio shows what the codec costs over merely moving the bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "kqoapi/groups/fnd/fndm_berdecoder.h"
#include "kqoapi/groups/fnd/fndm_berencoder.h"
#include "kqoapi/groups/fnd/fndsb_fixedmeminstreambuf.h"
#include "kqoapi/groups/fnd/fndsb_memoutstreambuf.h"
#include "kqoapi/vwap/vwap_records.h"

namespace {

using namespace OstraneLP;

// A started subscription as the service answers it: one result.
vwap::SubscriptionResponse MakeReply() {
    vwap::SubscriptionResult result;
    result.uts = "\\KQO\\API.VWAP\\ABC US TICKER\\VWAP_TYPE=MARKET&VWAP_START_TIME=09:30?";
    result.resultCode.result = vwap::Result::SUCCESS;
    result.resultCode.sourceId = "kqocomm";
    result.subscriptionStreamId = 0x12345678;
    result.subscriptionHandle = 0x0000000100000002;
    return vwap::SubscriptionResponse{{result}};
}

std::string Encoded(const vwap::SubscriptionResponse& reply) {
    fndsb_MemOutStreamBuf buffer;
    fndm_BerEncoder encoder(&buffer);
    encoder.encode(reply);
    return std::string(buffer.data(), buffer.length());
}

void BM_EncodeReply(benchmark::State& state) {
    const vwap::SubscriptionResponse reply = MakeReply();
    const std::size_t octets = Encoded(reply).size();
    for (auto _ : state) {
        fndsb_MemOutStreamBuf buffer;
        fndm_BerEncoder encoder(&buffer);
        if (encoder.encode(reply) != 0) state.SkipWithError("encoding failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(octets));
}
BENCHMARK(BM_EncodeReply);

void BM_DecodeReply(benchmark::State& state) {
    const std::string octets = Encoded(MakeReply());
    const fndm_BerDecoderOptions options(32, true);
    for (auto _ : state) {
        fndsb_FixedMemInStreamBuf input(octets.data(), static_cast<int>(octets.size()));
        fndm_BerDecoder decoder(&options);
        vwap::SubscriptionResponse reply;
        if (decoder.decode(&input, &reply) != 0) state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(reply.subscriptionResult.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(octets.size()));
}
BENCHMARK(BM_DecodeReply);

// The floor: the same octets copied once per record.
void BM_MemcpyReplyOctets(benchmark::State& state) {
    const std::string octets = Encoded(MakeReply());
    std::vector<char> target(octets.size());
    for (auto _ : state) {
        std::memcpy(target.data(), octets.data(), octets.size());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(octets.size()));
}
BENCHMARK(BM_MemcpyReplyOctets);

}  // namespace

BENCHMARK_MAIN();
