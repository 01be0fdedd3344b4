// The concurrency tests; tools/tsan-tests.sh also runs them under
// ThreadSanitizer, selecting them by name. ApqlRace.Logging makes the
// process's logger manager: it needs a process where no other test made one
// (as under CTest, and in the ThreadSanitizer run, where it is the only one).
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "kqoapi/groups/apq/apql_categorymanager.h"
#include "kqoapi/groups/apq/apql_defaultobserver.h"
#include "kqoapi/groups/apq/apql_fixedsizerecordbuffer.h"
#include "kqoapi/groups/apq/apql_log.h"
#include "kqoapi/groups/apq/apql_loggermanager.h"
#include "kqoapi/groups/apq/apql_recordpool.h"
#include "kqoapi/groups/apq/apql_severity.h"
#include "kqoapi/groups/apq/tests/record_handles.h"
#include "kqoapi/groups/ctq/ctqc_objectpoolreleaser.h"
#include "kqoapi/groups/ctq/ctqfi_vfunc1f2.h"
#include "kqoapi/groups/ctq/tests/run_threads.h"

namespace OstraneLP {
namespace {

constexpr int kThreads = 8;

// Threads add, look up and re-level the same 64 names at once. Every thread
// must see one category per name, and every reading of a category's levels
// must be one that some thread wrote whole (all four equal, the largest too).
TEST(ApqlRace, CategoriesAddedLookedUpAndRelevelledAtOnce) {
    constexpr int kNames = 64;
    constexpr int kRounds = 3000;
    apql_CategoryManager manager;
    std::array<std::array<const apql_Category*, kNames>, kThreads> seen{};
    std::atomic<int> torn{0};
    runThreads(kThreads, [&](int thread) {
        for (int round = 0; round < kRounds; ++round) {
            const int index = (round * 7 + thread * 13) % kNames;
            const std::string name = "category " + std::to_string(index);
            const int level = (round + thread) % 256;
            apql_Category* category = nullptr;
            switch ((round + thread) % 3) {
                case 0:
                    category = manager.addCategory(name.c_str(), level, level, level, level);
                    if (category == nullptr) category = manager.lookupCategory(name.c_str());
                    break;
                case 1:
                    category = manager.lookupCategory(name.c_str());
                    break;
                default:
                    category = manager.setThresholdLevels(name.c_str(), level, level, level, level);
            }
            if (category == nullptr) continue;  // not added yet
            const apql_Category::Levels levels = category->levels();
            if (levels.record != levels.pass || levels.pass != levels.trigger ||
                levels.trigger != levels.triggerAll || levels.triggerAll != levels.max) {
                ++torn;
            }
            const apql_Category*& first = seen[thread][index];
            if (first == nullptr) first = category;
            EXPECT_EQ(first, category);
        }
    });
    EXPECT_EQ(torn.load(), 0);
    ASSERT_EQ(manager.length(), kNames);
    for (int index = 0; index < kNames; ++index) {
        const apql_Category* category =
            manager.lookupCategory(("category " + std::to_string(index)).c_str());
        for (int thread = 0; thread < kThreads; ++thread) {
            if (seen[thread][index] != nullptr) {
                EXPECT_EQ(seen[thread][index], category);
            }
        }
    }
}

// Records numbered by the creator, with a flag each that a taker raises and
// lowers: a record handed to two threads at once finds its flag raised.
struct NumberedRecords {
    static constexpr int kMaxRecords = 4096;
    static inline std::array<std::atomic<int>, kMaxRecords> inUse{};
    static inline int created = 0;  // growth is serialised by the pool

    static void create(void* storage, fndma_Allocator* allocator) {
        auto* record = new (storage) apql_Record(allocator);
        record->fixedFields().setLineNumber(created++);
    }
};

TEST(ApqlRace, ThePoolNeverHandsOutARecordTwice) {
    using Pool = ctqc_ObjectPool<apql_Record>;
    using Creator = ctqfi_Vfunc1F2<void (*)(void*, fndma_Allocator*), void*, fndma_Allocator*>;
    constexpr int kRounds = 20000;
    constexpr int kHeld = 4;
    NumberedRecords::created = 0;
    Pool pool(
        Pool::Creator(fndfr_Counted::create<Creator>(nullptr, &NumberedRecords::create, nullptr)));
    std::atomic<int> doubles{0};
    runThreads(kThreads, [&](int thread) {
        std::array<apql_Record*, kHeld> held{};
        for (int round = 0; round < kRounds; ++round) {
            const int slot = (round + thread) % kHeld;
            if (held[slot] == nullptr) {
                apql_Record* record = pool.getObject();
                const int number = record->fixedFields().lineNumber();
                if (NumberedRecords::inUse[number].exchange(1) != 0) ++doubles;
                record->fixedFields().setThreadID(thread);  // a race if shared
                held[slot] = record;
            } else {
                apql_Record* record = held[slot];
                EXPECT_EQ(record->fixedFields().threadID(), thread);
                NumberedRecords::inUse[record->fixedFields().lineNumber()].store(0);
                if (round % 2 == 0) {
                    pool.releaseObject(record);
                } else {
                    // Through a handle, as loggers give records back.
                    const ctqma_SharedPtr<apql_Record> handle(
                        record, ctqc_ObjectPoolReleaser<apql_Record>(&pool), nullptr);
                }
                held[slot] = nullptr;
            }
        }
        for (apql_Record* record : held) {
            if (record == nullptr) continue;
            NumberedRecords::inUse[record->fixedFields().lineNumber()].store(0);
            pool.releaseObject(record);
        }
    });
    EXPECT_EQ(doubles.load(), 0);
    EXPECT_EQ(pool.numAvailableObjects(), pool.numObjects());
    EXPECT_EQ(pool.numObjects(), NumberedRecords::created);
}

// A thread that holds the buffer across a sequence sees no push interleave:
// it pops exactly the records it counted at the start.
TEST(ApqlRace, ASequenceKeepsPushesOut) {
    constexpr int kPushes = 3000;
    apql_FixedSizeRecordBuffer buffer(1 << 30);
    std::atomic<int> pushersDone{0};
    std::atomic<int> interleaved{0};
    runThreads(kThreads, [&](int thread) {
        if (thread == 0) {
            while (pushersDone.load() < kThreads - 1) {
                buffer.beginSequence();
                const int n = buffer.length();
                for (int i = 0; i < n; ++i) {
                    if (buffer.length() != n - i) ++interleaved;
                    buffer.popFront();
                }
                buffer.endSequence();
            }
            return;
        }
        const RecordHandles::Handle handle(new apql_Record, RecordHandles::DeleteRecord(), nullptr);
        for (int i = 0; i < kPushes; ++i) EXPECT_EQ(buffer.pushBack(handle), 0);
        ++pushersDone;
    });
    EXPECT_EQ(interleaved.load(), 0);
}

// Threads publish through one observer at once; the text must come out as
// whole records, each exactly once.
TEST(ApqlRace, ObserversPublishWholeRecordsFromSeveralThreads) {
    constexpr int kRecords = 300;
    std::ostringstream out;
    apql_DefaultObserver observer(&out);
    runThreads(kThreads, [&](int thread) {
        for (int i = 0; i < kRecords; ++i) {
            const RecordHandles::Handle handle(new apql_Record, RecordHandles::DeleteRecord(),
                                               nullptr);
            apql_RecordAttributes& fields = handle.ptr()->fixedFields();
            fields.setThreadID(thread);
            fields.setLineNumber(i);
            fields.setSeverity(128);
            fields.setFileName("race.cpp");
            fields.setCategory("race");
            fields.setMessage("message " + std::to_string(thread) + "/" + std::to_string(i));
            observer.publish(handle, apql_Context(apql_Transmission::PASSTHROUGH, 0, 1));
        }
    });
    const std::string text = out.str();
    std::map<std::string, int> lines;
    std::size_t position = 0;
    int blocks = 0;
    while (position < text.size()) {
        ASSERT_EQ(text[position], '\n') << position;
        const std::size_t end = text.find('\n', position + 1);
        ASSERT_NE(end, std::string::npos);
        ++lines[text.substr(position + 1, end - position - 1)];
        position = end + 1;
        ++blocks;
    }
    EXPECT_EQ(blocks, kThreads * kRecords);
    for (int thread = 0; thread < kThreads; ++thread) {
        for (int i = 0; i < kRecords; ++i) {
            const std::string expected = "01JAN0001_24:00:00.000 0 " + std::to_string(thread) +
                                         " INFO race.cpp " + std::to_string(i) + " race message " +
                                         std::to_string(thread) + "/" + std::to_string(i) + " ";
            EXPECT_EQ(lines[expected], 1) << expected;
        }
    }
}

// Counts, by record number (the message), how often each record reached
// the observer passed through and how often in a publication.
class CountingObserver : public apql_Observer {
public:
    explicit CountingObserver(int numRecords) : d_passed(numRecords), d_published(numRecords) {}

    void publish(const ctqma_SharedPtr<apql_Record>& record, const apql_Context& context) override {
        const int number = std::stoi(record.ptr()->fixedFields().message());
        auto& counts =
            context.transmissionCause() == apql_Transmission::PASSTHROUGH ? d_passed : d_published;
        ++counts[number];
    }
    int passed(int number) const { return d_passed[number].load(); }
    int published(int number) const { return d_published[number].load(); }

private:
    std::vector<std::atomic<int>> d_passed;
    std::vector<std::atomic<int>> d_published;
};

// Files every category under its name in lower case, into the caller's
// string (threads filter at once).
struct LowerCaseFilter : fndfr_Vfunc2<apql_String*, const char*> {
    void execute(apql_String* const& output, const char* const& name) const override {
        for (const char* c = name; *c != '\0'; ++c) {
            output->push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
        }
    }
};

// Threads log through the default logger and loggers of their own (set,
// used and deallocated over and over), trigger their buffers and every
// logger, publish all, and make categories at once. No record may reach the
// observer twice in publications, and every fatal record is passed through
// exactly once.
TEST(ApqlRace, Logging) {
    constexpr int kRounds = 1500;
    constexpr int kRecords = kThreads * kRounds;
    ASSERT_FALSE(apql_LoggerManager::isInitialized()) << "needs a process of its own";
    static CountingObserver observer(kRecords);
    apql_LoggerManagerConfiguration configuration;
    configuration.setDefaultThresholdLevelsIfValid(apql_Severity::INFO, apql_Severity::FATAL,
                                                   apql_Severity::ERROR, 40);
    configuration.setDefaultRecordBufferSizeIfValid(8000);
    configuration.setCategoryNameFilterCallback(
        apql_LoggerManagerConfiguration::CategoryNameFilterCallback(
            fndfr_Counted::create<LowerCaseFilter>(nullptr)));
    apql_LoggerManager& manager = *apql_LoggerManager::initSingleton(&observer, configuration);

    std::atomic<int> nextRecord{0};
    std::atomic<int> fatal{0};
    const int severities[] = {
        apql_Severity::INFO, apql_Severity::WARN, apql_Severity::INFO, apql_Severity::ERROR, 40,
        apql_Severity::FATAL};
    runThreads(kThreads, [&](int thread) {
        apql_FixedSizeRecordBuffer buffer(4000);
        apql_Logger* own = nullptr;
        for (int round = 0; round < kRounds; ++round) {
            if (thread % 2 == 1 && round % 50 == 0) {
                if (own != nullptr) {
                    manager.setLogger(nullptr);
                    manager.deallocateLogger(own);
                }
                own = manager.allocateLogger(&buffer, 256);
                manager.setLogger(own);
            }
            const std::string name = "Race." + std::to_string((round + thread) % 16);
            const apql_Category* category = apql_Log::setCategory(name.c_str());
            const int severity = severities[(round * 7 + thread) % std::size(severities)];
            const int number = nextRecord++;
            if (severity == apql_Severity::FATAL) ++fatal;
            if (thread % 4 == 2) {
                ctqmt_Mutex* mutex = nullptr;
                int size = 0;
                char* text = apql_Log::obtainMessageBuffer(&mutex, &size);
                apql_Log::format(text, size, "%d", number);
                apql_Log::logMessage(category, severity, "race.cpp", round, text);
                mutex->unlock();
            } else {
                apql_Log::logMessage(category, severity, "race.cpp", round,
                                     std::to_string(number).c_str());
            }
            if (round % 100 == thread) manager.publishAll();
        }
        if (own != nullptr) {
            manager.setLogger(nullptr);
            manager.deallocateLogger(own);
        }
    });
    manager.publishAll();

    int passed = 0;
    for (int number = 0; number < kRecords; ++number) {
        passed += observer.passed(number);
        EXPECT_LE(observer.passed(number), 1) << number;
        EXPECT_LE(observer.published(number), 1) << number;
    }
    EXPECT_EQ(passed, fatal.load());
    EXPECT_EQ(manager.numCategories(), 17);
    EXPECT_NE(manager.lookupCategory("race.3"), nullptr);
}

}  // namespace
}  // namespace OstraneLP
