#pragma once

// Reference values written by the scripts in data/: rows of
// "name,period,bar,value", where "nan" marks a bar that has no value.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plotmere/core/tests/math_test_support.h"

namespace math_golden {

struct Golden {
    int32_t n = 0;
    std::map<int32_t, double> values;  // by bar
};

using Tables = std::map<std::string, Golden>;

// Reads data/<file> next to the tests into tables. CTest runs the tests in
// their own folder and names the source tree; a run by hand from the tests
// folder finds the data too.
inline void Load(const std::string& file, Tables& tables) {
    const char* source = std::getenv("PM_SOURCE_DIR");
    const auto folder = source != nullptr ? std::filesystem::path(source) / "plotmere/core/tests"
                                          : std::filesystem::current_path();
    const auto path = folder / "data" / file;
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, n, bar, value;
        std::getline(fields, name, ',');
        std::getline(fields, n, ',');
        std::getline(fields, bar, ',');
        std::getline(fields, value);
        Golden& g = tables[name];
        g.n = std::stoi(n);
        g.values[std::stoi(bar)] = value == "nan" ? kNoValue : std::stod(value);
    }
}

// The table's values in bar order, as an input series holds them.
inline std::vector<double> Values(const Golden& g) {
    std::vector<double> v;
    for (const auto& [bar, value] : g.values) v.push_back(value);
    return v;
}

inline double RelativeTolerance(double want) {
    return 1e-9 * std::max(1.0, std::fabs(want));
}

// Every bar with a reference value has it, to 1e-9 relative.
inline void ExpectReferenceBars(const std::string& name, const Golden& g, const CSeries& out) {
    for (const auto& [bar, want] : g.values) {
        const double got = out.GetValue(bar);
        ASSERT_FALSE(IsNoValue(got)) << name << " bar " << bar;
        EXPECT_NEAR(got, want, RelativeTolerance(want)) << name << " bar " << bar;
    }
}

// Every bar with a reference value has it, to 1e-9 relative, and every other
// bar has none.
inline void ExpectEveryBar(const std::string& name, const Golden& g, const CSeries& out) {
    for (int32_t bar = 0; bar < out.GetCount(); ++bar) {
        const double got = out.GetValue(bar);
        const auto want = g.values.find(bar);
        if (want == g.values.end()) {
            EXPECT_TRUE(IsNoValue(got)) << name << " bar " << bar << ": " << got;
            continue;
        }
        ASSERT_FALSE(IsNoValue(got)) << name << " bar " << bar;
        EXPECT_NEAR(got, want->second, RelativeTolerance(want->second)) << name << " bar " << bar;
    }
}

}  // namespace math_golden
