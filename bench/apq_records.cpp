// A log record's way in and out: taken from the record pool and given back,
// beside a record built and destroyed for each message, both filled the same
// way. The threaded forms share one pool (lock-free) and one heap.
#include <benchmark/benchmark.h>

#include <memory>

#include "kqoapi/groups/apq/apql_recordpool.h"

namespace {

using namespace OstraneLP;

constexpr char MESSAGE[] = "connection to 127.0.0.1:8194 lost, reconnecting";

void fill(apql_Record* record) {
    apql_RecordAttributes& fields = record->fixedFields();
    fields.setFileName("kqoapi/monitor/peer.cpp");
    fields.setLineNumber(214);
    fields.setCategory("KQOAPI.PEER");
    fields.setSeverity(96);
    fields.setMessage(MESSAGE);
    benchmark::DoNotOptimize(record);
}

void BM_RecordNewDelete(benchmark::State& state) {
    for (auto _ : state) {
        auto record = std::make_unique<apql_Record>();
        fill(record.get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordNewDelete)->Threads(1)->Threads(4);

void BM_RecordFromPool(benchmark::State& state) {
    apql_RecordPool::Pool& pool = apql_RecordPool::instance();
    for (auto _ : state) {
        apql_Record* record = pool.getObject();
        fill(record);
        pool.releaseObject(record);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordFromPool)->Threads(1)->Threads(4);

}  // namespace

BENCHMARK_MAIN();
