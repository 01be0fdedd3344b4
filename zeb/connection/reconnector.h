#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "zeb/connection/feed_connection.h"

namespace zeb {

// How long to wait before each attempt to connect again: `first` before the first, doubled after
// every failure, up to `longest`.
struct BackOff {
    std::chrono::milliseconds first{1000};
    std::chrono::milliseconds longest{30000};

    // The wait after one of `delay` failed.
    std::chrono::milliseconds After(std::chrono::milliseconds delay) const {
        return std::min(delay * 2, longest);
    }
};

// Connects again, on a thread of its own, after a connection was lost: waits, tries, and waits
// longer after each failure, until an attempt succeeds or it is stopped. The adapter gives the
// steps; who may wait for which decides what each may touch:
// - begin (once, first), prepare and install (each attempt) may use the adapter: Stop waits for
//   them.
// - Opening the prepared connection (FeedConnection::OpenContext) may take seconds: KQOAPI
//   starts the service when it refuses and waits for it to answer. Stop doesn't wait for that:
//   the thread ends on its own once KQOAPI returns, taking down what it opened, and uses nothing
//   but the connection meanwhile (which keeps copies of all it needs).
class Reconnector {
public:
    // What an attempt opens: a connection not yet opened and the port to open it on; a null
    // connection with the status to report (3 or 4) when the attempt failed before that.
    struct Prepared {
        std::shared_ptr<FeedConnection> connection;
        int port = 0;
        int failureStatus = 0;
    };
    struct Steps {
        std::function<void()> begin;
        std::function<Prepared()> prepare;
        // Puts an opened connection in service; the last step of a successful attempt.
        std::function<void(const std::shared_ptr<FeedConnection>&)> install;
    };

    // Starts the thread: begin, then the first wait.
    Reconnector(BackOff backOff, Steps steps);
    // Stops.
    ~Reconnector();
    Reconnector(const Reconnector&) = delete;
    Reconnector& operator=(const Reconnector&) = delete;

    // Cuts the wait short and waits for the end of that attempt, or of the one under way:
    // ZEB_STATUS_CONNECTED, the failed attempt's status (3 or 4), or 0 when the reconnector was
    // stopped first. A failure doesn't end the retries.
    int Join();

    // Ends the retries and returns promptly: a wait is cut short and waited for, as are the
    // steps that use the adapter; a connection being opened is not (see above). Called on the
    // reconnector's own thread (from a callback of install) it can't wait: the thread ends when
    // the callback returns.
    void Stop();

    // True once an attempt has succeeded (its last step returned) or the reconnector was
    // stopped.
    bool Done() const;

private:
    struct Shared;
    static void Run(const std::shared_ptr<Shared>& shared, BackOff backOff, const Steps& steps);

    // Shared with the thread, which may outlive the reconnector after a Stop.
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

}  // namespace zeb
