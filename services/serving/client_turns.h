#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// How both stand-in services share their single thread among clients. A
// Client has `int id` (a later connection's is higher), `bool closing`,
// `std::optional<int64_t> fullSinceMs` (since when it has been behind with
// what is queued for it, as each service reckons it) and `int64_t
// servedMicros` (time spent serving it lately, as ServeInTurns keeps it).
namespace serving {

// Where a connection stands with its logon (the comm service's hello), as a
// service's `logonOf(client)` tells it.
enum class Logon {
    // Nothing whole of it has come: a silent connection, or one part-way.
    NotSent,
    // It came whole and waits for its turn, which every pass gives logons first.
    Waiting,
    Done,
};

// The connection a newcomer at the limit displaces: the oldest whose logon
// has not been sent, else the logged-on one that has gone longest without
// reading what is queued for it; end when there is none. Never one accepted
// in this accept round (ids from `firstIdOfRound` on), nor one whose logon
// waits: a burst of newcomers does not close one another, and each that sent
// its logon is served or waits in the backlog, never closed unserved.
template <typename Clients, typename LogonOf>
auto ClientToDisplace(Clients& clients, int firstIdOfRound, LogonOf logonOf) {
    const auto standing = [&](const auto& client, Logon logon) {
        return !client->closing && client->id < firstIdOfRound && logonOf(*client) == logon;
    };
    auto displaced = std::find_if(clients.begin(), clients.end(), [&](const auto& client) {
        return standing(client, Logon::NotSent);
    });
    if (displaced != clients.end()) return displaced;
    for (auto it = clients.begin(); it != clients.end(); ++it) {
        if (!standing(*it, Logon::Done) || !(*it)->fullSinceMs) continue;
        if (displaced == clients.end() || *(*it)->fullSinceMs < *(*displaced)->fullSinceMs)
            displaced = it;
    }
    return displaced;
}

template <typename Clients>
size_t OpenClients(const Clients& clients) {
    return static_cast<size_t>(std::count_if(clients.begin(), clients.end(),
                                             [](const auto& client) { return !client->closing; }));
}

// True when a newcomer would find room: fewer than `most` open connections,
// or one ClientToDisplace names. A service asks before it accepts, so a
// newcomer that finds none waits in the listener's backlog until there is
// room (or its client gives up), rather than being closed.
template <typename Clients, typename LogonOf>
bool RoomForNewcomer(const Clients& clients, size_t most, int firstIdOfRound, LogonOf logonOf) {
    return OpenClients(clients) < most ||
           ClientToDisplace(clients, firstIdOfRound, logonOf) != clients.end();
}

// Makes the room RoomForNewcomer found for a newcomer just accepted: at the
// limit the connection ClientToDisplace names is closed.
template <typename Clients, typename LogonOf>
void MakeRoomForNewcomer(Clients& clients, size_t most, int firstIdOfRound, LogonOf logonOf) {
    if (OpenClients(clients) < most) return;
    const auto displaced = ClientToDisplace(clients, firstIdOfRound, logonOf);
    if (displaced != clients.end()) (*displaced)->closing = true;
}

// Serves clients one slice each (serve returns true when the client has work
// left), those that cost least lately first, until `budget` is spent; a slice
// begun is finished. What serving a client cost counts half as much with each
// pass, so its age does not matter: a light client never waits behind heavy
// ones for long, and one whose slices are heavy waits behind clients whose
// slices fill the budget for about as many passes as there are of them (a few
// more where its slices cost many times theirs), never until their lifetime
// cost has caught up with its own. Clients not reached come first in the next
// pass, since they cost less. True when work is left. Time is read from
// `Clock` (tests count passes on one of their own).
template <typename Clock = std::chrono::steady_clock, typename Client, typename ServeSlice>
bool ServeInTurns(const std::vector<std::unique_ptr<Client>>& clients, ServeSlice serve,
                  std::chrono::microseconds budget) {
    std::vector<Client*> order;
    order.reserve(clients.size());
    for (const auto& client : clients) {
        client->servedMicros /= 2;
        order.push_back(client.get());
    }
    // Among equals the newest first: a newcomer is not queued behind a crowd
    // that came just before it.
    std::sort(order.begin(), order.end(), [](const Client* a, const Client* b) {
        return a->servedMicros != b->servedMicros ? a->servedMicros < b->servedMicros
                                                  : a->id > b->id;
    });
    const auto start = Clock::now();
    bool more = false;
    for (Client* client : order) {
        const auto before = Clock::now();
        if (before - start >= budget) return true;
        more = serve(*client) || more;
        client->servedMicros +=
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - before).count();
    }
    return more;
}

}  // namespace serving
