#pragma once

#include <cstdint>

namespace kqoapi {

// A peer's send queue or receive buffer: capacity bytes of storage followed by guard words.
struct BufferRecord {
    char* start;
    char* write;
    char* read;
    long capacity;
    std::int64_t resizeTime;  // seconds
    int active;
    int warned;
};

inline constexpr std::uint32_t kGuardWord = 0x11111111;
inline constexpr int kGuardWordCount = 4;

// The library's buffer sizes, process-wide; a size of 0 is replaced by its default on the next
// buffer creation.
struct LibrarySizes {
    long defaultBufferSize = 256;
    long clientQueueLimit = 0x200000;
    long serverQueueLimit = 0x200000;
    long largeBufferLimit = 0x800000;
};

LibrarySizes& GetLibrarySizes();
// Gives every size still 0 its default.
void FillLibrarySizeDefaults();

// Which limit a peer's buffers grow to.
enum class BufferPeerKind { Client, Server, LargeBuffer };

long BufferLimit(BufferPeerKind kind);

// Fills record (or a new one from bMalloc when null) with size bytes of storage (0: the default
// size). Null when memory runs out; a given record is then left as it was.
BufferRecord* BufferCreate(BufferRecord* record, long size);

// Makes the storage hold needed bytes from its start: grows it (doubling, within the peer's
// limit) or moves the pending bytes to the start. 0, or -1915 when neither makes room.
int BufferGrow(BufferPeerKind kind, BufferRecord* record, long needed);

// Gives back storage that has been idle at a larger size for 3 s or more. 0, or -1915.
int BufferShrink(BufferRecord* record);

// True when the guard words behind the storage are untouched.
bool BufferGuardsIntact(const BufferRecord& record);

// Frees the storage, and the record itself when it came from BufferCreate(nullptr, ...).
void BufferDestroy(BufferRecord* record, bool freeRecord);

inline long BufferPending(const BufferRecord& record) {
    return static_cast<long>(record.write - record.read);
}

}  // namespace kqoapi
