/*
 * Keeps the numeric settings for a logger manager within their valid ranges. Setters test their
 * input before storing it and the destructor asserts the same ranges again, so a bad value is
 * refused on entry and a damaged one shows up at the end of the object's life.
 */
#include "kqoapi/groups/apq/apql_loggermanagerdefaults.h"

#include "kqoapi/groups/apq/apql_category.h"
#include "kqoapi/groups/apq/apql_printblock.h"
#include "kqoapi/groups/fnd/fnds_assert.h"

namespace OstraneLP {

// Defers to the category's own rule, so defaults accepted here are also acceptable as a category's
// levels.
bool apql_LoggerManagerDefaults::areValidDefaultThresholdLevels(int recordLevel, int passLevel,
                                                                int triggerLevel,
                                                                int triggerAllLevel) {
    return apql_Category::areValidLevels(recordLevel, passLevel, triggerLevel, triggerAllLevel);
}

// The initial values and the setters already keep these ranges, so a failure here suggests that
// the object's memory was overwritten.
apql_LoggerManagerDefaults::~apql_LoggerManagerDefaults() {
    FNDS_ASSERT(0 < d_recordBufferSize);
    FNDS_ASSERT(0 < d_loggerBufferSize);
    FNDS_ASSERT(0 <= d_defaultRecordLevel && 255 >= d_defaultRecordLevel);
    FNDS_ASSERT(0 <= d_defaultPassLevel && 255 >= d_defaultPassLevel);
    FNDS_ASSERT(0 <= d_defaultTriggerLevel && 255 >= d_defaultTriggerLevel);
    FNDS_ASSERT(0 <= d_defaultTriggerAllLevel && 255 >= d_defaultTriggerAllLevel);
}

int apql_LoggerManagerDefaults::setDefaultRecordBufferSizeIfValid(int numBytes) {
    if (!isValidDefaultRecordBufferSize(numBytes)) return -1;
    d_recordBufferSize = numBytes;
    return 0;
}

int apql_LoggerManagerDefaults::setDefaultLoggerBufferSizeIfValid(int numBytes) {
    if (!isValidDefaultLoggerBufferSize(numBytes)) return -1;
    d_loggerBufferSize = numBytes;
    return 0;
}

int apql_LoggerManagerDefaults::setDefaultThresholdLevelsIfValid(int recordLevel, int passLevel,
                                                                 int triggerLevel,
                                                                 int triggerAllLevel) {
    // All four levels are checked before the first is stored. With 10, 20, 30 and 256 the last is
    // out of range, so the record level does not become 10 either.
    if (!areValidDefaultThresholdLevels(recordLevel, passLevel, triggerLevel, triggerAllLevel)) {
        return -1;
    }
    d_defaultRecordLevel = recordLevel;
    d_defaultPassLevel = passLevel;
    d_defaultTriggerLevel = triggerLevel;
    d_defaultTriggerAllLevel = triggerAllLevel;
    return 0;
}

std::ostream& apql_LoggerManagerDefaults::print(std::ostream& stream, int level,
                                                int spacesPerLevel) const {
    // No isActive test is needed, because everything written here goes through the block, which
    // stays silent on a failed stream.
    apql_PrintBlock block(stream, level, spacesPerLevel);
    block.line("recordBufferSize : ", d_recordBufferSize);
    block.line("loggerBufferSize : ", d_loggerBufferSize);
    block.line("recordLevel      : ", d_defaultRecordLevel);
    block.line("passLevel        : ", d_defaultPassLevel);
    block.line("triggerLevel     : ", d_defaultTriggerLevel);
    block.line("triggerAllLevel  : ", d_defaultTriggerAllLevel);
    return block.close();
}

std::ostream& operator<<(std::ostream& stream, const apql_LoggerManagerDefaults& defaults) {
    return defaults.print(stream, 0, 4);
}

}  // namespace OstraneLP
