#pragma once

namespace kqoapi {
struct UBlock;
}

// Message blocks: lists of byte items that a caller builds, serialises as a user message body
// and reads back from a received body. Every function but UBlockNew returns 0 or a negative
// code; -1908 means no valid block (null, deleted, or damaged).
extern "C" {

kqoapi::UBlock* UBlockNew();
int UBlockAdd(kqoapi::UBlock* block, int length, const void* data);
int UBlockFirst(kqoapi::UBlock* block);
// The length of the item the next UBlockNext returns, or -1906 when there is none.
int UBlockSizeOfNext(const kqoapi::UBlock* block);
// size holds the buffer's capacity on entry and the item's length on return.
int UBlockNext(kqoapi::UBlock* block, int* size, void* buffer);
int UBlockTotalSize(const kqoapi::UBlock* block);
// buffer holds UBlockTotalSize bytes.
int UBlockToBuffer(const kqoapi::UBlock* block, void* buffer);
// Fills an empty block from a serialised form, trusting the buffer to hold the total its own
// byte count gives; a body of known size should go through UBlockFromSizedBuffer.
int UBlockFromBuffer(kqoapi::UBlock* block, const void* buffer);
// Fills an empty block from a serialised form of at most size bytes.
int UBlockFromSizedBuffer(kqoapi::UBlock* block, const void* buffer, int size);
int UBlockDelete(kqoapi::UBlock* block);
}
