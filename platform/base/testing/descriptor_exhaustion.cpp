/*
 * Opens /dev/null until the system refuses, keeps those descriptors, and gives them back in
 * Release, which the destructor also calls. A soft limit above kMostDescriptors is lowered first
 * and put back last. The processor-time measurement builds on this: it holds the shortage for the
 * whole wait, then reads the clock again before the descriptors return.
 */
#include "platform/base/testing/descriptor_exhaustion.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/base/testing/process_cpu_time.h"

namespace platform {
namespace {

constexpr rlim_t kMostDescriptors = 4096;

}  // namespace

DescriptorExhaustion::DescriptorExhaustion(int spare) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur > kMostDescriptors) {
        m_savedLimit = limit.rlim_cur;
        // Only the soft limit changes, so the process may raise it again without privileges.
        limit.rlim_cur = kMostDescriptors;
        m_limitLowered = ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
    }
    for (;;) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            m_held.push_back(fd);
            continue;
        }
        // EMFILE is the process's own limit; another error, such as ENFILE for the whole system,
        // doesn't count as exhausted.
        m_exhausted = errno == EMFILE;
        break;
    }
    for (; spare > 0 && !m_held.empty(); --spare) {
        ::close(m_held.back());
        m_held.pop_back();
    }
}

DescriptorExhaustion::~DescriptorExhaustion() {
    Release();
}

void DescriptorExhaustion::Release() {
    for (const int fd : m_held) ::close(fd);
    m_held.clear();
    // Cleared below, so a second call, as from the destructor after an explicit Release, does
    // nothing.
    if (!m_limitLowered) return;
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = m_savedLimit;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    m_limitLowered = false;
}

std::optional<int64_t> CpuMillisecondsWhileOutOfDescriptors(const std::function<bool()>& connect,
                                                            int waitMs) {
    // The one spare descriptor is for the client's socket.
    DescriptorExhaustion exhaustion(1);
    if (!exhaustion.Exhausted() || !connect()) return std::nullopt;
    const int64_t before = ProcessCpuMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    return ProcessCpuMilliseconds() - before;
}

}  // namespace platform
