/*
 * Packs a category's four threshold levels and their largest into one 64-bit word, so that a
 * single load or store moves all five together. The constructor and setLevels both build the word
 * with pack, and levels takes it apart again with levelOf. Only setLevels checks the range first;
 * the constructor relies on its caller for that.
 */
#include "kqoapi/groups/apq/apql_category.h"

#include <algorithm>

#include "kqoapi/groups/fnd/fnds_assert.h"

namespace OstraneLP {
namespace {

bool isValidLevel(int level) {
    // The cast turns a negative level into a huge unsigned value, so one comparison covers both
    // ends: -1 becomes 4294967295 and fails.
    return static_cast<unsigned>(level) < 256;
}

const char* nameOrEmpty(const char* categoryName) {
    FNDS_ASSERT(categoryName);
    return categoryName != nullptr ? categoryName : "";
}

}  // namespace

apql_Category::apql_Category(const char* categoryName, int recordLevel, int passLevel,
                             int triggerLevel, int triggerAllLevel, fndma_Allocator* allocator)
    : d_levels(pack(recordLevel, passLevel, triggerLevel, triggerAllLevel)),
      d_name(nameOrEmpty(categoryName), fndma_StlAllocator<char>(allocator)) {}

bool apql_Category::areValidLevels(int recordLevel, int passLevel, int triggerLevel,
                                   int triggerAllLevel) {
    return isValidLevel(recordLevel) && isValidLevel(passLevel) && isValidLevel(triggerLevel) &&
           isValidLevel(triggerAllLevel);
}

int apql_Category::setLevels(int recordLevel, int passLevel, int triggerLevel,
                             int triggerAllLevel) {
    if (!areValidLevels(recordLevel, passLevel, triggerLevel, triggerAllLevel)) return -1;
    d_levels.store(pack(recordLevel, passLevel, triggerLevel, triggerAllLevel));
    return 0;
}

apql_Category::Levels apql_Category::levels() const {
    // One load serves all five fields; a load for each could mix levels from two setLevels calls.
    const std::uint64_t word = d_levels.load();
    return {levelOf(word, kRecordShift), levelOf(word, kPassShift), levelOf(word, kTriggerShift),
            levelOf(word, kTriggerAllShift), levelOf(word, kMaxShift)};
}

std::uint64_t apql_Category::pack(int recordLevel, int passLevel, int triggerLevel,
                                  int triggerAllLevel) {
    // The mask keeps a level out of its neighbours' bits: 256 packs as 0.
    const auto byte = [](int level) { return static_cast<std::uint64_t>(level & 0xFF); };
    const int max = std::max(
        {recordLevel & 0xFF, passLevel & 0xFF, triggerLevel & 0xFF, triggerAllLevel & 0xFF});
    // Levels 1, 2, 3, 4 give 0x0404030201, with record in the lowest byte and the largest on top.
    return byte(recordLevel) << kRecordShift | byte(passLevel) << kPassShift |
           byte(triggerLevel) << kTriggerShift | byte(triggerAllLevel) << kTriggerAllShift |
           byte(max) << kMaxShift;
}

}  // namespace OstraneLP
