#include "platform/base/testing/file_size_limit.h"

#include <sys/resource.h>

#include <csignal>

namespace platform {

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
    // Past the limit the system raises SIGXFSZ, which ends the process unless ignored; ignored,
    // the write fails with EFBIG.
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    m_savedLimit = limit.rlim_cur;
    limit.rlim_cur = bytes;
    m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    if (!m_set) std::signal(SIGXFSZ, m_savedHandler);
}

FileSizeLimit::~FileSizeLimit() {
    if (!m_set) return;
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_savedLimit;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_savedHandler);
}

}  // namespace platform
