/*
 * Keeps log categories in a vector, in order of creation, and a map from each name to its index
 * there. Look-ups hold the registry lock for reading; additions hold it for writing and go through
 * addLocked, whose guard either keeps the new slot and map entry or takes both back. Pointers
 * handed out stay usable after the lock is released, because a category, once added, is destroyed
 * only with the registry. Levels are changed outside the lock, since each category holds them in
 * an atomic word.
 */
#include "kqoapi/groups/apq/apql_categorymanager.h"

#include <new>
#include <string_view>

#include "kqoapi/groups/fnd/fndma_deallocatorguard.h"
#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {
namespace {

// Holds the registry's write lock through an addition and releases it at the
// end; unless dismissed it first takes back the array slot and the registry
// entry that were added, so a failed addition leaves nothing behind.
template <class CATEGORIES, class REGISTRY>
class AddCategoryGuard {
public:
    // The lock must already be held for writing: the guard only releases it.
    AddCategoryGuard(CATEGORIES* categories, REGISTRY* registry, ctqmt_ReaderWriterLock* lock)
        : d_categories_p(categories), d_registry_p(registry), d_lock_p(lock) {
        FNDS_ASSERT(categories);
        FNDS_ASSERT(registry);
        FNDS_ASSERT(lock);
    }
    ~AddCategoryGuard() {
        if (!d_dismissed) {
            // The undoing comes before the unlock, so no other thread finds a name whose slot is
            // still null or already gone.
            if (d_hasEntry) d_registry_p->erase(d_entry);
            if (d_hasSlot) d_categories_p->pop_back();
        }
        d_lock_p->unlock();
    }
    AddCategoryGuard(const AddCategoryGuard&) = delete;
    AddCategoryGuard& operator=(const AddCategoryGuard&) = delete;

    void slotAdded() { d_hasSlot = true; }
    void entryAdded(typename REGISTRY::iterator entry) {
        d_entry = entry;
        d_hasEntry = true;
    }
    void dismiss() { d_dismissed = true; }

private:
    CATEGORIES* d_categories_p;
    REGISTRY* d_registry_p;
    ctqmt_ReaderWriterLock* d_lock_p;
    // Meaningful only once d_hasEntry is set.
    typename REGISTRY::iterator d_entry{};
    bool d_hasSlot = false;
    bool d_hasEntry = false;
    bool d_dismissed = false;
};

// A name (a null one is an assertion) and four levels in 0..255.
bool isAcceptable(const char* categoryName, int recordLevel, int passLevel, int triggerLevel,
                  int triggerAllLevel) {
    FNDS_ASSERT(categoryName);
    return categoryName != nullptr &&
           apql_Category::areValidLevels(recordLevel, passLevel, triggerLevel, triggerAllLevel);
}

}  // namespace

// d_allocator_p is declared first and so is set before the two containers that are built from it.
apql_CategoryManager::apql_CategoryManager(fndma_Allocator* allocator)
    : d_allocator_p(fndma_Default::allocator(allocator)),
      d_registry(d_allocator_p),
      d_categories(d_allocator_p) {}

apql_CategoryManager::~apql_CategoryManager() {
    FNDS_ASSERT(d_allocator_p);
    // Categories were built by placement new in blocks from the allocator, so each is destroyed
    // and its block given back in two steps. No lock is taken: other threads must be done with the
    // registry by now.
    for (apql_Category* category : d_categories) {
        category->~apql_Category();
        d_allocator_p->deallocate(category);
    }
}

apql_Category* apql_CategoryManager::addCategory(const char* categoryName, int recordLevel,
                                                 int passLevel, int triggerLevel,
                                                 int triggerAllLevel) {
    if (!isAcceptable(categoryName, recordLevel, passLevel, triggerLevel, triggerAllLevel)) {
        return nullptr;
    }
    d_registryLock.lockWrite();
    // The look-up runs under the same write lock as the addition, so two threads adding one name
    // cannot both find it missing.
    if (find(categoryName) != nullptr) {
        d_registryLock.unlock();
        return nullptr;
    }
    return addLocked(categoryName, recordLevel, passLevel, triggerLevel, triggerAllLevel);
}

// The name must be missing from the registry: emplace would otherwise return the existing entry,
// and a failure after that would erase it. Slot and map entry come first and the category last, so
// whatever throws on the way leaves the guard to undo just the steps reported to it.
apql_Category* apql_CategoryManager::addLocked(const char* categoryName, int recordLevel,
                                               int passLevel, int triggerLevel,
                                               int triggerAllLevel) {
    AddCategoryGuard<Categories, Registry> guard(&d_categories, &d_registry, &d_registryLock);
    // The new category's index is the length before the addition: with 3 categories present it
    // gets 3.
    const int index = static_cast<int>(d_categories.size());
    d_categories.push_back(nullptr);
    guard.slotAdded();
    guard.entryAdded(d_registry.emplace(apql_String(categoryName, d_allocator_p), index).first);

    void* block = d_allocator_p->allocate(static_cast<int>(sizeof(apql_Category)));
    if (block == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
    // Gives the block back if the constructor throws, for instance while copying the name.
    // Declared after guard, it is destroyed first, so this happens with the lock still held.
    fndma_DeallocatorGuard blockGuard(block, d_allocator_p);
    apql_Category* category = new (block) apql_Category(
        categoryName, recordLevel, passLevel, triggerLevel, triggerAllLevel, d_allocator_p);
    blockGuard.release();

    FNDS_ASSERT(0 == d_categories[index]);
    d_categories[index] = category;
    // From here on the guard only unlocks.
    guard.dismiss();
    return category;
}

apql_Category* apql_CategoryManager::lookupCategory(const char* categoryName) {
    FNDS_ASSERT(categoryName);
    if (categoryName == nullptr) return nullptr;
    d_registryLock.lockRead();
    apql_Category* category = find(categoryName);
    d_registryLock.unlock();
    return category;
}

const apql_Category* apql_CategoryManager::lookupCategory(const char* categoryName) const {
    return const_cast<apql_CategoryManager*>(this)->lookupCategory(categoryName);
}

apql_Category* apql_CategoryManager::setThresholdLevels(const char* categoryName, int recordLevel,
                                                        int passLevel, int triggerLevel,
                                                        int triggerAllLevel) {
    if (!isAcceptable(categoryName, recordLevel, passLevel, triggerLevel, triggerAllLevel)) {
        return nullptr;
    }
    // The reservation keeps every other writer out between the look-up and
    // the upgrade, so a missing name is still missing once this caller writes.
    d_registryLock.lockReadReserveWrite();
    apql_Category* category = find(categoryName);
    // The second look-up, made when the upgrade returns non-zero, keeps a name from being added
    // twice.
    if (category == nullptr && d_registryLock.upgradeToWriteLock() != 0) {
        category = find(categoryName);
    }
    if (category != nullptr) {
        d_registryLock.unlock();
    } else {
        // addLocked releases the write lock itself, so both branches leave the registry unlocked.
        category = addLocked(categoryName, recordLevel, passLevel, triggerLevel, triggerAllLevel);
    }
    FNDS_ASSERT(category);
    // Needed for a category that already existed; for a new one it stores the same levels again.
    category->setLevels(recordLevel, passLevel, triggerLevel, triggerAllLevel);
    return category;
}

int apql_CategoryManager::length() const {
    d_registryLock.lockRead();
    const int length = static_cast<int>(d_categories.size());
    d_registryLock.unlock();
    return length;
}

apql_Category* apql_CategoryManager::category(int index) {
    d_registryLock.lockRead();
    apql_Category* category = at(index);
    d_registryLock.unlock();
    return category;
}

const apql_Category* apql_CategoryManager::category(int index) const {
    return const_cast<apql_CategoryManager*>(this)->category(index);
}

apql_Category* apql_CategoryManager::find(const char* categoryName) const {
    // The map's std::less<> compares a string_view with the stored names directly, so no
    // apql_String is allocated for a look-up.
    const auto entry = d_registry.find(std::string_view(categoryName));
    return entry == d_registry.end() ? nullptr : d_categories[entry->second];
}

apql_Category* apql_CategoryManager::at(int index) const {
    // The size is read here, so the caller must hold the lock across both the check and the
    // access.
    if (index < 0 || index >= static_cast<int>(d_categories.size())) return nullptr;
    return d_categories[index];
}

}  // namespace OstraneLP
