#pragma once

#include <atomic>
#include <cstdint>

#include "kqoapi/groups/apq/apql_string.h"
#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// A named log category with four threshold levels (record, pass, trigger,
// trigger-all), each 0..255, and the largest of them. A record of severity s
// meets a level when level >= s; the category enables s when its largest
// level does.
//
// Loggers read the levels on any thread while another thread may change them,
// so the four levels and the largest live in one atomic word: a reader sees
// either all of the old levels or all of the new ones.
class apql_Category {
public:
    // One consistent reading of the levels.
    struct Levels {
        int record;
        int pass;
        int trigger;
        int triggerAll;
        int max;
    };

    // Levels outside 0..255 are the caller's fault (the registry checks them);
    // a null name is an assertion "categoryName". The name is copied with
    // allocator (null: the default allocator).
    apql_Category(const char* categoryName, int recordLevel, int passLevel, int triggerLevel,
                  int triggerAllLevel, fndma_Allocator* allocator = nullptr);
    apql_Category(const apql_Category&) = delete;
    apql_Category& operator=(const apql_Category&) = delete;

    // -1 and no change unless each level lies in 0..255; else 0.
    int setLevels(int recordLevel, int passLevel, int triggerLevel, int triggerAllLevel);

    // True when the largest level is at least severity.
    bool isEnabled(int severity) const { return maxLevel() >= severity; }

    Levels levels() const;
    int recordLevel() const { return levelAt(kRecordShift); }
    int passLevel() const { return levelAt(kPassShift); }
    int triggerLevel() const { return levelAt(kTriggerShift); }
    int triggerAllLevel() const { return levelAt(kTriggerAllShift); }
    int maxLevel() const { return levelAt(kMaxShift); }
    const char* categoryName() const { return d_name.c_str(); }

    // Whether each of the four lies in 0..255.
    static bool areValidLevels(int recordLevel, int passLevel, int triggerLevel,
                               int triggerAllLevel);

private:
    static constexpr int kRecordShift = 0;
    static constexpr int kPassShift = 8;
    static constexpr int kTriggerShift = 16;
    static constexpr int kTriggerAllShift = 24;
    static constexpr int kMaxShift = 32;

    static std::uint64_t pack(int recordLevel, int passLevel, int triggerLevel,
                              int triggerAllLevel);
    static int levelOf(std::uint64_t word, int shift) {
        return static_cast<int>((word >> shift) & 0xFF);
    }
    int levelAt(int shift) const { return levelOf(d_levels.load(), shift); }

    std::atomic<std::uint64_t> d_levels;
    apql_String d_name;
};

}  // namespace OstraneLP
