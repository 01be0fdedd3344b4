#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// How both stand-in services share their single thread among clients. A
// Client has `int id` (a later connection's is higher), `bool closing`,
// `int64_t connectedMs` (when it connected, on the service's steady clock),
// `std::optional<int64_t> fullSinceMs` (since when it has been behind with
// what is queued for it, as each service reckons it), and `TurnState turns`,
// which ServeInTurns keeps.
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

// When a newcomer at the limit may displace a connection: `nowMs` on the
// clients' steady clock, and the grace a connection has to send its logon
// (a service's own, longer than any well-behaved client stays silent, and
// more than 0).
struct Displacing {
    int64_t nowMs = 0;
    int64_t graceMs = 0;
};

// The connection a newcomer at the limit displaces: the oldest whose logon
// has not been sent although it connected `graceMs` or more ago, else the
// logged-on one that has gone longest without reading what is queued for it;
// end when there is none. Never one within its grace, nor one whose logon
// waits: a client that speaks within its grace, however late a pass sees it
// and however many newcomers follow it, is served or waits in the backlog,
// never closed unserved. The service reads what its silent connections have
// sent before it asks.
template <typename Clients, typename LogonOf>
auto ClientToDisplace(Clients& clients, Displacing when, LogonOf logonOf) {
    const auto standing = [&](const auto& client, Logon logon) {
        return !client->closing && logonOf(*client) == logon;
    };
    auto displaced = std::find_if(clients.begin(), clients.end(), [&](const auto& client) {
        return standing(client, Logon::NotSent) && when.nowMs - client->connectedMs >= when.graceMs;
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
bool RoomForNewcomer(const Clients& clients, size_t most, Displacing when, LogonOf logonOf) {
    return OpenClients(clients) < most || ClientToDisplace(clients, when, logonOf) != clients.end();
}

// Makes the room RoomForNewcomer found for a newcomer just accepted: at the
// limit the connection ClientToDisplace names is closed.
template <typename Clients, typename LogonOf>
void MakeRoomForNewcomer(Clients& clients, size_t most, Displacing when, LogonOf logonOf) {
    if (OpenClients(clients) < most) return;
    const auto displaced = ClientToDisplace(clients, when, logonOf);
    if (displaced != clients.end()) (*displaced)->closing = true;
}

// What ServeInTurns keeps of a client between passes.
struct TurnState {
    // When its last turn began, on ServeInTurns' clock; none before its first.
    std::optional<int64_t> lastTurnMicros;
    // What its last slice took.
    int64_t lastSliceMicros = 0;
    // Whether its last turn left work.
    bool workLeft = false;
};

// Serves clients one slice each (serve returns true when the client has work
// left), until `budget` is spent; a slice begun is finished. True when work
// is left. Time is read from `Clock` (tests count passes on one of their own).
//
// The order is by turns, not by what turns cost: the client whose last turn
// is longest ago goes first, one never served before all, ties the oldest
// (lowest id) first. Only clients that are light go before that order: those
// whose last slice took no more than an equal share of the budget among the
// clients with work (those whose last turn left some, and those never
// served). Those of them with work took less than the budget together, and a
// client without work costs next to nothing, so as long as their slices stay
// as light, every pass serves at least one of the others too.
//
// What that promises: with N clients that always have work, slices of about
// `slice` each (jittered by up to 25%) and the pass's `budget`, no client
// waits more than 1.5 x ceil(N x slice / budget) + 3 passes between two of
// its turns, however long it was served alone before the others came, and a
// light one at most 4, whether it came before the others or after them. The
// tests show it for 4 to 256 clients and slices of 0.1 to 25 ms against a
// 20 ms budget. The services serve logons and hellos before this, every pass.
template <typename Clock = std::chrono::steady_clock, typename Client, typename ServeSlice>
bool ServeInTurns(const std::vector<std::unique_ptr<Client>>& clients, ServeSlice serve,
                  std::chrono::microseconds budget) {
    const auto micros = [](auto duration) {
        return std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
    };
    const auto withWork = std::count_if(clients.begin(), clients.end(), [](const auto& client) {
        return client->turns.workLeft || !client->turns.lastTurnMicros;
    });
    const int64_t share = micros(budget) / std::max<std::ptrdiff_t>(withWork, 1);
    const auto light = [share](const Client* client) {
        return client->turns.lastTurnMicros && client->turns.lastSliceMicros <= share;
    };
    std::vector<Client*> order;
    order.reserve(clients.size());
    for (const auto& client : clients) order.push_back(client.get());
    std::sort(order.begin(), order.end(), [&](const Client* a, const Client* b) {
        if (light(a) != light(b)) return light(a);
        if (a->turns.lastTurnMicros != b->turns.lastTurnMicros)
            return a->turns.lastTurnMicros < b->turns.lastTurnMicros;
        return a->id < b->id;
    });
    const auto passStart = Clock::now();
    bool more = false;
    for (Client* client : order) {
        const auto before = Clock::now();
        if (before - passStart >= budget) return true;
        client->turns.workLeft = serve(*client);
        more = more || client->turns.workLeft;
        client->turns.lastTurnMicros = micros(before.time_since_epoch());
        client->turns.lastSliceMicros = micros(Clock::now() - before);
    }
    return more;
}

}  // namespace serving
