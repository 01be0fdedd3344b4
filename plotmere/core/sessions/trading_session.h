#pragma once

#include <cstdint>
#include <string>

class CTaggedFile;

// A named window of the trading day, chosen by hand or picked for a symbol by
// its auto symbol or auto type (a symbol kind). Start and end are seconds
// after midnight, -1 automatic; equal values are the whole day. Files keep
// them in Eastern time, memory in local time (session_time_zone.h).
class CTradingSession {
public:
    std::string name;
    std::string autoSymbol;
    int32_t autoType = -1;
    int32_t start = -1;
    int32_t end = -1;

    void Save(CTaggedFile& file) const;
    // One group; items in any order, unknown ones ignored. False when the
    // group held nothing or the file failed.
    bool Load(CTaggedFile& file);
    void Describe(std::string& text) const;
};
