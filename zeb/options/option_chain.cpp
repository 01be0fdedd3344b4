/*
 * Looks up calls and puts by index with a bounds check, and frees each entry together with the
 * texts it owns.
 */
#include "zeb/options/option_chain.h"

#include <utility>

namespace zeb {

CZebOptionChain::CZebOptionChain(std::string symbol) : CZebClientOwner(std::move(symbol)) {}

// Both texts must come from new[] or be null, and go before the struct that holds their pointers.
void CZebOptionChain::FreeOption::operator()(OPTION_DATA* option) const {
    delete[] option->symbol;
    delete[] option->description;
    delete option;
}

OPTION_DATA* CZebOptionChain::EntryAt(const std::vector<Option>& entries, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return nullptr;
    return entries[static_cast<std::size_t>(index)].get();
}

OPTION_DATA* CZebOptionChain::Call(std::int32_t index) const {
    return EntryAt(m_calls, index);
}

OPTION_DATA* CZebOptionChain::Put(std::int32_t index) const {
    return EntryAt(m_puts, index);
}

}  // namespace zeb
