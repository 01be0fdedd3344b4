/*
 * Keeps one handler per reply kind and calls it for a record of that kind. Kinds from -64 to 69
 * index a fixed array; others go through a hash map created when the first of them is registered.
 * Registration and dispatch choose between the two by the same range test, so a kind is always
 * sought where it was stored.
 */
#include <array>
#include <new>

#include "kqoapi/api/message_handler_exports.h"
#include "kqoapi/monitor/hash_map.h"
#include "kqoapi/monitor/wire_words.h"

namespace {

constexpr int kLowestDirectKind = -64;
constexpr int kHighestDirectKind = 69;
constexpr long kMapBuckets = 37;
constexpr int kNoEntry = -1943;
constexpr int kNoHandler = -1977;

struct HandlerEntry {
    int kind;
    KqoMsgHandler handler;
};

// Small kinds, the administrative negative ones among them, are looked up directly; the rest
// are few and sparse.
std::array<KqoMsgHandler, kHighestDirectKind - kLowestDirectKind + 1> g_direct{};
kqoapi::HashMap* g_map = nullptr;

bool IsDirect(int kind) {
    return kind >= kLowestDirectKind && kind <= kHighestDirectKind;
}

KqoMsgHandler& DirectSlot(int kind) {
    // Kind -64 gives index 0, kind 0 index 64 and kind 69 index 133, the last. Callers must check
    // IsDirect first.
    return g_direct[static_cast<std::size_t>(kind - kLowestDirectKind)];
}

}  // namespace

extern "C" int kqo_add_msg_handler(int kind, KqoMsgHandler handler) {
    if (IsDirect(kind)) {
        DirectSlot(kind) = handler;
        return 0;
    }
    if (g_map == nullptr) g_map = kqoapi::HashMapCreate(kMapBuckets);
    if (g_map == nullptr) return 0;
    // A known kind is updated in place. A null handler leaves its entry in the map, and dispatch
    // then reports kNoHandler.
    if (auto* entry = static_cast<HandlerEntry*>(kqoapi::cHashMap(g_map, kind))) {
        entry->handler = handler;
        return 0;
    }
    // Entries live as long as the process: dispatch may come at any time.
    auto* entry = new (std::nothrow) HandlerEntry{kind, handler};
    if (entry == nullptr) return kNoEntry;
    if (kqoapi::HashMapInsert(g_map, kind, entry) != 0) {
        // The map didn't take the entry, so it is still owned here.
        delete entry;
        return kNoEntry;
    }
    return 0;
}

extern "C" int kqo_dispatch_msg(void* record) {
    if (record == nullptr) return kNoHandler;
    const int kind = kqoapi::ReadHostWord(static_cast<const unsigned char*>(record) + 4);
    KqoMsgHandler handler = nullptr;
    if (IsDirect(kind)) {
        handler = DirectSlot(kind);
    } else if (g_map != nullptr) {
        const auto* entry = static_cast<const HandlerEntry*>(kqoapi::cHashMap(g_map, kind));
        if (entry != nullptr) handler = entry->handler;
    }
    if (handler == nullptr) return kNoHandler;
    handler(record);
    return 0;
}
