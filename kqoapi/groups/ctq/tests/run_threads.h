#pragma once

#include <thread>
#include <vector>

namespace OstraneLP {

// Runs body(0) .. body(count - 1) on threads of their own and waits for all.
template <class BODY>
void runThreads(int count, BODY body) {
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t) threads.emplace_back(body, t);
    for (std::thread& thread : threads) thread.join();
}

}  // namespace OstraneLP
