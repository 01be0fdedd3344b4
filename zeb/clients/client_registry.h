#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "zeb/adapter/handle_table.h"
#include "zeb/adapter/object_list.h"
#include "zeb/clients/client_handle.h"
#include "zeb/clients/client_owner.h"

// Handles on the owners of one family (quotes, level-2 books, option chains): the steps every
// family's create, find and release share. Lock order: the object lists' and the handle table's
// locks are leaves, taken while an owner is locked or not, and nothing is locked under them (a
// list's match functions read only what an owner keeps atomic or fixed).
namespace zeb {

// A handle of the table with its owner, when the owner is of the family asked for.
template <typename Owner>
struct FoundClient {
    std::shared_ptr<CZebClientHandle> handle;
    std::shared_ptr<Owner> owner;
    explicit operator bool() const { return owner != nullptr; }
};

// A new handle on the owner of symbol (found, or made and listed), registered with the owner and,
// for a handle the program gets, in the table (null then when the table has no id left). A handle
// the adapter keeps for itself (handles null) has no id and lives as long as its holder keeps it.
template <typename Owner>
std::shared_ptr<CZebClientHandle> AddClientHandle(HandleTable<CZebClientHandle>* handles,
                                                  ObjectList<Owner>& owners,
                                                  std::string_view symbol,
                                                  const CZebClientHandle::Listener& listener) {
    for (;;) {
        const std::shared_ptr<Owner> owner = owners.FindOrAdd(
            [&](const Owner& listed) { return !listed.Retired() && listed.Symbol() == symbol; },
            [&] { return std::make_shared<Owner>(std::string(symbol)); });
        std::lock_guard lock(owner->Mutex());
        // Its last handle went between the search and the lock: a new owner takes the symbol.
        if (owner->Retired()) continue;
        auto handle = std::make_shared<CZebClientHandle>(owner, listener);
        if (handles != nullptr) {
            const std::uint32_t id = handles->Add(handle);
            if (id == 0) return nullptr;
            handle->SetId(id);
        }
        owner->AddClient(handle);
        return handle;
    }
}

// The handle id names in the table, with its owner, when that is of family Owner.
template <typename Owner>
FoundClient<Owner> FindClient(const HandleTable<CZebClientHandle>& handles, std::uint32_t id) {
    std::shared_ptr<CZebClientHandle> handle = handles.Find(id);
    if (!handle) return {};
    std::shared_ptr<Owner> owner = std::dynamic_pointer_cast<Owner>(handle->Owner());
    if (!owner) return {};
    return {std::move(handle), std::move(owner)};
}

// Like FindClient, and takes the handle out of the table; of two threads releasing one handle
// only one gets it.
template <typename Owner>
FoundClient<Owner> TakeClient(HandleTable<CZebClientHandle>& handles, std::uint32_t id) {
    FoundClient<Owner> found = FindClient<Owner>(handles, id);
    if (!found || !handles.Remove(id)) return {};
    return found;
}

// Takes a handle off its owner, which calls it no more. When it was the last, the owner is
// retired, onRetire() runs under its lock, and the owner leaves the list; true then.
template <typename Owner, typename OnRetire>
bool DetachClient(ObjectList<Owner>& owners, Owner& owner, CZebClientHandle& handle,
                  OnRetire onRetire) {
    {
        std::lock_guard lock(owner.Mutex());
        handle.Silence();
        if (owner.RemoveClient(handle) != 0 || owner.Retired()) return false;
        owner.Retire();
        onRetire();
    }
    owners.Remove(&owner);
    return true;
}

}  // namespace zeb
