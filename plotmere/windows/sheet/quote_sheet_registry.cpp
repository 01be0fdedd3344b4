/*
 * Maps ids to live sheets under one lock, so a quote callback that carries just an id can reach
 * its sheet; a Lookup holds the lock for its lifetime, which makes Remove wait until it ends.
 */
#include "plotmere/windows/sheet/quote_sheet_registry.h"

#include <mutex>
#include <unordered_map>

namespace {

struct Registry {
    std::shared_mutex lock;
    std::unordered_map<uint32_t, CQuoteSheetWnd*> sheets;
    uint32_t nextId = 1;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

uint32_t QuoteSheetRegistry::Add(CQuoteSheetWnd& sheet) {
    Registry& registry = TheRegistry();
    std::unique_lock guard(registry.lock);
    uint32_t id = registry.nextId++;
    // When the counter wraps round, 0 is passed over, so no sheet has the id 0.
    if (id == 0) id = registry.nextId++;
    registry.sheets[id] = &sheet;
    return id;
}

void QuoteSheetRegistry::Remove(uint32_t id) {
    Registry& registry = TheRegistry();
    std::unique_lock guard(registry.lock);
    registry.sheets.erase(id);
}

QuoteSheetRegistry::Lookup::Lookup(uint32_t id) : m_guard(TheRegistry().lock) {
    const auto& sheets = TheRegistry().sheets;
    const auto it = sheets.find(id);
    if (it != sheets.end()) m_sheet = it->second;
}
