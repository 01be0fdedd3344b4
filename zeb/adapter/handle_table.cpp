/*
 * Draws handle ids from an atomic counter of 64 bits, too wide to wrap back to ids already given.
 */
#include "zeb/adapter/handle_table.h"

#include <atomic>

namespace zeb {

std::uint32_t NextHandleId() {
    static std::atomic<std::uint64_t> next{1};
    const std::uint64_t id = next.fetch_add(1);
    return id > UINT32_MAX ? 0 : static_cast<std::uint32_t>(id);
}

}  // namespace zeb
