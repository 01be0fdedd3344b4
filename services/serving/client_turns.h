#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// How both stand-in services share their single thread among clients. A
// Client has `int id`, `bool closing`, `std::optional<int64_t> fullSinceMs`
// (since when it has been behind with what is queued for it, as each service
// reckons it) and `int64_t servedMicros` (time spent serving it lately, as
// ServeInTurns keeps it).
namespace serving {

// The connection a newcomer at the limit displaces: the oldest that has not
// finished its logon, else the one that has gone longest without reading
// what is queued for it. End when every place is held by a client that reads.
template <typename Client, typename LoggedOn>
auto ClientToDisplace(std::vector<std::unique_ptr<Client>>& clients, LoggedOn loggedOn) {
    auto displaced = std::find_if(clients.begin(), clients.end(), [&](const auto& client) {
        return !client->closing && !loggedOn(*client);
    });
    if (displaced != clients.end()) return displaced;
    for (auto it = clients.begin(); it != clients.end(); ++it) {
        const Client& client = **it;
        if (client.closing || !client.fullSinceMs) continue;
        if (displaced == clients.end() || *client.fullSinceMs < *(*displaced)->fullSinceMs)
            displaced = it;
    }
    return displaced;
}

// True when a newcomer would find room: fewer than `most` open connections,
// or one ClientToDisplace names. A service that asks before it accepts
// leaves a newcomer waiting in the listener's backlog until there is room,
// rather than closing it.
template <typename Client, typename LoggedOn>
bool RoomForNewcomer(std::vector<std::unique_ptr<Client>>& clients, size_t most,
                     LoggedOn loggedOn) {
    const auto open = std::count_if(clients.begin(), clients.end(),
                                    [](const auto& client) { return !client->closing; });
    return static_cast<size_t>(open) < most || ClientToDisplace(clients, loggedOn) != clients.end();
}

// Makes room for a newcomer: below `most` open connections there is room; at
// the limit the connection ClientToDisplace names is closed. False when none
// can be.
template <typename Client, typename LoggedOn>
bool MakeRoomForNewcomer(std::vector<std::unique_ptr<Client>>& clients, size_t most,
                         LoggedOn loggedOn) {
    const auto open = std::count_if(clients.begin(), clients.end(),
                                    [](const auto& client) { return !client->closing; });
    if (static_cast<size_t>(open) < most) return true;
    const auto displaced = ClientToDisplace(clients, loggedOn);
    if (displaced == clients.end()) return false;
    (*displaced)->closing = true;
    return true;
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
