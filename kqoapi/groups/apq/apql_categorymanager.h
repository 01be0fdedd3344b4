#pragma once

#include <functional>
#include <map>
#include <vector>

#include "kqoapi/groups/apq/apql_category.h"
#include "kqoapi/groups/apq/apql_string.h"
#include "kqoapi/groups/ctq/ctqmt_readerwriterlock.h"
#include "kqoapi/groups/fnd/fndma_allocator.h"
#include "kqoapi/groups/fnd/fndma_stlallocator.h"

namespace OstraneLP {

// The registry of log categories: many threads look categories up, few add
// them. Categories are numbered 0..length-1 in order of creation and live, at
// a fixed address, until the registry goes. Names are compared as given.
class apql_CategoryManager {
public:
    // Categories, names and containers come from allocator (null: the default
    // allocator).
    explicit apql_CategoryManager(fndma_Allocator* allocator = nullptr);
    apql_CategoryManager(const apql_CategoryManager&) = delete;
    apql_CategoryManager& operator=(const apql_CategoryManager&) = delete;
    ~apql_CategoryManager();

    // A new category with the four levels; null when a level lies outside
    // 0..255 or the name is taken (the existing category is left as it was).
    // A null name is an assertion "categoryName". Throws what the allocator
    // throws, with nothing added.
    apql_Category* addCategory(const char* categoryName, int recordLevel, int passLevel,
                               int triggerLevel, int triggerAllLevel);

    // The category of that name, or null.
    apql_Category* lookupCategory(const char* categoryName);
    const apql_Category* lookupCategory(const char* categoryName) const;

    // The category of that name with the four levels, created when missing;
    // null, with nothing changed, when a level lies outside 0..255.
    apql_Category* setThresholdLevels(const char* categoryName, int recordLevel, int passLevel,
                                      int triggerLevel, int triggerAllLevel);

    int length() const;
    // The category created index-th (from 0); null outside 0..length-1.
    apql_Category* category(int index);
    const apql_Category* category(int index) const;

private:
    using Registry = std::map<apql_String, int, std::less<>,
                              fndma_StlAllocator<std::pair<const apql_String, int>>>;
    using Categories = std::vector<apql_Category*, fndma_StlAllocator<apql_Category*>>;

    // Steps of addCategory that run under the write lock, which the caller
    // holds and which is released here, on success or failure.
    apql_Category* addLocked(const char* categoryName, int recordLevel, int passLevel,
                             int triggerLevel, int triggerAllLevel);
    apql_Category* find(const char* categoryName) const;  // under a lock
    apql_Category* at(int index) const;

    fndma_Allocator* d_allocator_p;
    Registry d_registry;      // name to index in d_categories
    Categories d_categories;  // owned
    mutable ctqmt_ReaderWriterLock d_registryLock;
};

}  // namespace OstraneLP
