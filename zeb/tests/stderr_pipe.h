#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace zeb::testing {

// Standard error routed into a pipe for a test's scope, so a test can wait for a line a
// detached thread writes instead of guessing how long the thread takes on a loaded machine.
class StderrPipe {
public:
    StderrPipe() {
        std::fflush(stderr);
        if (::pipe2(m_fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_fds[1], STDERR_FILENO);
    }
    ~StderrPipe() { Restore(); }
    StderrPipe(const StderrPipe&) = delete;
    StderrPipe& operator=(const StderrPipe&) = delete;

    // Reads until `text` arrived or `limit` passed; returns everything read so far.
    std::string WaitFor(const std::string& text,
                        std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (m_text.find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd wait{m_fds[0], POLLIN, 0};
            if (::poll(&wait, 1, 10) > 0) Drain();
        }
        return m_text;
    }

    // Puts standard error back and returns what the scope wrote.
    std::string Restore() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
            ::close(m_fds[1]);
            Drain();
            ::close(m_fds[0]);
        }
        return m_text;
    }

private:
    void Drain() {
        char buffer[256];
        for (ssize_t n; (n = ::read(m_fds[0], buffer, sizeof buffer)) > 0;) m_text.append(buffer, n);
    }

    int m_fds[2] = {-1, -1};
    int m_saved = -1;
    std::string m_text;
};

}  // namespace zeb::testing
