#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

// For tests of what a server does when the process has no file descriptor
// left: takes every descriptor it may still open, then gives back `spare` of
// them, until Release or destruction. A high limit is lowered meanwhile, so
// taking them all stays quick.
class DescriptorExhaustion {
public:
    explicit DescriptorExhaustion(int spare = 0);
    ~DescriptorExhaustion();
    DescriptorExhaustion(const DescriptorExhaustion&) = delete;
    DescriptorExhaustion& operator=(const DescriptorExhaustion&) = delete;

    // False when opening stopped short of the limit for another reason.
    bool Exhausted() const { return m_exhausted; }
    void Release();

private:
    std::vector<int> m_held;
    uint64_t m_savedLimit = 0;
    bool m_limitLowered = false;
    bool m_exhausted = false;
};

// With one descriptor left, `connect` connects a client to a server running in
// this process, which then has none left to take the connection with; returns
// the processor time the process uses over the next `waitMs` (a loop that
// spins takes all of it), then gives the descriptors back. None when the
// descriptors could not all be taken or `connect` failed.
std::optional<int64_t> CpuMillisecondsWhileOutOfDescriptors(const std::function<bool()>& connect,
                                                            int waitMs);

}  // namespace platform
