/*
 * Keeps an in-memory map from key and name pairs to bytes behind one mutex; a read finds only what
 * the setter has stored since the last clear.
 */
#include "platform/base/machine_registry.h"

#include <map>
#include <mutex>
#include <utility>

namespace platform {
namespace {

std::mutex g_mutex;
std::map<std::pair<std::string, std::string>, std::vector<uint8_t>> g_values;

}  // namespace

std::optional<std::vector<uint8_t>> ReadMachineValue(const std::string& key,
                                                     const std::string& name) {
    std::lock_guard lock(g_mutex);
    const auto it = g_values.find({key, name});
    if (it == g_values.end()) return std::nullopt;
    // Copied while the lock is held, so a later overwrite or clear can't touch the caller's bytes.
    return it->second;
}

void SetMachineValueForTesting(const std::string& key, const std::string& name,
                               std::vector<uint8_t> bytes) {
    std::lock_guard lock(g_mutex);
    g_values[{key, name}] = std::move(bytes);
}

void ClearMachineValuesForTesting() {
    std::lock_guard lock(g_mutex);
    g_values.clear();
}

}  // namespace platform
