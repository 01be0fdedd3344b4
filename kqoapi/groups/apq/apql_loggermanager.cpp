/*
 * Builds the process's one logger manager in static storage and runs what hangs off it: loggers,
 * the thread-to-logger map, categories and default levels. The shorthand initSingleton overloads
 * go through initWith to the one that takes a configuration, which runs behind a once flag. Log
 * calls find their logger by thread; category names pass through the optional filter, then into a
 * registry with an optional size limit. Where both logger locks are held, the set's lock is taken
 * before the thread map's. Default levels travel as one atomic word, so their four values change
 * together.
 */
#include "kqoapi/groups/apq/apql_loggermanager.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "kqoapi/groups/apq/apql_recordpool.h"
#include "kqoapi/groups/ctq/ctqfi_vfunc1m1.h"
#include "kqoapi/groups/ctq/ctqmt_lockguard.h"
#include "kqoapi/groups/ctq/ctqmt_once.h"
#include "kqoapi/groups/ctq/ctqmt_readerwriterlockguard.h"
#include "kqoapi/groups/ctq/ctqmt_threadutil.h"
#include "kqoapi/groups/fnd/fndma_deallocatorguard.h"
#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {
namespace {

using PublishAll =
    ctqfi_Vfunc1M1<apql_LoggerManager, void (apql_LoggerManager::*)(apql_Transmission::Cause),
                   apql_Transmission::Cause>;

// The manager lives in static storage that is never released: its address
// stays valid for a pointer read just before the exit handler clears it.
constinit ctqmt_Once g_once;
// Null until the object is fully built and again from the moment the exit handler starts, so
// singleton() never yields a half-made manager.
std::atomic<apql_LoggerManager*> g_singleton{nullptr};
// Raw bytes rather than an object, so no destructor is registered for it; destroySingleton calls
// the destructor by hand.
alignas(apql_LoggerManager) unsigned char g_storage[sizeof(apql_LoggerManager)];

// Turns a null from the allocator into bad_alloc, so callers can build into the block without a
// test of their own.
void* allocateBlock(fndma_Allocator* allocator, std::size_t size) {
    void* block = allocator->allocate(static_cast<int>(size));
    if (block == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
    return block;
}

// Packs the levels a byte each, record lowest: 1, 2, 3 and 4 give 0x04030201. Only the low eight
// bits survive, so levels must lie in 0..255; 256 would come back as 0.
std::uint32_t packLevels(int recordLevel, int passLevel, int triggerLevel, int triggerAllLevel) {
    const auto byte = [](int level) { return static_cast<std::uint32_t>(level & 0xFF); };
    return byte(recordLevel) | byte(passLevel) << 8 | byte(triggerLevel) << 16 |
           byte(triggerAllLevel) << 24;
}

apql_LoggerManager::DefaultThresholdLevels unpackLevels(std::uint32_t word) {
    const auto level = [word](int shift) { return static_cast<int>((word >> shift) & 0xFF); };
    return {level(0), level(8), level(16), level(24)};
}

std::uint32_t defaultsOf(const apql_LoggerManagerConfiguration& configuration) {
    const apql_LoggerManagerDefaults& defaults = configuration.defaults();
    return packLevels(defaults.defaultRecordLevel(), defaults.defaultPassLevel(),
                      defaults.defaultTriggerLevel(), defaults.defaultTriggerAllLevel());
}

}  // namespace

// ---- the singleton

apql_LoggerManager* apql_LoggerManager::initSingleton(apql_Observer* observer,
                                                      const Configuration& configuration,
                                                      fndma_Allocator* allocator) {
    FNDS_ASSERT(observer);
    // A null observer returns before the once flag is touched, so it does not use up the one
    // initialization.
    if (observer == nullptr) return singleton();
    ctqmt_OnceGuard once(&g_once);
    if (!once.enter()) {
        // A second call changes nothing: its observer and configuration are ignored, and the
        // caller gets what singleton() holds, which is null once the exit handler has run.
        std::fputs("APQL logger manager has already been initialized! \n", stderr);
        return singleton();
    }
    try {
        apql_LoggerManager* manager =
            new (g_storage) apql_LoggerManager(observer, configuration, allocator);
        // Exit handlers run in reverse order of registration, so statics finished before this
        // point are still alive when the manager is destroyed.
        std::atexit(&destroySingleton);
        g_singleton.store(manager);
    } catch (...) {
        // The constructor has thrown and cleaned up after itself; cancelling leaves the flag unset
        // for a later attempt.
        once.cancel();
        throw;
    }
    return singleton();
}

// Applies the items that are set to a fresh configuration and leaves the rest at its defaults. The
// pointers refer to the overloads' arguments, so they are good only for this call.
apql_LoggerManager* apql_LoggerManager::initWith(apql_Observer* observer, const Items& items,
                                                 fndma_Allocator* allocator) {
    Configuration configuration(allocator);
    if (items.filter != nullptr) configuration.setCategoryNameFilterCallback(*items.filter);
    if (items.callback != nullptr) configuration.setDefaultThresholdLevelsCallback(*items.callback);
    if (items.levels != nullptr) {
        // Invalid levels leave the defaults as they are.
        configuration.setDefaultThresholdLevelsIfValid(
            items.levels->recordLevel, items.levels->passLevel, items.levels->triggerLevel,
            items.levels->triggerAllLevel);
    }
    // The schema stands for the pair: populator is dereferenced on the strength of it, so an
    // overload that sets one must set both.
    if (items.userFieldsSchema != nullptr) {
        configuration.setUserFieldsSchema(*items.userFieldsSchema, *items.populator);
    }
    return initSingleton(observer, configuration, allocator);
}

apql_LoggerManager* apql_LoggerManager::initSingleton(apql_Observer* observer,
                                                      fndma_Allocator* allocator) {
    return initWith(observer, {}, allocator);
}

apql_LoggerManager* apql_LoggerManager::initSingleton(apql_Observer* observer,
                                                      const DefaultThresholdLevels& levels,
                                                      fndma_Allocator* allocator) {
    return initWith(observer, {.levels = &levels}, allocator);
}

apql_LoggerManager* apql_LoggerManager::initSingleton(apql_Observer* observer,
                                                      const OlderCategoryNameFilterCallback& filter,
                                                      fndma_Allocator* allocator) {
    return initWith(observer, {.filter = &filter}, allocator);
}

apql_LoggerManager* apql_LoggerManager::initSingleton(apql_Observer* observer,
                                                      const OlderCategoryNameFilterCallback& filter,
                                                      const DefaultThresholdLevels& levels,
                                                      fndma_Allocator* allocator) {
    // Designated initializers must follow the declaration order of Items, here filter before
    // levels; a new overload has to keep to it.
    return initWith(observer, {.filter = &filter, .levels = &levels}, allocator);
}

apql_LoggerManager* apql_LoggerManager::initSingleton(
    apql_Observer* observer, const DefaultThresholdLevelsCallback& callback,
    fndma_Allocator* allocator) {
    // The callback is not run here. It is asked for levels later, when setCategory makes a
    // category without explicit levels.
    return initWith(observer, {.callback = &callback}, allocator);
}

apql_LoggerManager* apql_LoggerManager::initSingleton(
    apql_Observer* observer, const DefaultThresholdLevelsCallback& callback,
    const DefaultThresholdLevels& levels, fndma_Allocator* allocator) {
    // Both may be given: the levels are what the callback finds in its arguments, and they stand
    // wherever it leaves a value alone.
    return initWith(observer, {.callback = &callback, .levels = &levels}, allocator);
}

apql_LoggerManager* apql_LoggerManager::initSingleton(
    apql_Observer* observer, const OlderCategoryNameFilterCallback& filter,
    const DefaultThresholdLevelsCallback& callback, fndma_Allocator* allocator) {
    return initWith(observer, {.filter = &filter, .callback = &callback}, allocator);
}

apql_LoggerManager* apql_LoggerManager::initSingleton(
    apql_Observer* observer, const OlderCategoryNameFilterCallback& filter,
    const DefaultThresholdLevelsCallback& callback, const DefaultThresholdLevels& levels,
    fndma_Allocator* allocator) {
    return initWith(observer, {.filter = &filter, .callback = &callback, .levels = &levels},
                    allocator);
}

apql_LoggerManager* apql_LoggerManager::initSingleton(apql_Observer* observer,
                                                      const fndm_Schema& userFieldsSchema,
                                                      const UserPopulatorCallback& populator,
                                                      fndma_Allocator* allocator) {
    return initWith(observer, {.userFieldsSchema = &userFieldsSchema, .populator = &populator},
                    allocator);
}

apql_LoggerManager* apql_LoggerManager::initSingleton(apql_Observer* observer,
                                                      const DefaultThresholdLevels& levels,
                                                      const fndm_Schema& userFieldsSchema,
                                                      const UserPopulatorCallback& populator,
                                                      fndma_Allocator* allocator) {
    return initWith(
        observer,
        {.levels = &levels, .userFieldsSchema = &userFieldsSchema, .populator = &populator},
        allocator);
}

apql_LoggerManager* apql_LoggerManager::initSingleton(apql_Observer* observer,
                                                      const OlderCategoryNameFilterCallback& filter,
                                                      const fndm_Schema& userFieldsSchema,
                                                      const UserPopulatorCallback& populator,
                                                      fndma_Allocator* allocator) {
    return initWith(
        observer,
        {.filter = &filter, .userFieldsSchema = &userFieldsSchema, .populator = &populator},
        allocator);
}

apql_LoggerManager* apql_LoggerManager::initSingleton(apql_Observer* observer,
                                                      const OlderCategoryNameFilterCallback& filter,
                                                      const DefaultThresholdLevels& levels,
                                                      const fndm_Schema& userFieldsSchema,
                                                      const UserPopulatorCallback& populator,
                                                      fndma_Allocator* allocator) {
    return initWith(observer,
                    {.filter = &filter,
                     .levels = &levels,
                     .userFieldsSchema = &userFieldsSchema,
                     .populator = &populator},
                    allocator);
}

apql_LoggerManager* apql_LoggerManager::initSingleton(
    apql_Observer* observer, const DefaultThresholdLevelsCallback& callback,
    const fndm_Schema& userFieldsSchema, const UserPopulatorCallback& populator,
    fndma_Allocator* allocator) {
    return initWith(
        observer,
        {.callback = &callback, .userFieldsSchema = &userFieldsSchema, .populator = &populator},
        allocator);
}

apql_LoggerManager* apql_LoggerManager::initSingleton(
    apql_Observer* observer, const DefaultThresholdLevelsCallback& callback,
    const DefaultThresholdLevels& levels, const fndm_Schema& userFieldsSchema,
    const UserPopulatorCallback& populator, fndma_Allocator* allocator) {
    return initWith(observer,
                    {.callback = &callback,
                     .levels = &levels,
                     .userFieldsSchema = &userFieldsSchema,
                     .populator = &populator},
                    allocator);
}

apql_LoggerManager* apql_LoggerManager::initSingleton(
    apql_Observer* observer, const OlderCategoryNameFilterCallback& filter,
    const DefaultThresholdLevelsCallback& callback, const fndm_Schema& userFieldsSchema,
    const UserPopulatorCallback& populator, fndma_Allocator* allocator) {
    return initWith(observer,
                    {.filter = &filter,
                     .callback = &callback,
                     .userFieldsSchema = &userFieldsSchema,
                     .populator = &populator},
                    allocator);
}

apql_LoggerManager* apql_LoggerManager::initSingleton(
    apql_Observer* observer, const OlderCategoryNameFilterCallback& filter,
    const DefaultThresholdLevelsCallback& callback, const DefaultThresholdLevels& levels,
    const fndm_Schema& userFieldsSchema, const UserPopulatorCallback& populator,
    fndma_Allocator* allocator) {
    return initWith(observer,
                    {.filter = &filter,
                     .callback = &callback,
                     .levels = &levels,
                     .userFieldsSchema = &userFieldsSchema,
                     .populator = &populator},
                    allocator);
}

apql_LoggerManager* apql_LoggerManager::singleton() {
    return g_singleton.load();
}

void apql_LoggerManager::destroySingleton() {
    // Cleared first, so a log call that starts after this finds null and falls back to standard
    // error. The exchange also makes a second call find nothing to destroy.
    apql_LoggerManager* manager = g_singleton.exchange(nullptr);
    if (manager != nullptr) manager->~apql_LoggerManager();
}

// ---- construction

apql_LoggerManager::apql_LoggerManager(apql_Observer* observer, const Configuration& configuration,
                                       fndma_Allocator* allocator)
    : d_allocator_p(fndma_Default::allocator(allocator)),
      d_observer_p(observer),
      d_nameFilter(configuration.categoryNameFilterCallback()),
      d_defaultThresholdLevelsCallback(configuration.defaultThresholdLevelsCallback()),
      d_defaultLevels(defaultsOf(configuration)),
      d_factoryLevels(defaultsOf(configuration)),
      d_userFieldsSchema(configuration.userFieldsSchema(), d_allocator_p),
      d_populator(configuration.userPopulatorCallback()),
      d_categoryManager(d_allocator_p),
      d_loggers(d_allocator_p),
      d_threadLoggers(d_allocator_p),
      d_publishAll(fndfr_Counted::create<PublishAll>(d_allocator_p, this,
                                                     &apql_LoggerManager::publishAllLoggers)),
      d_messageBufferSize(configuration.defaults().defaultLoggerBufferSize()),
      d_logOrder(configuration.logOrder()) {
    FNDS_ASSERT(observer);
    // Records a log call takes come from the manager's allocator when the
    // pool is first built here.
    apql_RecordPool::instance(d_allocator_p);
    // No destructor runs for an object whose constructor throws, so whatever loggers and buffer
    // exist by then are released in the handler.
    try {
        void* block = allocateBlock(d_allocator_p, sizeof(apql_FixedSizeRecordBuffer));
        fndma_DeallocatorGuard blockGuard(block, d_allocator_p);
        d_recordBuffer_p = new (block) apql_FixedSizeRecordBuffer(
            configuration.defaults().defaultRecordBufferSize(), d_allocator_p);
        blockGuard.release();
        d_logger_p = allocateLogger(d_recordBuffer_p);
        const DefaultThresholdLevels levels = defaultLevels();
        // The category with the empty name is what setCategory falls back to when the registry is
        // full. It bypasses the filter, takes the default levels without asking the callback, and
        // counts toward the limit.
        d_defaultCategory_p = d_categoryManager.addCategory(
            "", levels.recordLevel, levels.passLevel, levels.triggerLevel, levels.triggerAllLevel);
    } catch (...) {
        destroyLoggers();
        throw;
    }
}

apql_LoggerManager::~apql_LoggerManager() {
    FNDS_ASSERT(d_logger_p);
    FNDS_ASSERT(d_recordBuffer_p);
    FNDS_ASSERT(d_defaultCategory_p);
    FNDS_ASSERT(d_allocator_p);
    FNDS_ASSERT(0 < d_loggers.size());
    FNDS_ASSERT(-1 <= static_cast<int>(d_maxNumCategoriesMinusOne.load()));
    destroyLoggers();
}

// Serves the destructor and a failed constructor, so it copes with a missing buffer and an empty
// set. Loggers go first, because each empties its record buffer as it dies; buffers that callers
// passed to allocateLogger must therefore also still exist here.
void apql_LoggerManager::destroyLoggers() {
    for (apql_Logger* logger : d_loggers) deleteLogger(logger);
    d_loggers.clear();
    d_threadLoggers.clear();
    d_logger_p = nullptr;
    if (d_recordBuffer_p != nullptr) {
        d_recordBuffer_p->~apql_FixedSizeRecordBuffer();
        d_allocator_p->deallocate(d_recordBuffer_p);
        d_recordBuffer_p = nullptr;
    }
}

// ---- loggers

apql_Logger& apql_LoggerManager::getLogger() {
    const int thread = ctqmt_ThreadUtil::selfId();
    ctqmt_ReadLockGuard guard(&d_threadLoggersLock);
    const auto entry = d_threadLoggers.find(thread);
    // A thread without an entry shares the default logger, so in a program that does not call
    // setLogger all threads log to one buffer.
    return entry == d_threadLoggers.end() ? *d_logger_p : *entry->second;
}

void apql_LoggerManager::setLogger(apql_Logger* logger) {
    const int thread = ctqmt_ThreadUtil::selfId();
    if (logger == nullptr) {
        ctqmt_WriteLockGuard guard(&d_threadLoggersLock);
        d_threadLoggers.erase(thread);
        return;
    }
    // The logger set stays locked until the entry is in: a logger
    // deallocated meanwhile is then known to be gone, or its entry is purged
    // with it.
    ctqmt_ReadLockGuard loggersGuard(&d_loggersLock);
    // Only the address is compared, so a pointer that is not in the set is turned away without
    // being followed.
    const bool isKnown = d_loggers.contains(logger);
    FNDS_ASSERT(isKnown);
    if (!isKnown) return;
    ctqmt_WriteLockGuard guard(&d_threadLoggersLock);
    d_threadLoggers.insert_or_assign(thread, logger);
}

apql_Logger* apql_LoggerManager::allocateLogger(apql_RecordBuffer* recordBuffer) {
    return allocateLogger(recordBuffer, d_messageBufferSize, d_observer_p);
}

apql_Logger* apql_LoggerManager::allocateLogger(apql_RecordBuffer* recordBuffer,
                                                int messageBufferSize) {
    return allocateLogger(recordBuffer, messageBufferSize, d_observer_p);
}

apql_Logger* apql_LoggerManager::allocateLogger(apql_RecordBuffer* recordBuffer,
                                                apql_Observer* observer) {
    return allocateLogger(recordBuffer, d_messageBufferSize, observer);
}

// Builds the logger in a block from the manager's allocator and enters it into the set, which
// makes it visible to publishAllLoggers, setLogger and the final cleanup. The manager owns the
// logger but not recordBuffer or observer, which must outlive it.
apql_Logger* apql_LoggerManager::allocateLogger(apql_RecordBuffer* recordBuffer,
                                                int messageBufferSize, apql_Observer* observer) {
    FNDS_ASSERT(recordBuffer);
    FNDS_ASSERT(observer);
    FNDS_ASSERT(0 < messageBufferSize);
    if (recordBuffer == nullptr || observer == nullptr || messageBufferSize <= 0) return nullptr;

    void* block = allocateBlock(d_allocator_p, sizeof(apql_Logger));
    fndma_DeallocatorGuard blockGuard(block, d_allocator_p);
    apql_Logger* logger =
        new (block) apql_Logger(observer, recordBuffer, &d_userFieldsSchema, d_populator,
                                d_publishAll, messageBufferSize, d_logOrder, d_allocator_p);
    blockGuard.release();
    try {
        ctqmt_WriteLockGuard guard(&d_loggersLock);
        d_loggers.insert(logger);
    } catch (...) {
        // By now the guard has let go of the block, and a logger outside the set would be missed
        // by destroyLoggers, so it is deleted here.
        deleteLogger(logger);
        throw;
    }
    return logger;
}

void apql_LoggerManager::deallocateLogger(apql_Logger* logger) {
    FNDS_ASSERT(logger);
    // The default logger is refused: threads without an entry depend on it until the manager goes.
    FNDS_ASSERT(logger != d_logger_p);
    if (logger == nullptr || logger == d_logger_p) return;
    std::size_t removed = 0;
    {
        // The write lock waits for a running publishAllLoggers, which holds the read lock for its
        // whole pass; after the erase no later pass can reach the logger.
        ctqmt_WriteLockGuard guard(&d_loggersLock);
        removed = d_loggers.erase(logger);
    }
    FNDS_ASSERT(1 == removed);
    // The erase decides who deletes: of two threads passing the same logger, one gets 1 and goes
    // on, the other gets 0 and stops.
    if (removed == 0) return;
    {
        ctqmt_WriteLockGuard guard(&d_threadLoggersLock);
        std::erase_if(d_threadLoggers,
                      [logger](const auto& entry) { return entry.second == logger; });
    }
    deleteLogger(logger);
}

// Undoes the placement new in allocateLogger: destroy, then free with the same allocator. Callers
// see to it that neither the set nor the thread map uses the pointer afterwards.
void apql_LoggerManager::deleteLogger(apql_Logger* logger) {
    logger->~apql_Logger();
    d_allocator_p->deallocate(logger);
}

void apql_LoggerManager::publishAllLoggers(apql_Transmission::Cause cause) {
    // Reached through d_publishAll when a record meets its trigger-all level. The read lock keeps
    // each logger in place while it publishes, so an observer called from here must not add or
    // remove loggers: that would wait for the write lock on the same thread.
    ctqmt_ReadLockGuard guard(&d_loggersLock);
    for (apql_Logger* logger : d_loggers) logger->publish(cause);
}

// ---- categories

const char* apql_LoggerManager::filterName(const char* categoryName, apql_String* storage) const {
    // The result points either at the caller's name or into storage, so storage has to live as
    // long as the result is used.
    if (!d_nameFilter.isSet()) return categoryName;
    // Storage of the caller's own: callers on several threads filter at once.
    storage->clear();
    d_nameFilter(storage, categoryName);
    return storage->c_str();
}

bool apql_LoggerManager::isFull() const {
    // The stored value is the limit minus one, so "greater than" means "at least the limit": for a
    // limit of 3 it holds 2, and a length of 3 is full while 2 is not. For no limit it holds
    // 4294967295, which no int length exceeds.
    return static_cast<std::uint32_t>(d_categoryManager.length()) >
           d_maxNumCategoriesMinusOne.load();
}

apql_Category* apql_LoggerManager::addFiltered(const char* name, int recordLevel, int passLevel,
                                               int triggerLevel, int triggerAllLevel) {
    if (!apql_Category::areValidLevels(recordLevel, passLevel, triggerLevel, triggerAllLevel)) {
        return nullptr;
    }
    // Test and insert are one step under this mutex; otherwise two threads could both see the last
    // free place and both add a category.
    ctqmt_LockGuard<ctqmt_Mutex> guard(&d_addMutex);
    if (isFull()) return nullptr;
    return d_categoryManager.addCategory(name, recordLevel, passLevel, triggerLevel,
                                         triggerAllLevel);
}

apql_Category* apql_LoggerManager::lookupCategory(const char* categoryName) {
    FNDS_ASSERT(categoryName);
    if (categoryName == nullptr) return nullptr;
    apql_String storage(d_allocator_p);
    // Filtered as on insertion, or a category stored under its filtered name would not be found.
    return d_categoryManager.lookupCategory(filterName(categoryName, &storage));
}

const apql_Category* apql_LoggerManager::lookupCategory(const char* categoryName) const {
    return const_cast<apql_LoggerManager*>(this)->lookupCategory(categoryName);
}

apql_Category* apql_LoggerManager::addCategory(const char* categoryName, int recordLevel,
                                               int passLevel, int triggerLevel,
                                               int triggerAllLevel) {
    FNDS_ASSERT(categoryName);
    if (categoryName == nullptr) return nullptr;
    apql_String storage(d_allocator_p);
    // Unlike in setCategory, a null result is passed on as it is: no second lookup and no fallback
    // to the default category.
    return addFiltered(filterName(categoryName, &storage), recordLevel, passLevel, triggerLevel,
                       triggerAllLevel);
}

const apql_Category* apql_LoggerManager::setCategory(const char* categoryName) {
    FNDS_ASSERT(categoryName);
    if (categoryName == nullptr) return nullptr;
    apql_String storage(d_allocator_p);
    const char* name = filterName(categoryName, &storage);
    if (apql_Category* category = d_categoryManager.lookupCategory(name)) return category;
    // An early way out that spares the callback; addFiltered repeats the test under its mutex, and
    // that one decides.
    if (isFull()) return d_defaultCategory_p;

    DefaultThresholdLevels levels = defaultLevels();
    DefaultThresholdLevelsCallback callback;
    {
        // Copied under the lock and called outside it, so a callback may itself call
        // setDefaultThresholdLevelsCallback without blocking on this mutex.
        ctqmt_LockGuard<ctqmt_Mutex> guard(&d_callbackMutex);
        callback = d_defaultThresholdLevelsCallback;
    }
    if (callback.isSet()) {
        // The arguments already hold the defaults, so a callback that writes only the pass level
        // leaves the other three at theirs.
        callback(&levels.recordLevel, &levels.passLevel, &levels.triggerLevel,
                 &levels.triggerAllLevel, name);
    }
    if (!apql_Category::areValidLevels(levels.recordLevel, levels.passLevel, levels.triggerLevel,
                                       levels.triggerAllLevel)) {
        // Bad levels from the callback give null, and the name stays unregistered, so the next
        // call asks again.
        return nullptr;
    }
    if (apql_Category* category = addFiltered(name, levels.recordLevel, levels.passLevel,
                                              levels.triggerLevel, levels.triggerAllLevel)) {
        return category;
    }
    // Another thread made it meanwhile, or filled the registry.
    apql_Category* category = d_categoryManager.lookupCategory(name);
    return category != nullptr ? category : d_defaultCategory_p;
}

apql_Category* apql_LoggerManager::setCategory(const char* categoryName, int recordLevel,
                                               int passLevel, int triggerLevel,
                                               int triggerAllLevel) {
    FNDS_ASSERT(categoryName);
    if (categoryName == nullptr ||
        !apql_Category::areValidLevels(recordLevel, passLevel, triggerLevel, triggerAllLevel)) {
        return nullptr;
    }
    apql_String storage(d_allocator_p);
    const char* name = filterName(categoryName, &storage);
    apql_Category* category = d_categoryManager.lookupCategory(name);
    if (category == nullptr) {
        category = addFiltered(name, recordLevel, passLevel, triggerLevel, triggerAllLevel);
        if (category != nullptr) return category;
        // Another thread made it meanwhile, or filled the registry.
        category = d_categoryManager.lookupCategory(name);
        // When the registry is full, the form with levels gives null instead of the default
        // category, whose levels would otherwise be overwritten below.
        if (category == nullptr) return nullptr;
    }
    // An existing category takes the new levels, also when another thread made it a moment ago;
    // the last caller wins.
    category->setLevels(recordLevel, passLevel, triggerLevel, triggerAllLevel);
    return category;
}

// ---- default threshold levels

apql_LoggerManager::DefaultThresholdLevels apql_LoggerManager::defaultLevels() const {
    return unpackLevels(d_defaultLevels.load());
}

int apql_LoggerManager::setDefaultThresholdLevels(int recordLevel, int passLevel, int triggerLevel,
                                                  int triggerAllLevel) {
    if (!apql_Category::areValidLevels(recordLevel, passLevel, triggerLevel, triggerAllLevel)) {
        return -1;
    }
    // Changes what later categories start with; those already made keep their levels.
    d_defaultLevels.store(packLevels(recordLevel, passLevel, triggerLevel, triggerAllLevel));
    return 0;
}

void apql_LoggerManager::resetDefaultThresholdLevels() {
    // The factory levels are the ones the manager was configured with, not a fixed built-in set.
    d_defaultLevels.store(d_factoryLevels);
}

void apql_LoggerManager::setCategoryThresholdsToCurrentDefaults(apql_Category* category) {
    FNDS_ASSERT(category);
    if (category == nullptr) return;
    const DefaultThresholdLevels levels = defaultLevels();
    category->setLevels(levels.recordLevel, levels.passLevel, levels.triggerLevel,
                        levels.triggerAllLevel);
}

void apql_LoggerManager::setCategoryThresholdsToFactoryDefaults(apql_Category* category) {
    FNDS_ASSERT(category);
    if (category == nullptr) return;
    const DefaultThresholdLevels levels = unpackLevels(d_factoryLevels);
    category->setLevels(levels.recordLevel, levels.passLevel, levels.triggerLevel,
                        levels.triggerAllLevel);
}

void apql_LoggerManager::setDefaultThresholdLevelsCallback(
    const DefaultThresholdLevelsCallback* callback) {
    // The same mutex under which setCategory copies the callback. Null stores an unset one, and
    // new categories then start from the default levels alone.
    ctqmt_LockGuard<ctqmt_Mutex> guard(&d_callbackMutex);
    d_defaultThresholdLevelsCallback =
        callback != nullptr ? *callback : DefaultThresholdLevelsCallback();
}

// This and the next three accessors each load the word anew, so values read one after another may
// straddle a change.
int apql_LoggerManager::defaultRecordThresholdLevel() const {
    return defaultLevels().recordLevel;
}

int apql_LoggerManager::defaultPassThresholdLevel() const {
    return defaultLevels().passLevel;
}

int apql_LoggerManager::defaultTriggerThresholdLevel() const {
    return defaultLevels().triggerLevel;
}

int apql_LoggerManager::defaultTriggerAllThresholdLevel() const {
    return defaultLevels().triggerAllLevel;
}

// ---- limits and the rest

void apql_LoggerManager::setMaxNumCategories(int n) {
    FNDS_ASSERT(0 <= n);
    // Without this test the subtraction would turn a negative number into a huge limit: -1 would
    // be stored as 4294967294.
    if (n < 0) return;
    // 0 wraps to all ones: no limit.
    d_maxNumCategoriesMinusOne.store(static_cast<std::uint32_t>(n) - 1u);
}

int apql_LoggerManager::maxNumCategories() const {
    // Undoes the offset: a stored 2 gives back 3, and the all-ones value wraps to 0, which reads
    // as no limit.
    return static_cast<int>(d_maxNumCategoriesMinusOne.load() + 1u);
}

int apql_LoggerManager::numCategories() const {
    return d_categoryManager.length();
}

const apql_LoggerManager::UserPopulatorCallback* apql_LoggerManager::userPopulatorCallback() const {
    // An unset callback is reported as null, so callers can test the pointer alone.
    return d_populator.isSet() ? &d_populator : nullptr;
}

}  // namespace OstraneLP
