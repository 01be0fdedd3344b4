#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One symbol of a pair's side with its weight.
struct CPairLeg {
    std::string symbol;
    double weight = 1.0;

    bool operator==(const CPairLeg&) const = default;
};

// A pair definition: a synthetic symbol whose value is the weighted sum of
// its long legs over that of its short legs.
class CPairSeries {
public:
    std::string name = "#";
    std::string group = "MyPairs";
    std::vector<CPairLeg> longLegs;
    double longMultiplier = 1.0;
    std::vector<CPairLeg> shortLegs;
    double shortMultiplier = 1.0;
    // A new pair must be written to its file.
    int32_t modified = 1;
    // Made from a typed name: listed for the session only, never written.
    int32_t temporary = 0;

    bool operator==(const CPairSeries&) const = default;
};

// "IBM*2" is IBM with weight 2; a weight of 0 and text without '*' weigh 1.0.
CPairLeg ParseLeg(std::string_view text);
