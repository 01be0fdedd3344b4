#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "services/serving/client_turns.h"

// The order of service on a clock of the test's own: each slice moves it on by
// the client's slice time, so passes are counted, never timed.

namespace serving {
namespace {

struct TurnsClock {
    using duration = std::chrono::steady_clock::duration;
    using time_point = std::chrono::steady_clock::time_point;
    static time_point now() { return s_now; }
    static inline time_point s_now{};
};

struct TurnsClient {
    int id = 0;
    bool closing = false;
    std::optional<int64_t> fullSinceMs;
    int64_t servedMicros = 0;
    std::chrono::microseconds slice{0};
};

constexpr std::chrono::microseconds kTurnsBudget = std::chrono::milliseconds(20);

// One pass in which every client has work and takes its whole slice; returns
// the ids served, in order.
std::vector<int> ServeOnePass(const std::vector<std::unique_ptr<TurnsClient>>& clients) {
    std::vector<int> served;
    ServeInTurns<TurnsClock>(
        clients,
        [&](TurnsClient& client) {
            served.push_back(client.id);
            TurnsClock::s_now += client.slice;
            return true;
        },
        kTurnsBudget);
    return served;
}

// A client connected long ago and served for a second in all, then newcomers
// whose slices (25 ms) each fill a pass's budget (20 ms), so one is served a
// pass: the old client is served again within a few passes, and from then on
// nobody waits longer, however long they all go on.
TEST(TurnOrder, AClientThatCostMuchLongAgoIsNotStarvedByNewcomers) {
    constexpr auto kSlice = std::chrono::milliseconds(25);
    constexpr int kNewcomers = 3;
    constexpr int kMostPassesWaited = 2 * (kNewcomers + 1);
    std::vector<std::unique_ptr<TurnsClient>> clients;
    clients.push_back(std::make_unique<TurnsClient>(TurnsClient{1, false, {}, 0, kSlice}));
    for (int pass = 0; pass < 40; ++pass) ASSERT_EQ(ServeOnePass(clients), std::vector<int>{1});
    for (int id = 2; id <= kNewcomers + 1; ++id)
        clients.push_back(std::make_unique<TurnsClient>(TurnsClient{id, false, {}, 0, kSlice}));

    std::map<int, int> lastServed;
    for (const auto& client : clients) lastServed[client->id] = 0;
    int longestWait = 0;
    for (int pass = 1; pass <= 200; ++pass) {
        for (int id : ServeOnePass(clients)) lastServed[id] = pass;
        for (const auto& [id, last] : lastServed) longestWait = std::max(longestWait, pass - last);
    }
    EXPECT_LE(longestWait, kMostPassesWaited);
}

// A light client is served first in every pass once each heavy newcomer has
// had its first slice, although it has been served longer in all than any of
// them ever will be.
TEST(TurnOrder, ALightClientGoesFirstWhateverItCostInAll) {
    constexpr int kHeavy = 3;
    std::vector<std::unique_ptr<TurnsClient>> clients;
    clients.push_back(
        std::make_unique<TurnsClient>(TurnsClient{1, false, {}, 0, std::chrono::milliseconds(1)}));
    for (int pass = 0; pass < 1000; ++pass) ServeOnePass(clients);
    for (int id = 2; id <= kHeavy + 1; ++id)
        clients.push_back(std::make_unique<TurnsClient>(
            TurnsClient{id, false, {}, 0, std::chrono::milliseconds(25)}));
    for (int pass = 0; pass < kHeavy; ++pass) ServeOnePass(clients);
    for (int pass = 0; pass < 100; ++pass) {
        const std::vector<int> served = ServeOnePass(clients);
        ASSERT_FALSE(served.empty());
        EXPECT_EQ(served.front(), 1) << pass;
    }
}

}  // namespace
}  // namespace serving
