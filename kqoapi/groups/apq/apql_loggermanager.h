#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "kqoapi/groups/apq/apql_category.h"
#include "kqoapi/groups/apq/apql_categorymanager.h"
#include "kqoapi/groups/apq/apql_fixedsizerecordbuffer.h"
#include "kqoapi/groups/apq/apql_logger.h"
#include "kqoapi/groups/apq/apql_loggermanagerconfiguration.h"
#include "kqoapi/groups/apq/apql_observer.h"
#include "kqoapi/groups/apq/apql_recordbuffer.h"
#include "kqoapi/groups/apq/apql_string.h"
#include "kqoapi/groups/apq/apql_transmission.h"
#include "kqoapi/groups/ctq/ctqmt_mutex.h"
#include "kqoapi/groups/ctq/ctqmt_readerwriterlock.h"
#include "kqoapi/groups/fnd/fndm_schema.h"
#include "kqoapi/groups/fnd/fndma_allocator.h"
#include "kqoapi/groups/fnd/fndma_stlallocator.h"

namespace OstraneLP {

// The process's one logger manager: the category registry, the default
// logger over a default record buffer, further loggers made on request, the
// logger each thread logs through, and the default threshold levels of new
// categories. It is made by the first initSingleton and destroyed at process
// exit; until then and from then on, log calls of apql_Log go to standard
// error under the category "UNINITIALIZED_LOGGER_MANAGER".
//
// Every operation may be called from any thread.
class apql_LoggerManager {
public:
    using Configuration = apql_LoggerManagerConfiguration;
    using UserPopulatorCallback = Configuration::UserPopulatorCallback;
    using CategoryNameFilterCallback = Configuration::CategoryNameFilterCallback;
    using OlderCategoryNameFilterCallback = Configuration::OlderCategoryNameFilterCallback;
    using DefaultThresholdLevelsCallback = Configuration::DefaultThresholdLevelsCallback;

    // Four threshold levels for the initialisers below, each to lie in
    // 0..255.
    struct DefaultThresholdLevels {
        int recordLevel;
        int passLevel;
        int triggerLevel;
        int triggerAllLevel;
    };

    // Makes the manager from configuration, publishing to observer (which
    // must outlive every log call), and returns it. Its memory, and that of
    // the process-wide record pool when the pool does not exist yet, comes
    // from allocator (null: the default allocator), which must therefore
    // serve until the process ends. A second call writes "APQL logger
    // manager has already been initialized! " and a newline to standard
    // error and returns the manager there is (null once it is gone at exit),
    // changing nothing. A null observer is an assertion; past a handler that
    // returns, nothing is made and the result is the manager there is.
    static apql_LoggerManager* initSingleton(apql_Observer* observer,
                                             const Configuration& configuration,
                                             fndma_Allocator* allocator = nullptr);

    // The same from a default configuration with the items given: an older
    // category-name filter, a default-threshold-levels callback, default
    // levels (ignored unless all four lie in 0..255), a user-fields schema
    // with its populator.
    static apql_LoggerManager* initSingleton(apql_Observer* observer,
                                             fndma_Allocator* allocator = nullptr);
    static apql_LoggerManager* initSingleton(apql_Observer* observer,
                                             const DefaultThresholdLevels& levels,
                                             fndma_Allocator* allocator = nullptr);
    static apql_LoggerManager* initSingleton(apql_Observer* observer,
                                             const OlderCategoryNameFilterCallback& filter,
                                             fndma_Allocator* allocator = nullptr);
    static apql_LoggerManager* initSingleton(apql_Observer* observer,
                                             const OlderCategoryNameFilterCallback& filter,
                                             const DefaultThresholdLevels& levels,
                                             fndma_Allocator* allocator = nullptr);
    static apql_LoggerManager* initSingleton(apql_Observer* observer,
                                             const DefaultThresholdLevelsCallback& callback,
                                             fndma_Allocator* allocator = nullptr);
    static apql_LoggerManager* initSingleton(apql_Observer* observer,
                                             const DefaultThresholdLevelsCallback& callback,
                                             const DefaultThresholdLevels& levels,
                                             fndma_Allocator* allocator = nullptr);
    static apql_LoggerManager* initSingleton(apql_Observer* observer,
                                             const OlderCategoryNameFilterCallback& filter,
                                             const DefaultThresholdLevelsCallback& callback,
                                             fndma_Allocator* allocator = nullptr);
    static apql_LoggerManager* initSingleton(apql_Observer* observer,
                                             const OlderCategoryNameFilterCallback& filter,
                                             const DefaultThresholdLevelsCallback& callback,
                                             const DefaultThresholdLevels& levels,
                                             fndma_Allocator* allocator = nullptr);
    static apql_LoggerManager* initSingleton(apql_Observer* observer,
                                             const fndm_Schema& userFieldsSchema,
                                             const UserPopulatorCallback& populator,
                                             fndma_Allocator* allocator = nullptr);
    static apql_LoggerManager* initSingleton(apql_Observer* observer,
                                             const DefaultThresholdLevels& levels,
                                             const fndm_Schema& userFieldsSchema,
                                             const UserPopulatorCallback& populator,
                                             fndma_Allocator* allocator = nullptr);
    static apql_LoggerManager* initSingleton(apql_Observer* observer,
                                             const OlderCategoryNameFilterCallback& filter,
                                             const fndm_Schema& userFieldsSchema,
                                             const UserPopulatorCallback& populator,
                                             fndma_Allocator* allocator = nullptr);
    static apql_LoggerManager* initSingleton(apql_Observer* observer,
                                             const OlderCategoryNameFilterCallback& filter,
                                             const DefaultThresholdLevels& levels,
                                             const fndm_Schema& userFieldsSchema,
                                             const UserPopulatorCallback& populator,
                                             fndma_Allocator* allocator = nullptr);
    static apql_LoggerManager* initSingleton(apql_Observer* observer,
                                             const DefaultThresholdLevelsCallback& callback,
                                             const fndm_Schema& userFieldsSchema,
                                             const UserPopulatorCallback& populator,
                                             fndma_Allocator* allocator = nullptr);
    static apql_LoggerManager* initSingleton(apql_Observer* observer,
                                             const DefaultThresholdLevelsCallback& callback,
                                             const DefaultThresholdLevels& levels,
                                             const fndm_Schema& userFieldsSchema,
                                             const UserPopulatorCallback& populator,
                                             fndma_Allocator* allocator = nullptr);
    static apql_LoggerManager* initSingleton(apql_Observer* observer,
                                             const OlderCategoryNameFilterCallback& filter,
                                             const DefaultThresholdLevelsCallback& callback,
                                             const fndm_Schema& userFieldsSchema,
                                             const UserPopulatorCallback& populator,
                                             fndma_Allocator* allocator = nullptr);
    static apql_LoggerManager* initSingleton(apql_Observer* observer,
                                             const OlderCategoryNameFilterCallback& filter,
                                             const DefaultThresholdLevelsCallback& callback,
                                             const DefaultThresholdLevels& levels,
                                             const fndm_Schema& userFieldsSchema,
                                             const UserPopulatorCallback& populator,
                                             fndma_Allocator* allocator = nullptr);

    // Whether the manager exists, and the manager (null when it does not).
    static bool isInitialized() { return singleton() != nullptr; }
    static apql_LoggerManager* singleton();

    apql_LoggerManager(const apql_LoggerManager&) = delete;
    apql_LoggerManager& operator=(const apql_LoggerManager&) = delete;

    // The logger set for the calling thread, else the default logger.
    apql_Logger& getLogger();
    // The calling thread logs through logger from now on; null goes back to
    // the default logger. A logger this manager did not allocate (or has
    // deallocated) is an assertion and changes nothing.
    void setLogger(apql_Logger* logger);

    // A new logger over recordBuffer, which the caller keeps and which must
    // outlive the logger; with this manager's observer and message buffer
    // size unless others are given. Null for a null buffer or observer or a
    // size of 0 or less (each an assertion). Throws what the allocator
    // throws, with nothing made.
    apql_Logger* allocateLogger(apql_RecordBuffer* recordBuffer);
    apql_Logger* allocateLogger(apql_RecordBuffer* recordBuffer, int messageBufferSize);
    apql_Logger* allocateLogger(apql_RecordBuffer* recordBuffer, apql_Observer* observer);
    apql_Logger* allocateLogger(apql_RecordBuffer* recordBuffer, int messageBufferSize,
                                apql_Observer* observer);
    // Destroys logger (its unpublished records are dropped); threads that
    // logged through it go back to the default logger. The default logger, or
    // one this manager does not hold, is an assertion and changes nothing.
    void deallocateLogger(apql_Logger* logger);

    // The category of that name (after the name filter), or null. A null
    // name is an assertion and gives null.
    apql_Category* lookupCategory(const char* categoryName);
    const apql_Category* lookupCategory(const char* categoryName) const;
    // A new category; null when a level lies outside 0..255, the name is
    // taken or the registry is full.
    apql_Category* addCategory(const char* categoryName, int recordLevel, int passLevel,
                               int triggerLevel, int triggerAllLevel);
    // The category of that name, made when missing with the levels of the
    // default-threshold-levels callback, else the current defaults. The
    // default category when the registry is full; null when the callback
    // gives a level outside 0..255 (nothing is made).
    const apql_Category* setCategory(const char* categoryName);
    // The category of that name with the levels given, made when missing;
    // null when a level lies outside 0..255 or the registry is full.
    apql_Category* setCategory(const char* categoryName, int recordLevel, int passLevel,
                               int triggerLevel, int triggerAllLevel);
    // The category named "", made with the manager.
    apql_Category* defaultCategory() { return d_defaultCategory_p; }

    // 0, or -1 with nothing changed unless all four lie in 0..255.
    int setDefaultThresholdLevels(int recordLevel, int passLevel, int triggerLevel,
                                  int triggerAllLevel);
    // The defaults the manager was made with.
    void resetDefaultThresholdLevels();
    // The category's levels := the current defaults, or the defaults the
    // manager was made with.
    void setCategoryThresholdsToCurrentDefaults(apql_Category* category);
    void setCategoryThresholdsToFactoryDefaults(apql_Category* category);
    // Null (or an empty callback) takes the current defaults again.
    void setDefaultThresholdLevelsCallback(const DefaultThresholdLevelsCallback* callback);
    int defaultRecordThresholdLevel() const;
    int defaultPassThresholdLevel() const;
    int defaultTriggerThresholdLevel() const;
    int defaultTriggerAllThresholdLevel() const;

    // At most n categories, the default one included; 0 means no limit. A
    // negative n is an assertion and changes nothing. Categories already
    // there stay.
    void setMaxNumCategories(int n);
    int maxNumCategories() const;
    int numCategories() const;

    // Every logger publishes its buffer.
    void publishAll() { publishAllLoggers(apql_Transmission::MANUAL_PUBLISH_ALL); }

    fndma_Allocator* allocator() const { return d_allocator_p; }
    // The populator of the configuration, null when it had none.
    const UserPopulatorCallback* userPopulatorCallback() const;

private:
    // What a convenience initialiser was given; null for what it was not.
    struct Items {
        const OlderCategoryNameFilterCallback* filter = nullptr;
        const DefaultThresholdLevelsCallback* callback = nullptr;
        const DefaultThresholdLevels* levels = nullptr;
        const fndm_Schema* userFieldsSchema = nullptr;
        const UserPopulatorCallback* populator = nullptr;
    };

    using Loggers = std::set<apql_Logger*, std::less<>, fndma_StlAllocator<apql_Logger*>>;
    using ThreadLoggers = std::map<int, apql_Logger*, std::less<>,
                                   fndma_StlAllocator<std::pair<const int, apql_Logger*>>>;

    static apql_LoggerManager* initWith(apql_Observer* observer, const Items& items,
                                        fndma_Allocator* allocator);
    static void destroySingleton();

    apql_LoggerManager(apql_Observer* observer, const Configuration& configuration,
                       fndma_Allocator* allocator);
    ~apql_LoggerManager();

    void publishAllLoggers(apql_Transmission::Cause cause);
    void deleteLogger(apql_Logger* logger);
    // Destroys every logger and the default record buffer.
    void destroyLoggers();
    // The name a category is filed under: categoryName itself without a
    // filter, else the filter's output, kept in storage.
    const char* filterName(const char* categoryName, apql_String* storage) const;
    bool isFull() const;
    // addCategory after the name filter, under d_addMutex so that the limit
    // holds with several threads adding at once.
    apql_Category* addFiltered(const char* name, int recordLevel, int passLevel, int triggerLevel,
                               int triggerAllLevel);
    DefaultThresholdLevels defaultLevels() const;

    fndma_Allocator* d_allocator_p;
    apql_Observer* d_observer_p;
    CategoryNameFilterCallback d_nameFilter;
    DefaultThresholdLevelsCallback d_defaultThresholdLevelsCallback;  // under d_callbackMutex
    mutable ctqmt_Mutex d_callbackMutex;
    std::atomic<std::uint32_t> d_defaultLevels;  // the four levels, a byte each
    const std::uint32_t d_factoryLevels;
    fndm_Schema d_userFieldsSchema;
    UserPopulatorCallback d_populator;
    apql_CategoryManager d_categoryManager;
    ctqmt_Mutex d_addMutex;
    std::atomic<std::uint32_t> d_maxNumCategoriesMinusOne{0xFFFFFFFFu};
    Loggers d_loggers;
    mutable ctqmt_ReaderWriterLock d_loggersLock;
    ThreadLoggers d_threadLoggers;
    mutable ctqmt_ReaderWriterLock d_threadLoggersLock;
    apql_Logger::PublishAllCallback d_publishAll;
    apql_FixedSizeRecordBuffer* d_recordBuffer_p = nullptr;
    apql_Logger* d_logger_p = nullptr;
    apql_Category* d_defaultCategory_p = nullptr;
    int d_messageBufferSize;
    Configuration::LogOrder d_logOrder;
};

}  // namespace OstraneLP
