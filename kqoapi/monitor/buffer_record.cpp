/*
 * Manages the storage of a peer's queues: each allocation holds capacity bytes plus the guard
 * words, and read and write delimit the pending bytes inside it. Storage comes from NewStorage,
 * which writes the guards; growing and shrinking swap it through Replace, which also stamps
 * resizeTime for the shrink delay. The default size and the limits come from one process-wide
 * LibrarySizes. Pointers into a buffer must not be kept across a grow or shrink.
 */
#include "kqoapi/monitor/buffer_record.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "kqoapi/base/clock.h"
#include "kqoapi/monitor/memory.h"

namespace kqoapi {
namespace {

constexpr long kGuardBytes = kGuardWordCount * static_cast<long>(sizeof(std::uint32_t));
constexpr std::int64_t kShrinkAfterSeconds = 3;
// Room for one message header beside the pending bytes when shrinking.
constexpr long kHeaderRoom = 88;

}  // namespace

void FillLibrarySizeDefaults() {
    LibrarySizes& sizes = GetLibrarySizes();
    const LibrarySizes defaults;
    if (sizes.defaultBufferSize == 0) sizes.defaultBufferSize = defaults.defaultBufferSize;
    if (sizes.clientQueueLimit == 0) sizes.clientQueueLimit = defaults.clientQueueLimit;
    if (sizes.serverQueueLimit == 0) sizes.serverQueueLimit = defaults.serverQueueLimit;
    if (sizes.largeBufferLimit == 0) sizes.largeBufferLimit = defaults.largeBufferLimit;
}

namespace {

void WriteGuards(char* storage, long capacity) {
    for (int i = 0; i < kGuardWordCount; ++i) {
        // The capacity may be any byte count, so the guards needn't be aligned; memcpy copes with
        // that.
        std::memcpy(storage + capacity + i * sizeof(kGuardWord), &kGuardWord, sizeof kGuardWord);
    }
}

char* NewStorage(long capacity) {
    // The upper bound keeps capacity plus guard bytes from overflowing long. Zero and negative
    // sizes give null, just as running out of memory does.
    if (capacity <= 0 || capacity > LONG_MAX - kGuardBytes) return nullptr;
    auto* storage = static_cast<char*>(bMalloc(capacity + kGuardBytes));
    if (storage != nullptr) WriteGuards(storage, capacity);
    return storage;
}

// Moves the pending bytes to the start of new storage, which replaces the old.
void Replace(BufferRecord& record, char* storage, long capacity) {
    // Count and copy use the old pointers, so both come before the free. The new capacity must be
    // at least the pending count.
    const long pending = BufferPending(record);
    std::memcpy(storage, record.read, static_cast<std::size_t>(pending));
    bFree(record.start);
    record.start = storage;
    record.read = storage;
    record.write = storage + pending;
    record.capacity = capacity;
    record.resizeTime = NowSeconds();
}

}  // namespace

LibrarySizes& GetLibrarySizes() {
    static LibrarySizes sizes;
    return sizes;
}

long BufferLimit(BufferPeerKind kind) {
    const LibrarySizes& sizes = GetLibrarySizes();
    switch (kind) {
        case BufferPeerKind::LargeBuffer:
            return sizes.largeBufferLimit;
        case BufferPeerKind::Server:
            return sizes.serverQueueLimit;
        case BufferPeerKind::Client:
            break;
    }
    return sizes.clientQueueLimit;
}

BufferRecord* BufferCreate(BufferRecord* record, long size) {
    FillLibrarySizeDefaults();
    const long capacity = size == 0 ? GetLibrarySizes().defaultBufferSize : size;
    // Storage is obtained before the record is touched, so a failure changes nothing. Storage a
    // given record already holds isn't freed here.
    char* storage = NewStorage(capacity);
    if (storage == nullptr) return nullptr;
    if (record == nullptr) {
        void* memory = bMalloc(sizeof(BufferRecord));
        if (memory == nullptr) {
            bFree(storage);
            return nullptr;
        }
        record = new (memory) BufferRecord{};
    }
    *record = BufferRecord{};
    record->start = storage;
    record->write = storage;
    record->read = storage;
    record->capacity = capacity;
    record->resizeTime = NowSeconds();
    return record;
}

int BufferGrow(BufferPeerKind kind, BufferRecord* record, long needed) {
    if (record == nullptr || record->start == nullptr) return -1915;
    const long limit = BufferLimit(kind);
    const long capacity = record->capacity;
    if (capacity < needed && needed <= limit && capacity < limit) {
        // Doubling stops at the limit, and needed wins when it is larger: with the 0x200000 limit,
        // capacity 256 grows to 512 for 300 needed bytes and to 1000 for 1000.
        const long grown = capacity <= limit / 2 ? capacity * 2 : limit;
        const long target = std::min(std::max(grown, needed), limit);
        char* storage = NewStorage(target);
        if (storage == nullptr) return -1915;
        Replace(*record, storage, target);
        return 0;
    }
    // Reached when the storage is large enough already or can't grow. With capacity 512 and 400
    // needed the shortfall is -112, so the test passes and the pending bytes just move to the
    // start.
    const long shortfall = needed - capacity;
    if (record->read - record->start < shortfall) return -1915;
    const long pending = BufferPending(*record);
    std::memmove(record->start, record->read, static_cast<std::size_t>(pending));
    record->read = record->start;
    record->write = record->start + pending;
    return 0;
}

int BufferShrink(BufferRecord* record) {
    if (record == nullptr || record->start == nullptr) return 0;
    const long defaultSize = GetLibrarySizes().defaultBufferSize;
    if (record->capacity <= defaultSize) return 0;
    if (NowSeconds() - record->resizeTime < kShrinkAfterSeconds) return 0;
    const long pending = BufferPending(*record);
    // With a default of 256, 500 pending bytes give 588, while 100 give 256 because the default is
    // the floor.
    const long target = pending == 0 ? defaultSize : std::max(pending + kHeaderRoom, defaultSize);
    if (target >= record->capacity) return 0;
    char* storage = NewStorage(target);
    if (storage == nullptr) return -1915;
    Replace(*record, storage, target);
    return 0;
}

bool BufferGuardsIntact(const BufferRecord& record) {
    for (int i = 0; i < kGuardWordCount; ++i) {
        std::uint32_t word = 0;
        std::memcpy(&word, record.start + record.capacity + i * sizeof word, sizeof word);
        if (word != kGuardWord) return false;
    }
    return true;
}

void BufferDestroy(BufferRecord* record, bool freeRecord) {
    if (record == nullptr) return;
    if (record->start != nullptr) bFree(record->start);
    // Cleared fields make a second call on a kept record free nothing, and BufferGrow then answers
    // -1915.
    record->start = record->read = record->write = nullptr;
    record->capacity = 0;
    if (freeRecord) bFree(record);
}

}  // namespace kqoapi
