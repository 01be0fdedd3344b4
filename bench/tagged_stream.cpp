// Writes and reads back a 10 MB tagged stream of mixed items, and the same
// bytes with plain buffered stdio calls in the same run, so the ratio shows
// what the stream's bookkeeping costs over the file itself.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "plotmere/core/stream/tagged_file.h"

namespace {

// Builds one item list per benchmark call, then in each iteration writes and reads it through
// CTaggedFile and again through stdio, with a clock reading between the steps. Each reader needs
// the file its writer has just closed. Both writers must put out the same fields and group marks,
// since the run ends by comparing the two file sizes. The readers return a sum over what they
// read, so the work has a result that can be kept alive.
constexpr size_t kTargetBytes = 10 * 1024 * 1024;
// Both writers split groups by this count. In the plain file each group costs two marker bytes.
constexpr int kItemsPerGroup = 64;

// The type selects the field that counts: 1 is a blob in data, 2 uses intValue, 3 uses
// doubleValue, 4 is a string in data with a one-byte length, 5 a string in data with a four-byte
// length.
struct Item {
    uint8_t type;
    int32_t tag;
    int32_t intValue;
    double doubleValue;
    std::string data;
};

// A record mix like a workspace's: mostly numbers, some names, a placement
// blob now and then and an occasional script text.
std::vector<Item> MakeItems() {
    std::vector<Item> items;
    size_t bytes = 0;
    for (int32_t i = 0; bytes < kTargetBytes; ++i) {
        // Even i gives an int item and odd i a double; the tests below may replace it, and the
        // last match wins. For i = 129 both 129 % 7 == 3 and 129 % 31 == 5 hold, so it ends up a
        // blob.
        Item item{static_cast<uint8_t>(2 + i % 2), 100 + i % 200, i, i * 0.5, {}};
        if (i % 7 == 3) item = {4, 102, 0, 0, "SYMBOL" + std::to_string(i % 1000)};
        if (i % 31 == 5) item = {1, 284, 0, 0, std::string(44, static_cast<char>(i))};
        if (i % 257 == 11) item = {5, 300, 0, 0, std::string(1500, 'x')};
        // Five bytes are the type and the four-byte tag, so an int item counts 9 and a long string
        // 5 + 4 + 1500 = 1509. Group marks are not counted, so the file comes out slightly above
        // the target.
        bytes += 5 + (item.type == 2 ? 4 : item.type == 3 ? 8 : 0);
        bytes += item.type == 4 ? 1 + item.data.size() : 0;
        bytes += item.type == 1 || item.type == 5 ? 4 + item.data.size() : 0;
        items.push_back(std::move(item));
    }
    return items;
}

std::string TempPath(const char* name) {
    // The process id keeps concurrent runs from sharing a file, and the name keeps the two files
    // of one run apart.
    return (std::filesystem::temp_directory_path() /
            (std::string("pm_bench_") + name + "_" + std::to_string(::getpid()) + ".bin"))
        .string();
}

void WriteTagged(const std::string& path, const std::vector<Item>& items) {
    CTaggedFile file;
    if (!file.Open(path, CTaggedFile::kModeWrite)) std::abort();
    for (size_t i = 0; i < items.size(); ++i) {
        if (i % kItemsPerGroup == 0) file.BeginGroup();
        const Item& item = items[i];
        switch (item.type) {
            case 1:
                file.WriteBlob(item.tag, item.data.data(), item.data.size());
                break;
            case 2:
                file.WriteInt(item.tag, item.intValue);
                break;
            case 3:
                file.WriteDouble(item.tag, item.doubleValue);
                break;
            case 4:
                file.WriteString(item.tag, item.data);
                break;
            default:
                file.WriteLongString(item.tag, item.data);
                break;
        }
        // The second test closes a short last group. When the last item also fills its group, the
        // single condition still ends it only once.
        if (i % kItemsPerGroup == kItemsPerGroup - 1 || i + 1 == items.size()) file.EndGroup();
    }
    file.Close();
}

int64_t ReadTagged(const std::string& path) {
    CTaggedFile file;
    if (!file.Open(path, CTaggedFile::kModeRead)) std::abort();
    int64_t sum = 0;
    for (;;) {
        file.BeginGroup();
        // This is the only way out of the outer loop, so running out of groups has to show up as
        // an error after BeginGroup.
        if (file.HasError()) break;
        while (const CTaggedItem* item = file.ReadItem()) {
            sum += item->GetTag();
            if (const char* text = file.GetText()) sum += text[0];
        }
        file.EndGroup();
    }
    return sum;
}

// The same bytes through stdio, one call per field as a plain reader would do.
void WritePlain(const std::string& path, const std::vector<Item>& items) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) std::abort();
    const uint8_t begin = 254, end = 255;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i % kItemsPerGroup == 0) std::fwrite(&begin, 1, 1, out);
        const Item& item = items[i];
        std::fwrite(&item.type, 1, 1, out);
        std::fwrite(&item.tag, 4, 1, out);
        if (item.type == 2) std::fwrite(&item.intValue, 4, 1, out);
        if (item.type == 3) std::fwrite(&item.doubleValue, 8, 1, out);
        if (item.type == 4) {
            // One byte is enough because the type 4 strings from MakeItems have at most 9
            // characters, as in SYMBOL999.
            const auto n = static_cast<uint8_t>(item.data.size());
            std::fwrite(&n, 1, 1, out);
        }
        if (item.type == 1 || item.type == 5) {
            const auto n = static_cast<int32_t>(item.data.size());
            std::fwrite(&n, 4, 1, out);
        }
        if (!item.data.empty()) std::fwrite(item.data.data(), 1, item.data.size(), out);
        if (i % kItemsPerGroup == kItemsPerGroup - 1 || i + 1 == items.size())
            std::fwrite(&end, 1, 1, out);
    }
    // Closing flushes the stdio buffer, so that cost falls inside the timed write and the reader
    // finds the whole file.
    std::fclose(out);
}

int64_t ReadPlain(const std::string& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) std::abort();
    int64_t sum = 0;
    std::vector<char> data;
    uint8_t type;
    while (std::fread(&type, 1, 1, in) == 1) {
        // Group marks are a lone byte with no tag after it. Item types stop at 5, so they can't be
        // mistaken for 254 or 255.
        if (type >= 254) continue;
        int32_t tag = 0, n = 0;
        double value = 0;
        std::fread(&tag, 4, 1, in);
        sum += tag;
        if (type == 2) std::fread(&n, 4, 1, in);
        if (type == 3) std::fread(&value, 8, 1, in);
        if (type == 4) {
            uint8_t length = 0;
            std::fread(&length, 1, 1, in);
            n = length;
        }
        if (type == 1 || type == 5) std::fread(&n, 4, 1, in);
        if (type == 1 || type >= 4) {
            // The extra zero byte keeps data[0] valid even when the length is 0.
            data.assign(static_cast<size_t>(n) + 1, 0);
            std::fread(data.data(), 1, static_cast<size_t>(n), in);
            if (type >= 4) sum += data[0];
        }
    }
    std::fclose(in);
    return sum;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_TaggedStream(benchmark::State& state) {
    const std::vector<Item> items = MakeItems();
    const std::string taggedPath = TempPath("tagged");
    const std::string plainPath = TempPath("plain");
    // Index 0 sums the write seconds and index 1 the read seconds over all iterations.
    double tagged[2] = {}, plain[2] = {};
    int64_t bytes = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        auto t0 = Clock::now();
        WriteTagged(taggedPath, items);
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(ReadTagged(taggedPath));
        auto t2 = Clock::now();
        WritePlain(plainPath, items);
        auto t3 = Clock::now();
        benchmark::DoNotOptimize(ReadPlain(plainPath));
        auto t4 = Clock::now();
        tagged[0] += Seconds(t1 - t0);
        tagged[1] += Seconds(t2 - t1);
        plain[0] += Seconds(t3 - t2);
        plain[1] += Seconds(t4 - t3);
        // Only the tagged write and read count as the benchmark's time; the plain passes show up
        // just in the counters.
        state.SetIterationTime(Seconds(t2 - t0));
        bytes = static_cast<int64_t>(std::filesystem::file_size(taggedPath));
    }
    if (bytes != static_cast<int64_t>(std::filesystem::file_size(plainPath)))
        state.SkipWithError("the plain file differs in size");
    // Total megabytes of 1e6 bytes moved in one direction over all iterations, to match the summed
    // seconds it is divided by.
    const double mb = static_cast<double>(bytes) * static_cast<double>(state.iterations()) / 1e6;
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["tagged_write_MB/s"] = mb / tagged[0];
    state.counters["tagged_read_MB/s"] = mb / tagged[1];
    state.counters["plain_write_MB/s"] = mb / plain[0];
    state.counters["plain_read_MB/s"] = mb / plain[1];
    state.counters["write_ratio"] = tagged[0] / plain[0];
    state.counters["read_ratio"] = tagged[1] / plain[1];
    // Above 1 means the tagged stream took longer than stdio for writing and reading together.
    state.counters["ratio"] = (tagged[0] + tagged[1]) / (plain[0] + plain[1]);
    // Doubled because the manual time covers one write and one read of the file.
    state.SetBytesProcessed(2 * bytes * state.iterations());
    std::filesystem::remove(taggedPath);
    std::filesystem::remove(plainPath);
}

BENCHMARK(BM_TaggedStream)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
