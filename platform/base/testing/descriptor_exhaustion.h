#pragma once

#include <cstdint>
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

// Processor time the whole process has used so far (user and system), in
// milliseconds: a test tells a loop that waits from one that spins by it.
int64_t ProcessCpuMilliseconds();

}  // namespace platform
