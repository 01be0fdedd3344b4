/*
 * Keeps one process-wide block of tagged entries that is copied behind requests as their trailer.
 * RebuildIdentityBlock clears it and appends the entries in a fixed order, and the lookups walk
 * them by their stored lengths. The two head words, byte length and entry count, are the only
 * record of what the block holds, so whatever adds an entry must update both. The pointers handed
 * out lead into the shared block itself, so a write through them shows in later trailers.
 */
#include "kqoapi/request/identity_block.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kqoapi/monitor/send_request.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/registry/registry_store.h"
#include "kqoapi/registry/terminal_services.h"
#include "platform/base/process/module_path.h"

namespace kqoapi {
namespace {

constexpr long kHeadSize = 8;
// A 2-byte program kind followed by the 34-byte name field.
constexpr int kProgramValueSize = 36;
constexpr int kProgramNameSize = 34;  // 33 characters and the NUL
constexpr std::size_t kRegistryTextLimit = 64;
// No tool program of the vendor's is known on this platform, so every program counts as an
// outside application.
constexpr std::int16_t kOutsideApplication = -1;

unsigned char g_block[kIdentityBlockSize];
bool g_stampPrepared = false;
int g_identityMode = 0;

// Only the low 16 bits are kept, high byte first, so -1 is written as FF FF.
void WriteShort(unsigned char* p, int value) {
    p[0] = static_cast<unsigned char>((value >> 8) & 0xFF);
    p[1] = static_cast<unsigned char>(value & 0xFF);
}

int ReadShort(const unsigned char* p) {
    return p[0] << 8 | p[1];
}

// Appends an entry behind the last one and counts it in the head.
unsigned char* AddEntry(int tag, int length) {
    // The entry's position must be taken before the head changes, as the length is computed from
    // it. On an empty block the first word is 4 and the entry starts at byte 8; a 4-byte value
    // then raises the word to 12 and the next entry starts at 16.
    const long used = IdentityBlockLength();
    unsigned char* entry = g_block + used;
    WriteShort(entry, tag);
    WriteShort(entry + 2, length);
    std::memset(entry + 4, 0, static_cast<std::size_t>(length));
    WriteNetworkWord(g_block, ReadNetworkWord(g_block) + 4 + length);
    WriteNetworkWord(g_block + 4, ReadNetworkWord(g_block + 4) + 1);
    return entry + 4;
}

std::uint32_t UserInfoNumber(const char* name) {
    platform::ProfileStore& store = RegistryStore();
    store.Load();
    const RegistryRoot root =
        TerminalServicesMode() != 0 ? RegistryRoot::CurrentUser : RegistryRoot::LocalMachine;
    auto text = store.GetString(RegistrySection(root, kUserInfoKey), name);
    // A missing value reads as 0, and so does text that doesn't start with a number, because
    // strtoul finds no digits.
    if (!text) return 0;
    if (text->size() > kRegistryTextLimit) text->resize(kRegistryTextLimit);
    return static_cast<std::uint32_t>(std::strtoul(text->c_str(), nullptr, 10));
}

void PrepareStampHead() {
    if (g_stampPrepared) return;
    unsigned char* record = StampRecordBytes();
    WriteShort(record, kTagStamp);
    WriteShort(record + 2, 20);
    WriteShort(record + 4, 0);
    WriteShort(record + 6, 1);
    g_stampPrepared = true;
}

}  // namespace

void RebuildIdentityBlock() {
    std::memset(g_block, 0, sizeof g_block);
    // An empty block's first word is 4, since it counts the entry-count word but not itself.
    WriteNetworkWord(g_block, 4);
    WriteNetworkWord(g_block + 4, 0);
    if (const std::uint32_t user = RegistryUserNumber(); user != 0)
        WriteNetworkWord(AddEntry(kTagUserNumber, 4), static_cast<std::int32_t>(user));
    // Unlike the user entry, this one is added even for 0, so that a later refresh finds a place
    // to store the number.
    WriteNetworkWord(AddEntry(kTagNodeNumber, 4), static_cast<std::int32_t>(RegistryNodeNumber()));
    unsigned char* program = AddEntry(kTagProgram, kProgramValueSize);
    WriteShort(program, static_cast<std::uint16_t>(kOutsideApplication));
    ProgramFileName(platform::ExecutablePath().c_str(), reinterpret_cast<char*>(program + 2),
                    kProgramNameSize);
    PrepareStampHead();
}

const unsigned char* IdentityBlock() {
    return g_block;
}

unsigned char* IdentityBlockBytes() {
    return g_block;
}

long IdentityBlockLength() {
    // The stored length leaves out its own word, hence the 4 added back.
    return ReadNetworkWord(g_block) + 4L;
}

unsigned char* FindIdentityEntry(int tag) {
    const long end = IdentityBlockLength();
    const int count = ReadNetworkWord(g_block + 4);
    long at = kHeadSize;
    // Both the count and the used length bound the walk, so an entry head is read only when its 4
    // bytes lie inside the used part.
    for (int i = 0; i < count && at + 4 <= end; ++i) {
        const int length = ReadShort(g_block + at + 2);
        if (ReadShort(g_block + at) == tag) return g_block + at + 4;
        at += 4 + length;
    }
    return nullptr;
}

int FirstIdentityTag() {
    return ReadNetworkWord(g_block + 4) > 0 ? ReadShort(g_block + kHeadSize) : 0;
}

int IdentityMode() {
    return g_identityMode;
}

void SetIdentityMode(int mode) {
    g_identityMode = mode;
}

std::uint32_t RegistryUserNumber() {
    return UserInfoNumber("UUID");
}

std::uint32_t RegistryNodeNumber() {
    return UserInfoNumber("NODEID");
}

// Reduces a path to its file name, so "/opt/Feed" and "C:\Bin\Feed.EXE" both give "feed.exe".
// Lower-casing comes before the suffix search, which would otherwise miss ".EXE". `outSize` must
// be at least 1.
void ProgramFileName(const char* modulePath, char* out, int outSize) {
    std::string name = modulePath == nullptr ? "" : modulePath;
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t exe = name.find(".exe");
    if (exe == std::string::npos) {
        name += ".exe";
    } else {
        // Whatever follows the first ".exe" is dropped.
        name.resize(exe + 4);
    }
    const std::size_t limit = static_cast<std::size_t>(outSize - 1);
    if (name.size() > limit) name.resize(limit);
    std::memset(out, 0, static_cast<std::size_t>(outSize));
    std::memcpy(out, name.data(), name.size());
}

}  // namespace kqoapi
