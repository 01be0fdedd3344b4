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
    std::optional<int64_t> fullSinceMs;
    int64_t servedMicros = 0;
    Logon logon = Logon::NotSent;
};

TEST(Displacement, NeitherThisRoundsNewcomersNorWaitingLogonsEverGo) {
    const struct {
        const char* what;
        std::vector<PlaceHolder> clients;
        int firstIdOfRound;
        int displaced;  // 0: none
    } cases[] = {
        {"silent ones go first, the oldest of them",
         {{1, false, 500, 0, Logon::Done},
          {2, false, {}, 0, Logon::NotSent},
          {3, false, {}, 0, Logon::NotSent}},
         4,
         2},
        {"a silent one of this round stays",
         {{1, false, {}, 0, Logon::Done}, {2, false, {}, 0, Logon::NotSent}},
         2,
         0},
        {"a logon waiting for its turn stays",
         {{1, false, {}, 0, Logon::Waiting}, {2, false, {}, 0, Logon::Done}},
         3,
         0},
        {"then the logged-on one behind the longest",
         {{1, false, {}, 0, Logon::Waiting},
          {2, false, 900, 0, Logon::Done},
          {3, false, 700, 0, Logon::Done},
          {4, false, {}, 0, Logon::Done}},
         5,
         3},
        {"never one already closing",
         {{1, true, {}, 0, Logon::NotSent}, {2, true, 100, 0, Logon::Done}},
         3,
         0},
    };
    for (const auto& standing : cases) {
        SCOPED_TRACE(standing.what);
        std::vector<std::unique_ptr<PlaceHolder>> clients;
        for (const PlaceHolder& client : standing.clients)
            clients.push_back(std::make_unique<PlaceHolder>(client));
        const auto displaced = ClientToDisplace(clients, standing.firstIdOfRound,
                                                [](const PlaceHolder& c) { return c.logon; });
        EXPECT_EQ(displaced == clients.end() ? 0 : (*displaced)->id, standing.displaced);
    }
}

}  // namespace
}  // namespace serving
