#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <string>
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
    int64_t connectedMs = 0;
    std::optional<int64_t> fullSinceMs;
    TurnState turns;
    std::chrono::microseconds slice{0};
    // Each slice takes `slice` times a factor drawn from 1 +- this.
    double jitter = 0;
};

constexpr std::chrono::microseconds kTurnsBudget = std::chrono::milliseconds(20);

// One pass in which every client has work and takes its whole slice; returns
// the ids served, in order.
std::vector<int> ServeOnePass(const std::vector<std::unique_ptr<TurnsClient>>& clients,
                              std::mt19937& random) {
    std::vector<int> served;
    ServeInTurns<TurnsClock>(
        clients,
        [&](TurnsClient& client) {
            served.push_back(client.id);
            const double factor = std::uniform_real_distribution<double>(1 - client.jitter,
                                                                         1 + client.jitter)(random);
            TurnsClock::s_now += std::chrono::microseconds(static_cast<int64_t>(
                std::llround(static_cast<double>(client.slice.count()) * factor)));
            return true;
        },
        kTurnsBudget);
    return served;
}

std::chrono::microseconds Millis(double ms) {
    return std::chrono::microseconds(std::llround(ms * 1000));
}

// Where a client of a kind other than the crowd's connects.
enum class Odd { None, LightFirst, LightLast, OldAlone };

struct TurnsCase {
    const char* what;
    int crowd;
    double sliceMs;
    // Each slice of a crowd client jittered by up to this part of its slice,
    // or each crowd client's slices set apart by up to it.
    double jitter;
    bool eachItsOwnSlice;
    Odd odd;
};

// Longest wait of each client between two of its turns, counting from the
// pass it joined to its first and from its last to the end.
class TurnsModel {
public:
    explicit TurnsModel(const TurnsCase& model) : m_random(20260118) {
        if (model.odd == Odd::LightFirst) JoinAlone(Millis(0.1), true, 10);
        if (model.odd == Odd::OldAlone) JoinAlone(Millis(model.sliceMs), false, 1000);
        std::uniform_real_distribution<double> apart(1 - model.jitter, 1 + model.jitter);
        for (int i = 0; i < model.crowd; ++i) {
            if (model.eachItsOwnSlice)
                Join(Millis(model.sliceMs * apart(m_random)), 0, false);
            else
                Join(Millis(model.sliceMs), model.jitter, false);
        }
        if (model.odd != Odd::LightLast) return;
        for (int pass = 0; pass < 100; ++pass) Pass();
        Join(Millis(0.1), 0, true);
    }

    void Pass() {
        ++m_pass;
        for (int id : ServeOnePass(m_clients, m_random)) {
            const size_t at = static_cast<size_t>(id - 1);
            m_waits[at] = std::max(m_waits[at], m_pass - m_lastTurn[at]);
            m_lastTurn[at] = m_pass;
        }
    }

    int LongestWait(size_t at) const { return std::max(m_waits[at], m_pass - m_lastTurn[at]); }
    bool Light(size_t at) const { return m_light[at]; }
    size_t Size() const { return m_clients.size(); }

private:
    // A client served alone for `passes` before the others come; its waits
    // count from then.
    void JoinAlone(std::chrono::microseconds slice, bool light, int passes) {
        Join(slice, 0, light);
        for (int pass = 0; pass < passes; ++pass) Pass();
        m_waits.assign(1, 0);
        m_lastTurn.assign(1, m_pass);
    }

    void Join(std::chrono::microseconds slice, double jitter, bool light) {
        auto client = std::make_unique<TurnsClient>();
        client->id = static_cast<int>(m_clients.size()) + 1;
        client->slice = slice;
        client->jitter = jitter;
        m_clients.push_back(std::move(client));
        m_light.push_back(light);
        m_waits.push_back(0);
        m_lastTurn.push_back(m_pass);
    }

    std::mt19937 m_random;
    std::vector<std::unique_ptr<TurnsClient>> m_clients;
    std::vector<bool> m_light;
    std::vector<int> m_waits;
    std::vector<int> m_lastTurn;
    int m_pass = 0;
};

// Clients that always have work, at the sizes the services allow, served for
// 5,000 passes of 20 ms: none waits longer than 1.5 x ceil(N x slice /
// budget) + 3 passes between two of its turns, N counting every client; a
// light one (0.1 ms slices) at most 4, whether it was served alone before the
// crowd came or came 100 passes after it; and an old client, served alone for
// 1,000 passes before the crowd came, is bound like the rest.
TEST(TurnOrder, NoClientWaitsLongerThanItsBound) {
    const TurnsCase cases[] = {
        {"4 clients of 25 ms", 4, 25, 0, false, Odd::None},
        {"16 clients of 25 ms", 16, 25, 0, false, Odd::None},
        {"16 clients of 25 ms, jittered", 16, 25, 0.25, false, Odd::None},
        {"32 clients of 20 ms", 32, 20, 0, false, Odd::None},
        {"32 clients of 20 ms, jittered", 32, 20, 0.25, false, Odd::None},
        {"32 clients of 20 ms, each its own", 32, 20, 0.25, true, Odd::None},
        {"32 clients of 5 ms, jittered", 32, 5, 0.25, false, Odd::None},
        {"256 clients of 1 ms", 256, 1, 0, false, Odd::None},
        {"256 clients of 1 ms, jittered", 256, 1, 0.25, false, Odd::None},
        {"256 clients of 0.1 ms, each its own", 256, 0.1, 0.25, true, Odd::None},
        {"a light client before 32 of 25 ms", 32, 25, 0, false, Odd::LightFirst},
        {"a light client after 32 of 25 ms", 32, 25, 0, false, Odd::LightLast},
        {"a light client before 32 of 20 ms, jittered", 32, 20, 0.25, false, Odd::LightFirst},
        {"a light client after 32 of 20 ms, jittered", 32, 20, 0.25, false, Odd::LightLast},
        {"an old client of 25 ms, then 15 more", 15, 25, 0, false, Odd::OldAlone},
        {"an old client of 1 ms, then 255 more, jittered", 255, 1, 0.25, false, Odd::OldAlone},
    };
    for (const TurnsCase& model : cases) {
        SCOPED_TRACE(model.what);
        TurnsModel turns(model);
        for (int pass = 0; pass < 5000; ++pass) turns.Pass();
        const double everyone = static_cast<double>(turns.Size());
        const double budgetMs = static_cast<double>(kTurnsBudget.count()) / 1000;
        const double crowdBound = 1.5 * std::ceil(everyone * model.sliceMs / budgetMs) + 3;
        int longestLight = 0;
        int longestOther = 0;
        for (size_t at = 0; at < turns.Size(); ++at) {
            const bool light = turns.Light(at);
            const int wait = turns.LongestWait(at);
            EXPECT_LE(wait, light ? 4 : crowdBound) << "client " << at + 1;
            int& longest = light ? longestLight : longestOther;
            longest = std::max(longest, wait);
        }
        // The longest waits, for the record (--gtest_output=xml).
        RecordProperty(model.what, "longest wait " + std::to_string(longestOther) +
                                       ", a light client's " + std::to_string(longestLight));
    }
}

// A light client is served first in every pass once each heavy newcomer has
// had its first slice, although it has been served longer in all than any of
// them ever will be.
TEST(TurnOrder, ALightClientGoesFirstWhateverItCostInAll) {
    constexpr int kHeavy = 3;
    std::mt19937 random(1);
    std::vector<std::unique_ptr<TurnsClient>> clients;
    const auto join = [&](std::chrono::microseconds slice) {
        auto client = std::make_unique<TurnsClient>();
        client->id = static_cast<int>(clients.size()) + 1;
        client->slice = slice;
        clients.push_back(std::move(client));
    };
    join(std::chrono::milliseconds(1));
    for (int pass = 0; pass < 1000; ++pass) ServeOnePass(clients, random);
    for (int i = 0; i < kHeavy; ++i) join(std::chrono::milliseconds(25));
    for (int pass = 0; pass < kHeavy; ++pass) ServeOnePass(clients, random);
    for (int pass = 0; pass < 100; ++pass) {
        const std::vector<int> served = ServeOnePass(clients, random);
        ASSERT_FALSE(served.empty());
        EXPECT_EQ(served.front(), 1) << pass;
    }
}

}  // namespace
}  // namespace serving
