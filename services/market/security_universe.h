#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace market {

struct SecurityInfo {
    std::string security;  // "XYZ Stock" or "XYZ Index"
    std::string name;
    double startPrice = 0;
    int64_t dailyVolume = 0;
};

// The securities the generated market trades.
const std::vector<SecurityInfo>& SecurityUniverse();
const SecurityInfo* FindSecurity(const std::string& security);

}  // namespace market
