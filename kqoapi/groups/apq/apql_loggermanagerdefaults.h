#pragma once

#include <ostream>

namespace OstraneLP {

// The six numbers a logger manager is built with: the byte budget of its
// default record buffer, the size of each logger's message buffer, and the
// four threshold levels new categories get by default. Every setter checks
// its values, so a value of this type is always valid.
class apql_LoggerManagerDefaults {
public:
    static constexpr int DEFAULT_RECORD_BUFFER_SIZE = 32768;
    static constexpr int DEFAULT_LOGGER_BUFFER_SIZE = 8192;
    static constexpr int DEFAULT_RECORD_LEVEL = 0;
    static constexpr int DEFAULT_PASS_LEVEL = 64;
    static constexpr int DEFAULT_TRIGGER_LEVEL = 0;
    static constexpr int DEFAULT_TRIGGER_ALL_LEVEL = 0;

    // Sizes must be greater than 0, levels lie in 0..255.
    static bool isValidDefaultRecordBufferSize(int numBytes) { return 0 < numBytes; }
    static bool isValidDefaultLoggerBufferSize(int numBytes) { return 0 < numBytes; }
    static bool areValidDefaultThresholdLevels(int recordLevel, int passLevel, int triggerLevel,
                                               int triggerAllLevel);

    apql_LoggerManagerDefaults() = default;
    apql_LoggerManagerDefaults(const apql_LoggerManagerDefaults&) = default;
    apql_LoggerManagerDefaults& operator=(const apql_LoggerManagerDefaults&) = default;
    // Checks the invariants (a broken one is an assertion).
    ~apql_LoggerManagerDefaults();

    // 0 when the value is valid and stored; -1, with nothing changed,
    // otherwise. The four levels are set together or not at all.
    int setDefaultRecordBufferSizeIfValid(int numBytes);
    int setDefaultLoggerBufferSizeIfValid(int numBytes);
    int setDefaultThresholdLevelsIfValid(int recordLevel, int passLevel, int triggerLevel,
                                         int triggerAllLevel);

    int defaultRecordBufferSize() const { return d_recordBufferSize; }
    int defaultLoggerBufferSize() const { return d_loggerBufferSize; }
    int defaultRecordLevel() const { return d_defaultRecordLevel; }
    int defaultPassLevel() const { return d_defaultPassLevel; }
    int defaultTriggerLevel() const { return d_defaultTriggerLevel; }
    int defaultTriggerAllLevel() const { return d_defaultTriggerAllLevel; }

    bool operator==(const apql_LoggerManagerDefaults&) const = default;

    // "[", then one line per field with its 19-character label
    // ("recordBufferSize : " ... "triggerAllLevel  : ") one level deeper,
    // then "]". Lines end in a newline, or in a space when spacesPerLevel is
    // negative; a negative level indents nothing before the "[" and counts
    // as its absolute value. Writes nothing to a failed stream.
    std::ostream& print(std::ostream& stream, int level = 0, int spacesPerLevel = 4) const;

private:
    int d_recordBufferSize = DEFAULT_RECORD_BUFFER_SIZE;
    int d_loggerBufferSize = DEFAULT_LOGGER_BUFFER_SIZE;
    int d_defaultRecordLevel = DEFAULT_RECORD_LEVEL;
    int d_defaultPassLevel = DEFAULT_PASS_LEVEL;
    int d_defaultTriggerLevel = DEFAULT_TRIGGER_LEVEL;
    int d_defaultTriggerAllLevel = DEFAULT_TRIGGER_ALL_LEVEL;
};

// print at level 0 with 4 spaces per level.
std::ostream& operator<<(std::ostream& stream, const apql_LoggerManagerDefaults& defaults);

}  // namespace OstraneLP
