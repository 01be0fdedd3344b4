#pragma once

#include <cstdint>

namespace kqoapi {

// The process-wide trailer of requests from contexts of the local connect exports: a head
// {length after its first word, entry count} and entries {u16 tag, u16 length, value}, all in
// network order.
inline constexpr long kIdentityBlockSize = 16388;

enum IdentityTag : int {
    kTagStamp = 1,
    kTagRuntime = 4,
    kTagUserNumber = 6,
    kTagNodeNumber = 14,
    kTagProgram = 15,
    kTagIdentityRecord = 17,
};

// Rebuilds the block from the user information in the registry and the program's own name;
// every successful local connect does. The first build also prepares the stamp record's head.
void RebuildIdentityBlock();

const unsigned char* IdentityBlock();
unsigned char* IdentityBlockBytes();
// Bytes in use: the head and the entries.
long IdentityBlockLength();

// The value of the block's first entry of `tag`, null when it has none.
unsigned char* FindIdentityEntry(int tag);
// Tag of the block's first entry; 0 for an empty block.
int FirstIdentityTag();

// What every local connect sets to 0; the positive mode keeps the run-time identity values.
int IdentityMode();
void SetIdentityMode(int mode);

// "UUID" and "NODEID" of the user information (per user in terminal-services mode), read as
// decimal numbers; 0 when missing.
std::uint32_t RegistryUserNumber();
std::uint32_t RegistryNodeNumber();

// The program's own file name as the block carries it: lower case, ending in ".exe", at most
// 33 characters.
void ProgramFileName(const char* modulePath, char* out, int outSize);

}  // namespace kqoapi
