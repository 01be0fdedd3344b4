// Each of these tests makes the process's one logger manager, or counts on
// there being none, and builds the process-wide record pool. CTest runs every
// test in a process of its own; by hand, run each alone with --gtest_filter
// and the rest with --gtest_filter=-*ProcessWide*.
#include "kqoapi/groups/apq/apql_loggermanager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "kqoapi/groups/apq/apql_log.h"
#include "kqoapi/groups/apq/apql_severity.h"
#include "kqoapi/groups/apq/tests/recording_observer.h"
#include "kqoapi/groups/ctq/ctqmt_threadutil.h"
#include "kqoapi/groups/ctq/tests/run_threads.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_logicerror.h"
#include "kqoapi/groups/fnd/fndtu_systemtime.h"

namespace OstraneLP {
namespace {

using ::testing::ElementsAre;
using Configuration = apql_LoggerManagerConfiguration;
using Cause = apql_Transmission::Cause;

// Made before the manager, so it goes after it at exit.
RecordingObserver& observer() {
    static RecordingObserver recording;
    return recording;
}

// Uses the same file name and line for every call, which the tests then look for in the published
// records.
void log(const apql_Category* category, int severity, const char* message) {
    apql_Log::logMessage(category, severity, "file.cpp", 12, message);
}

// A process has one manager, so a test that finds one already made cannot count on its settings.
// The fatal check in SetUp then keeps the test body from running.
class ApqlManagerProcessWide : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(apql_LoggerManager::isInitialized()) << "needs a process of its own";
        // The first call builds the static observer, so this must come before a test makes its
        // manager.
        observer();
    }
    // Makes the manager with the shared observer and checks that singleton() gives the same
    // object.
    static apql_LoggerManager& init(const Configuration& configuration = Configuration()) {
        apql_LoggerManager* manager = apql_LoggerManager::initSingleton(&observer(), configuration);
        EXPECT_EQ(manager, apql_LoggerManager::singleton());
        return *manager;
    }
};

// With the built-in levels only the pass level, 64, is above 0: severities 1 to 64 go straight to
// the observer, and 65 to 255 go nowhere.
TEST_F(ApqlManagerProcessWide, DefaultLevelsPassErrorsAndDropWarnings) {
    apql_LoggerManager& manager = init();
    EXPECT_EQ(manager.numCategories(), 1);
    EXPECT_STREQ(manager.defaultCategory()->categoryName(), "");
    const apql_Category* net = apql_Log::setCategory("net");
    ASSERT_NE(net, nullptr);
    // Asking again for a known name returns the same category, so callers may keep the pointer.
    EXPECT_EQ(apql_Log::setCategory("net"), net);
    EXPECT_EQ(manager.lookupCategory("net"), net);
    EXPECT_EQ(net->recordLevel(), 0);
    EXPECT_EQ(net->passLevel(), 64);
    EXPECT_EQ(net->triggerLevel(), 0);
    EXPECT_EQ(net->triggerAllLevel(), 0);

    const struct {
        int severity;
        bool passed;
    } cases[] = {{1, true},   {apql_Severity::FATAL, true}, {apql_Severity::ERROR, true},
                 {65, false}, {apql_Severity::WARN, false}, {apql_Severity::INFO, false},
                 {255, false}};
    for (const auto& test : cases) {
        // Rounded down here and up below to whole seconds, so the record's stamp must lie between
        // them: a call within second 10 gives 10000 <= stamp < 11000.
        const std::int64_t before = fndtu_SystemTime::now().seconds() * 1000;
        log(net, test.severity, "m");
        const std::int64_t after = (fndtu_SystemTime::now().seconds() + 1) * 1000;
        // Taking the records also empties the observer, so each round sees only its own.
        const std::vector<Published> published = observer().take();
        ASSERT_EQ(published.size(), test.passed ? 1u : 0u) << test.severity;
        if (!test.passed) continue;
        const Published& record = published[0];
        EXPECT_EQ(record.cause, apql_Transmission::PASSTHROUGH);
        EXPECT_EQ(record.index, 0);
        EXPECT_EQ(record.length, 1);
        EXPECT_EQ(record.message, "m");
        EXPECT_EQ(record.category, "net");
        EXPECT_EQ(record.fileName, "file.cpp");
        EXPECT_EQ(record.lineNumber, 12);
        EXPECT_EQ(record.severity, test.severity);
        EXPECT_EQ(record.threadID, ctqmt_ThreadUtil::selfId());
        EXPECT_GE(record.millisecondsSinceEpoch, before);
        EXPECT_LT(record.millisecondsSinceEpoch, after);
        EXPECT_EQ(record.numUserFields, 0);
    }
    // A record level of 0 stored nothing; a category of four zero levels
    // takes no valid severity at all.
    manager.getLogger().publish();
    const apql_Category* off = manager.setCategory("off", 0, 0, 0, 0);
    // Severity 1 is the most severe that may be logged, and even that lies above a level of 0.
    for (int severity = 1; severity < 256; ++severity) log(off, severity, "off");
    manager.publishAll();
    EXPECT_TRUE(observer().take().empty());
    // Every record went back to the pool (the sanitizer's leak check sees
    // the rest).
}

// Runs the same test once for each log order; the parameter goes into the configuration.
class ApqlManagerOrderProcessWide : public ApqlManagerProcessWide,
                                    public ::testing::WithParamInterface<Configuration::LogOrder> {
};

TEST_P(ApqlManagerOrderProcessWide, PublishesTheBufferInTheConfiguredOrder) {
    Configuration configuration;
    configuration.setLogOrder(GetParam());
    apql_LoggerManager& manager = init(configuration);
    // Record level 128 stores INFO (128) without publishing it, and trigger level 64 makes ERROR
    // (64) publish the buffer. The pass level of 0 keeps records from reaching the observer
    // directly.
    const apql_Category* io = manager.setCategory("io", 128, 0, 64, 0);
    ASSERT_NE(io, nullptr);
    log(io, apql_Severity::INFO, "i1");
    log(io, apql_Severity::INFO, "i2");
    log(io, apql_Severity::INFO, "i3");
    EXPECT_TRUE(observer().take().empty());
    log(io, apql_Severity::ERROR, "e");
    const std::vector<Published> published = observer().take();
    if (GetParam() == Configuration::LIFO) {
        // The record that triggers is stored before the publication starts, so it comes first when
        // the newest leads and last when the oldest does.
        EXPECT_THAT(messagesOf(published), ElementsAre("e", "i3", "i2", "i1"));
    } else {
        EXPECT_THAT(messagesOf(published), ElementsAre("i1", "i2", "i3", "e"));
    }
    for (int i = 0; i < static_cast<int>(published.size()); ++i) {
        EXPECT_EQ(published[i].cause, apql_Transmission::TRIGGER);
        // Index and length describe the place in this publication, counted in the order published,
        // whichever order that is.
        EXPECT_EQ(published[i].index, i);
        EXPECT_EQ(published[i].length, 4);
    }
    // The trigger emptied the buffer, so nothing is left for a publication by hand.
    manager.getLogger().publish();
    EXPECT_TRUE(observer().take().empty());
    // A lone record is 0 of 1 either way.
    log(io, apql_Severity::INFO, "alone");
    manager.getLogger().publish();
    const std::vector<Published> alone = observer().take();
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].cause, apql_Transmission::MANUAL_PUBLISH);
    EXPECT_EQ(alone[0].length, 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, ApqlManagerOrderProcessWide,
                         ::testing::Values(Configuration::LIFO, Configuration::FIFO));

// The fault mended: an observer that logs a trigger record on the
// publishing thread publishes the buffer itself, emptying it under the outer
// publication, which must stop instead of popping an empty buffer.
TEST_F(ApqlManagerProcessWide, ObserverThatPublishesTheBufferMeanwhileEndsThePublication) {
    apql_LoggerManager& manager = init();
    // INFO is stored and ERROR triggers, so "e" starts a publication of five records, newest
    // first.
    const apql_Category* io = manager.setCategory("io", 128, 0, 64, 0);
    for (const char* message : {"i1", "i2", "i3", "i4"}) log(io, apql_Severity::INFO, message);
    bool nested = false;
    // Runs inside the outer publication, on the same thread, while four records still wait in the
    // buffer.
    observer().setHook([&](const Published& record) {
        // Only "e" sets off the nested call; "inner" and the records after it return here, which
        // keeps the nesting to one level.
        if (record.message != "e" || nested) return;
        nested = true;
        log(io, apql_Severity::ERROR, "inner");
    });
    log(io, apql_Severity::ERROR, "e");
    // The hook refers to locals of this test, while the observer is static and outlives them.
    observer().setHook(nullptr);
    const std::vector<Published> published = observer().take();
    // Each record once: the inner publication takes what the outer had left.
    EXPECT_THAT(messagesOf(published), ElementsAre("e", "inner", "i4", "i3", "i2", "i1"));
    // "e" had already left the buffer when the observer saw it, so the inner publication counts
    // "inner" and the four that waited.
    EXPECT_EQ(published[1].length, 5);
    manager.getLogger().publish();
    EXPECT_TRUE(observer().take().empty());
}

TEST_F(ApqlManagerProcessWide, TriggerAllPublishesEveryLogger) {
    apql_LoggerManager& manager = init();
    // INFO (128) is only stored, and FATAL (32) reaches the trigger-all level, the one level here
    // that publishes.
    const apql_Category* io = manager.setCategory("io", 128, 0, 0, 32);
    apql_FixedSizeRecordBuffer buffer(100000);
    apql_Logger* second = manager.allocateLogger(&buffer, 100);
    ASSERT_NE(second, nullptr);
    // The size given to allocateLogger is that of the logger's own message buffer; the default
    // logger has 8192.
    EXPECT_EQ(second->messageBufferSize(), 100);
    EXPECT_EQ(manager.getLogger().messageBufferSize(), 8192);

    log(io, apql_Severity::INFO, "default 1");
    // Binds the logger to the calling thread alone, as the second thread below shows.
    manager.setLogger(second);
    EXPECT_EQ(&manager.getLogger(), second);
    ctqmt_Mutex* mutex = nullptr;
    int size = 0;
    // Returns with the mutex locked, so the caller must unlock it when done with the text.
    char* text = apql_Log::obtainMessageBuffer(&mutex, &size);
    EXPECT_NE(text, nullptr);
    EXPECT_EQ(size, 100);
    mutex->unlock();
    log(io, apql_Severity::INFO, "second 1");
    // Another thread still logs through the default logger.
    std::thread([&] { log(io, apql_Severity::INFO, "default 2"); }).join();
    // Only "second 1" is here, so the other thread's record went to the default logger.
    EXPECT_EQ(buffer.length(), 1);
    log(io, apql_Severity::FATAL, "all");

    const std::vector<Published> published = observer().take();
    ASSERT_EQ(published.size(), 4u);
    std::vector<std::string> messages = messagesOf(published);
    // Sorted because the order in which the loggers publish is not part of what is tested.
    std::sort(messages.begin(), messages.end());
    EXPECT_THAT(messages, ElementsAre("all", "default 1", "default 2", "second 1"));
    for (const Published& record : published) {
        EXPECT_EQ(record.cause, apql_Transmission::TRIGGER_ALL);
    }

    log(io, apql_Severity::INFO, "second 2");
    // Null takes this thread back to the default logger; "second 2" stays in the second buffer
    // until publishAll reaches it.
    manager.setLogger(nullptr);
    log(io, apql_Severity::INFO, "default 3");
    manager.publishAll();
    const std::vector<Published> manual = observer().take();
    ASSERT_EQ(manual.size(), 2u);
    EXPECT_EQ(manual[0].cause, apql_Transmission::MANUAL_PUBLISH_ALL);
    EXPECT_EQ(manual[1].cause, apql_Transmission::MANUAL_PUBLISH_ALL);

    // A logger that goes drops what it held, and its threads go back to the
    // default logger.
    manager.setLogger(second);
    log(io, apql_Severity::INFO, "dropped");
    // The record is waiting now, so the length of 0 below is the work of deallocateLogger.
    EXPECT_EQ(buffer.length(), 1);
    manager.deallocateLogger(second);
    // The buffer belongs to the test and can still be read after its logger has gone.
    EXPECT_EQ(buffer.length(), 0);
    EXPECT_NE(&manager.getLogger(), second);
    manager.publishAll();
    EXPECT_TRUE(observer().take().empty());

    fnds_AssertHandlerGuard handler(&fnds_Assert::failThrow);
    // The pointer no longer names a logger of this manager, which must notice that before using
    // it. The default logger, a null buffer, a size of 0 and a null observer are refused below.
    EXPECT_THROW(manager.setLogger(second), fnds_LogicError);
    EXPECT_THROW(manager.deallocateLogger(&manager.getLogger()), fnds_LogicError);
    EXPECT_THROW(manager.allocateLogger(nullptr), fnds_LogicError);
    EXPECT_THROW(manager.allocateLogger(&buffer, 0), fnds_LogicError);
    // The cast gives the null the observer's type, so the call plainly names the overload that
    // takes one.
    EXPECT_THROW(manager.allocateLogger(&buffer, static_cast<apql_Observer*>(nullptr)),
                 fnds_LogicError);
}

TEST_F(ApqlManagerProcessWide, AnotherObserverGetsItsLoggersRecords) {
    apql_LoggerManager& manager = init();
    // A pass level of 255 sends every valid severity straight to the observer of the thread's
    // logger.
    const apql_Category* io = manager.setCategory("io", 0, 255, 0, 0);
    RecordingObserver other;
    apql_FixedSizeRecordBuffer buffer(100000);
    apql_Logger* logger = manager.allocateLogger(&buffer, 64, &other);
    manager.setLogger(logger);
    log(io, apql_Severity::INFO, "elsewhere");
    manager.setLogger(nullptr);
    // Must happen before the test ends: the manager lives on until exit, while the buffer and the
    // other observer are locals.
    manager.deallocateLogger(logger);
    EXPECT_THAT(messagesOf(other.take()), ElementsAre("elsewhere"));
    EXPECT_TRUE(observer().take().empty());
}

TEST_F(ApqlManagerProcessWide, CategoryLimitCountsTheDefaultCategory) {
    apql_LoggerManager& manager = init();
    EXPECT_EQ(manager.maxNumCategories(), 0);
    // With the default category counted, a limit of 2 leaves room for just one more.
    manager.setMaxNumCategories(2);
    EXPECT_EQ(manager.maxNumCategories(), 2);
    const apql_Category* a = manager.setCategory("a");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, manager.defaultCategory());
    EXPECT_EQ(manager.setCategory("a"), a);
    // At the limit the form without levels falls back to the default category, so a caller still
    // has one to log with; the forms with levels give null instead.
    EXPECT_EQ(manager.setCategory("b"), manager.defaultCategory());
    EXPECT_EQ(manager.addCategory("c", 0, 64, 0, 0), nullptr);
    EXPECT_EQ(manager.setCategory("c", 0, 64, 0, 0), nullptr);
    // Changing a category that exists adds none, so the limit does not stand in the way.
    EXPECT_EQ(manager.setCategory("a", 1, 2, 3, 4), a);
    EXPECT_EQ(a->triggerAllLevel(), 4);
    EXPECT_EQ(manager.numCategories(), 2);
    // The fallback did not register the name, which is why "b" can be added once the limit is
    // lifted.
    EXPECT_EQ(manager.lookupCategory("b"), nullptr);

    // 0 means no limit.
    manager.setMaxNumCategories(0);
    EXPECT_EQ(manager.maxNumCategories(), 0);
    const apql_Category* b = manager.setCategory("b");
    EXPECT_NE(b, manager.defaultCategory());
    EXPECT_EQ(manager.addCategory("b", 0, 0, 0, 0), nullptr);
    EXPECT_NE(manager.addCategory("c", 0, 0, 0, 0), nullptr);
    EXPECT_EQ(manager.addCategory("d", 0, 0, 0, 256), nullptr);
    // The default category, "a", "b" and "c"; the second "b" and the invalid "d" added nothing.
    EXPECT_EQ(manager.numCategories(), 4);

    fnds_AssertHandlerGuard handler(&fnds_Assert::failThrow);
    EXPECT_THROW(manager.setMaxNumCategories(-1), fnds_LogicError);
    // The refused -1 left the limit as it was.
    EXPECT_EQ(manager.maxNumCategories(), 0);
}

// Fills levels from the name: "bad" gets a level outside 0..255.
struct LevelsByName : fndfr_Vfunc5<int*, int*, int*, int*, const char*> {
    void execute(int* const& record, int* const& pass, int* const& trigger, int* const& triggerAll,
                 const char* const& name) const override {
        // Noted so the test can tell which names the manager asked about, and when it stopped
        // asking.
        names->push_back(name);
        *record = 10;
        *pass = std::string(name) == "bad" ? 256 : 20;
        *trigger = 30;
        *triggerAll = 40;
    }
    // Borrowed from the test and set before the first call; through the pointer the const execute
    // can still append.
    std::vector<std::string>* names;
};

TEST_F(ApqlManagerProcessWide, DefaultLevelsComeFromTheCallbackOrTheDefaults) {
    std::vector<std::string> names;
    auto* rep = fndfr_Counted::create<LevelsByName>(nullptr);
    rep->names = &names;
    const apql_LoggerManager::DefaultThresholdLevelsCallback callback(rep);
    apql_LoggerManager& manager = *apql_LoggerManager::initSingleton(
        &observer(), callback, apql_LoggerManager::DefaultThresholdLevels{1, 2, 3, 4});
    // The default category takes the levels given at initialisation; the callback is not asked, as
    // its list of names shows below.
    EXPECT_EQ(manager.defaultCategory()->passLevel(), 2);
    // Its pass level of 256 is invalid, and the result is null, not the default category as at the
    // limit.
    EXPECT_EQ(manager.setCategory("bad"), nullptr);
    EXPECT_EQ(manager.numCategories(), 1);
    const apql_Category* good = manager.setCategory("good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->recordLevel(), 10);
    EXPECT_EQ(good->triggerAllLevel(), 40);
    EXPECT_THAT(names, ElementsAre("bad", "good"));

    // From here on new categories take the manager's current default levels.
    manager.setDefaultThresholdLevelsCallback(nullptr);
    // One bad value refuses the whole set, so the record level stays 1 and does not become 0.
    EXPECT_EQ(manager.setDefaultThresholdLevels(0, 0, 0, 256), -1);
    EXPECT_EQ(manager.defaultRecordThresholdLevel(), 1);
    EXPECT_EQ(manager.setDefaultThresholdLevels(5, 6, 7, 8), 0);
    const apql_Category* later = manager.setCategory("later");
    EXPECT_EQ(later->passLevel(), 6);
    // Goes back to 1, 2, 3, 4, the levels given at initialisation, and drops the 5, 6, 7, 8 set
    // since.
    manager.resetDefaultThresholdLevels();
    EXPECT_EQ(manager.defaultRecordThresholdLevel(), 1);
    EXPECT_EQ(manager.defaultPassThresholdLevel(), 2);
    EXPECT_EQ(manager.defaultTriggerThresholdLevel(), 3);
    EXPECT_EQ(manager.defaultTriggerAllThresholdLevel(), 4);
    apql_Category* changed = manager.lookupCategory("good");
    manager.setCategoryThresholdsToCurrentDefaults(changed);
    // The callback had given "good" a pass level of 20; the current default, 2, replaces it.
    EXPECT_EQ(changed->passLevel(), 2);
    // Sets the current defaults apart from the factory ones, so that the next call shows which it
    // uses: the trigger level becomes 3, not 9.
    manager.setDefaultThresholdLevels(9, 9, 9, 9);
    manager.setCategoryThresholdsToFactoryDefaults(changed);
    EXPECT_EQ(changed->triggerLevel(), 3);
    // Neither "later" nor the two threshold calls asked the callback, which was removed before
    // them.
    EXPECT_EQ(names.size(), 2u);
}

// The oldest filter form: appends the upper-case name to the array.
struct UpperFilter : fndfr_Vfunc2<fnda_Array<char>*, const char*> {
    void execute(fnda_Array<char>* const& array, const char* const& name) const override {
        // Stops at the terminator and does not append it, so the array holds just the letters of
        // the name.
        for (const char* c = name; *c != '\0'; ++c) {
            array->insert(array->length(), static_cast<char>(std::toupper(*c)));
        }
    }
};

TEST_F(ApqlManagerProcessWide, NamesGoThroughTheFilter) {
    const apql_LoggerManager::OlderCategoryNameFilterCallback filter(
        fndfr_Counted::create<UpperFilter>(nullptr));
    apql_LoggerManager& manager = *apql_LoggerManager::initSingleton(
        &observer(), filter, apql_LoggerManager::DefaultThresholdLevels{0, 128, 0, 0});
    const apql_Category* net = manager.setCategory("net");
    ASSERT_NE(net, nullptr);
    EXPECT_STREQ(net->categoryName(), "NET");
    // Lookups filter their argument too, so "Net" becomes "NET" before the search.
    EXPECT_EQ(manager.lookupCategory("Net"), net);
    // A duplicate once filtered, though its spelling differs from the names used before.
    EXPECT_EQ(manager.addCategory("nEt", 0, 0, 0, 0), nullptr);
    EXPECT_EQ(manager.setCategory("net", 0, 128, 0, 0), net);
    log(net, apql_Severity::INFO, "up");
    const std::vector<Published> published = observer().take();
    ASSERT_EQ(published.size(), 1u);
    // Records carry the filtered name, not the one the caller wrote.
    EXPECT_EQ(published[0].category, "NET");
    // This form of initSingleton was given a filter and no populator.
    EXPECT_EQ(manager.userPopulatorCallback(), nullptr);
}

// Puts one INT, 7, in each record, and checks it is given the schema.
struct SevenPopulator : fndfr_Vfunc2<fndm_ListImp*, fndm_Schema> {
    void execute(fndm_ListImp* const& fields, const fndm_Schema& schema) const override {
        // The schema given at initialisation must arrive here; its record "user" identifies it.
        EXPECT_NE(schema.lookupRecord("user"), nullptr);
        // Inserting at 0 adds to whatever is there, so a record that came back from the pool with
        // old fields would end up with two.
        fields->insertElement(0, fndm_ElemType::INT);
        *static_cast<int*>(fields->elemRef(0).d_data_p) = 7;
    }
};

TEST_F(ApqlManagerProcessWide, UserFieldsArePopulatedAndInvalidLevelsIgnored) {
    fndm_Schema schema;
    schema.createRecord("user");
    const apql_LoggerManager::UserPopulatorCallback populator(
        fndfr_Counted::create<SevenPopulator>(nullptr));
    // A trigger-all level of 256 is out of range. The manager is still made, and its levels are
    // then 64 for pass and 0 for trigger-all, as in its built-in defaults.
    apql_LoggerManager& manager = *apql_LoggerManager::initSingleton(
        &observer(), apql_LoggerManager::DefaultThresholdLevels{0, 64, 0, 256}, schema, populator);
    EXPECT_EQ(manager.defaultPassThresholdLevel(), 64);
    EXPECT_EQ(manager.defaultTriggerAllThresholdLevel(), 0);
    ASSERT_NE(manager.userPopulatorCallback(), nullptr);
    // The manager gives out a pointer to the callback it holds, so the comparison is between the
    // callbacks, not their addresses.
    EXPECT_EQ(*manager.userPopulatorCallback(), populator);
    log(manager.setCategory("net"), apql_Severity::ERROR, "fields");
    // Records come back from the pool emptied: the next one has one field too.
    log(manager.setCategory("net"), apql_Severity::ERROR, "again");
    const std::vector<Published> published = observer().take();
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[0].numUserFields, 1);
    EXPECT_EQ(published[1].numUserFields, 1);
}

// A later initialisation returns the manager there is, writes one line to standard error and
// ignores its own arguments, whichever form is called.
TEST_F(ApqlManagerProcessWide, SecondInitialisationKeepsTheFirstManager) {
    apql_LoggerManager& first = *apql_LoggerManager::initSingleton(
        &observer(), apql_LoggerManager::DefaultThresholdLevels{0, 32, 0, 0});
    RecordingObserver other;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(apql_LoggerManager::initSingleton(&other, Configuration()), &first);
    EXPECT_EQ(apql_LoggerManager::initSingleton(&other), &first);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "APQL logger manager has already been initialized! \n"
              "APQL logger manager has already been initialized! \n");
    // Still 32 from the first call; the second configuration would have given 64.
    EXPECT_EQ(first.defaultPassThresholdLevel(), 32);
    log(first.setCategory("net"), apql_Severity::FATAL, "to the first");
    EXPECT_EQ(observer().take().size(), 1u);
    EXPECT_TRUE(other.take().empty());
}

TEST_F(ApqlManagerProcessWide, InitialisationsAtOnceMakeOneManager) {
    constexpr int kThreads = 8;
    // Sized beforehand, and each thread writes only its own element, so the threads need no lock
    // for it.
    std::vector<apql_LoggerManager*> made(kThreads);
    ::testing::internal::CaptureStderr();
    runThreads(kThreads,
               [&](int thread) { made[thread] = apql_LoggerManager::initSingleton(&observer()); });
    const std::string messages = ::testing::internal::GetCapturedStderr();
    for (apql_LoggerManager* manager : made) {
        EXPECT_NE(manager, nullptr);
        EXPECT_EQ(manager, apql_LoggerManager::singleton());
    }
    std::string expected;
    // Starts at 1 because one thread makes the manager without a message: eight threads give seven
    // lines.
    for (int i = 1; i < kThreads; ++i)
        expected += "APQL logger manager has already been initialized! \n";
    // An exact comparison, so lines from different threads must not run into each other either.
    EXPECT_EQ(messages, expected);
}

// The fault mended: at exit the manager, its loggers and their buffers go,
// while records they held and records an observer keeps in static storage
// still go back to the pool, which stays. A log call after the manager is
// gone takes the uninitialised path.
std::vector<ctqma_SharedPtr<apql_Record>>* g_kept = nullptr;

struct KeepingObserver : apql_Observer {
    void publish(const ctqma_SharedPtr<apql_Record>& record, const apql_Context&) override {
        // Copying the handle keeps the record out of the pool after the publication has ended.
        g_kept->push_back(record);
    }
};

// Runs as an exit handler. It builds a category of its own, since those of the manager are gone by
// then, and its zero levels do not silence the call.
void logAfterTheManager() {
    apql_Category late("late", 0, 0, 0, 0);
    apql_Log::logMessage(&late, apql_Severity::ERROR, "exit.cpp", 1, "after the manager");
}

// Runs in the child process of the death test and never returns; its exit code and its standard
// error are the result.
void initLogAndExit() {
    static std::vector<ctqma_SharedPtr<apql_Record>> kept;
    static KeepingObserver keeping;
    g_kept = &kept;
    // Exit undoes things in reverse order. Registered before the manager is made, this handler
    // runs after the manager has gone; the two statics above, built earlier still, outlast both.
    std::atexit(&logAfterTheManager);
    apql_LoggerManager& manager = *apql_LoggerManager::initSingleton(&keeping);
    // ERROR is published at once and INFO only stored, so the observer keeps a single record while
    // others still wait in buffers.
    const apql_Category* io = manager.setCategory("io", 128, 64, 0, 0);
    log(io, apql_Severity::ERROR, "kept by the observer");
    log(io, apql_Severity::INFO, "left in the buffer");
    // Left allocated, so it is still there when exit takes the logger that uses it.
    apql_FixedSizeRecordBuffer* buffer = new apql_FixedSizeRecordBuffer(100000);
    manager.setLogger(manager.allocateLogger(buffer));
    log(io, apql_Severity::INFO, "left in a second buffer");
    // Checks the count before exit begins; a wrong one makes the exit code 1.
    std::exit(kept.size() == 1 ? 0 : 1);
}

TEST_F(ApqlManagerProcessWide, ExitTakesTheManagerBeforeThePool) {
    // The exit happens in a child process, so this one goes on. The closing $ demands that the
    // late message is the last thing written: an error report after it would fail the match.
    EXPECT_EXIT(initLogAndExit(), ::testing::ExitedWithCode(0),
                "ERROR exit.cpp 1 UNINITIALIZED_LOGGER_MANAGER after the manager \n$");
}

TEST(ApqlUninitializedProcessWide, RecordsGoToStandardError) {
    ASSERT_FALSE(apql_LoggerManager::isInitialized()) << "needs a process of its own";
    const apql_Category net("net", 0, 0, 0, 0);
    ::testing::internal::CaptureStderr();
    // The category's levels are all 0, yet the record is written: without a manager they are not
    // consulted, and the category name gives way to a fixed text.
    log(&net, apql_Severity::ERROR, "x");
    apql_Record* record = apql_Log::getRecord();
    record->fixedFields().setMessage("y");
    // The form that takes a ready record accepts a null category.
    apql_Log::logMessage(nullptr, apql_Severity::WARN, record);
    // The form that takes a message writes nothing for a null category.
    log(nullptr, apql_Severity::ERROR, "dropped");
    const std::string text = ::testing::internal::GetCapturedStderr();
    const std::string thread = std::to_string(ctqmt_ThreadUtil::selfId());
    // The pattern must match the whole output, so a line for "dropped" would fail it. No file was
    // set on the second record, which leaves two spaces after WARN.
    EXPECT_THAT(text, ::testing::MatchesRegex(
                          "\n[0-9]{2}[A-Z]{3}[0-9]{4}_[0-9:]{8}\\.[0-9]{3} 0 " + thread +
                          " ERROR file.cpp 12 UNINITIALIZED_LOGGER_MANAGER x \n"
                          "\n[0-9]{2}[A-Z]{3}[0-9]{4}_[0-9:]{8}\\.[0-9]{3} 0 " +
                          thread + " WARN  0 UNINITIALIZED_LOGGER_MANAGER y \n"));

    EXPECT_EQ(apql_Log::setCategory("net"), nullptr);
    ctqmt_Mutex* mutex = nullptr;
    int size = 0;
    // Text can be formatted without a manager too: a buffer of 8192 is lent under a lock that the
    // caller releases.
    char* buffer = apql_Log::obtainMessageBuffer(&mutex, &size);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(size, 8192);
    EXPECT_EQ(apql_Log::format(buffer, size, "%s %d", "n", 5), 3);
    EXPECT_STREQ(buffer, "n 5");
    mutex->unlock();
    // None of the calls above may make a manager as a side effect.
    EXPECT_FALSE(apql_LoggerManager::isInitialized());

    fnds_AssertHandlerGuard handler(&fnds_Assert::failThrow);
    // Valid severities run from 1 to 255, so 0 and 256 are the nearest values refused.
    EXPECT_THROW(log(&net, 0, "x"), fnds_LogicError);
    EXPECT_THROW(log(&net, 256, "x"), fnds_LogicError);
    EXPECT_THROW(apql_Log::logMessage(&net, 64, nullptr, 1, "x"), fnds_LogicError);
    EXPECT_THROW(apql_Log::setCategory(nullptr), fnds_LogicError);
    EXPECT_THROW(apql_Log::logMessage(&net, 0, apql_Log::getRecord()), fnds_LogicError);
}

}  // namespace
}  // namespace OstraneLP
