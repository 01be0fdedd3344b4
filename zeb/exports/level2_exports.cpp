/*
 * Serves the program's level-2 calls on books it knows by handle. ZEBL2Create gives the handle,
 * and each later call finds the book from it again, so an unknown handle ends in 0, null or no
 * action. Counts and entries go through ReadBook, which holds the book's mutex for the length of
 * one read.
 */
#include <mutex>

#include "zeb/adapter/zeb_adapter.h"
#include "zeb/clients/client_registry.h"
#include "zeb/level2/level2_clients.h"
#include "zeb/zeb.h"

namespace {

using zeb::CZebLevel2Book;

zeb::FoundClient<CZebLevel2Book> FindBook(uint32_t handle) {
    return zeb::FindClient<CZebLevel2Book>(zeb::TheAdapter().ClientHandles(), handle);
}

// What read(book) gives, read under the book's lock; fallback for a handle that names no book.
template <typename Read, typename Result>
Result ReadBook(uint32_t handle, Read read, Result fallback) {
    const auto found = FindBook(handle);
    if (!found) return fallback;
    // Declared after found, so the mutex is let go before found, and whatever it holds on the
    // book, is destroyed.
    std::lock_guard lock(found.owner->Mutex());
    return read(*found.owner);
}

}  // namespace

extern "C" {

uint32_t ZEBL2Create(const char* symbol, ZEBDataCallback callback, uint32_t user) {
    if (symbol == nullptr) return 0;
    auto& adapter = zeb::TheAdapter();
    const auto handle =
        zeb::AddClientHandle(&adapter.ClientHandles(), adapter.Level2Books(), symbol,
                             zeb::CZebClientHandle::ProgramCallback(callback, user));
    return handle ? handle->Id() : 0;
}

int32_t ZEBL2Init(uint32_t handle) {
    const auto found = FindBook(handle);
    return found ? zeb::InitBook(zeb::TheAdapter(), found.owner) : 0;
}

void ZEBL2Release(uint32_t handle) {
    const auto found = zeb::TakeClient<CZebLevel2Book>(zeb::TheAdapter().ClientHandles(), handle);
    if (found) zeb::DetachBookClient(zeb::TheAdapter(), *found.owner, *found.handle);
}

int32_t ZEBL2BidCount(uint32_t handle) {
    return ReadBook(
        handle, [](const CZebLevel2Book& book) { return book.BidCount(); }, 0);
}

int32_t ZEBL2AskCount(uint32_t handle) {
    return ReadBook(
        handle, [](const CZebLevel2Book& book) { return book.AskCount(); }, 0);
}

L2_DATA* ZEBL2Bid(uint32_t handle, int32_t index) {
    // ReadBook deduces Result from the fallback alone: a bare nullptr would make it
    // std::nullptr_t, and the pointer Bid gives couldn't be returned as that. Hence the cast.
    return ReadBook(
        handle, [index](const CZebLevel2Book& book) { return book.Bid(index); },
        static_cast<L2_DATA*>(nullptr));
}

L2_DATA* ZEBL2Ask(uint32_t handle, int32_t index) {
    return ReadBook(
        handle, [index](const CZebLevel2Book& book) { return book.Ask(index); },
        static_cast<L2_DATA*>(nullptr));
}

}  // extern "C"
