/*
 * Puts small lists of clients through ClientToDisplace at one fixed moment and compares the id of
 * the one it picks with the id expected. A plain struct plays the connection and carries just the
 * state the cases vary, so the choice is tested without sockets or a running clock.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "services/serving/client_turns.h"

// Whom a newcomer at the limit displaces, from where each connection stands.

namespace serving {
namespace {

struct PlaceHolder {
    int id = 0;
    bool closing = false;
    int64_t connectedMs = 0;
    // Empty while the client is not behind; the cases expect a logged-on client without it to keep
    // its place.
    std::optional<int64_t> fullSinceMs;
    Logon logon = Logon::NotSent;
};

// Every case is seen at 10 s with a grace of 2 s.
constexpr Displacing kAtTenSeconds{10000, 2000};

// At 10000 ms a silent client connected at 7000 has waited 3000 ms and goes, while one connected
// at 8001 has waited 1999 ms and stays. Of two logged-on clients, the one full since 700 goes
// before the one full since 900.
TEST(Displacement, SilentOnesGoOnlyPastTheirGraceAndWaitingLogonsNever) {
    const struct {
        const char* what;
        std::vector<PlaceHolder> clients;
        int displaced;  // 0: none
    } cases[] = {
        {"silent ones past their grace go first, the oldest of them",
         {{1, false, 0, 500, Logon::Done},
          {2, false, 7000, {}, Logon::NotSent},
          {3, false, 8000, {}, Logon::NotSent}},
         2},
        {"a silent one within its grace stays",
         {{1, false, 0, {}, Logon::Done}, {2, false, 8001, {}, Logon::NotSent}},
         0},
        {"a logged-on one behind goes before a silent one within its grace",
         {{1, false, 9990, {}, Logon::NotSent}, {2, false, 0, 900, Logon::Done}},
         2},
        {"a logon waiting for its turn stays, however old",
         {{1, false, 0, {}, Logon::Waiting}, {2, false, 0, {}, Logon::Done}},
         0},
        {"then the logged-on one behind the longest",
         {{1, false, 0, {}, Logon::Waiting},
          {2, false, 0, 900, Logon::Done},
          {3, false, 0, 700, Logon::Done},
          {4, false, 0, {}, Logon::Done}},
         3},
        {"never one already closing",
         {{1, true, 0, {}, Logon::NotSent}, {2, true, 0, 100, Logon::Done}},
         0},
    };
    for (const auto& standing : cases) {
        SCOPED_TRACE(standing.what);
        std::vector<std::unique_ptr<PlaceHolder>> clients;
        for (const PlaceHolder& client : standing.clients)
            clients.push_back(std::make_unique<PlaceHolder>(client));
        const auto displaced =
            ClientToDisplace(clients, kAtTenSeconds, [](const PlaceHolder& c) { return c.logon; });
        // The end iterator counts as 0, so no client in the table may have id 0.
        EXPECT_EQ(displaced == clients.end() ? 0 : (*displaced)->id, standing.displaced);
    }
}

}  // namespace
}  // namespace serving
