#pragma once

#include <chrono>
#include <thread>

namespace platform::testing {

// Polls until `done` holds or `within` has passed; true when it held. The bound is a deadline,
// not a count of polls, so a slow `done` or a wait nested in it adds to the bound instead of
// multiplying it. Ten seconds by default: a loaded machine starts programs and threads slowly.
template <typename Done>
bool Eventually(Done&& done, std::chrono::milliseconds within = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace platform::testing
