/*
 * Changes the current settings only as far as the loader callback agrees, and keeps a one-step
 * history of shown symbols for falling back.
 */
#include "plotmere/shell/panel/symbol_flow.h"

#include <utility>

bool CSymbolFlow::LoadKind(int32_t kind) const {
    return m_loader(kind, m_current.interval, m_current.allSessions);
}

CSymbolFlow::KindChange CSymbolFlow::SelectKind(int32_t kind) {
    if (kind == m_kind) return KindChange::kSame;
    if (!LoadKind(kind)) return KindChange::kRefused;
    m_kind = kind;
    return KindChange::kChanged;
}

bool CSymbolFlow::ChangeInterval(int32_t interval) {
    return ChangeLoaded(&CurrentSymbol::interval, interval);
}

bool CSymbolFlow::ChangeAllSessions(int32_t allSessions) {
    return ChangeLoaded(&CurrentSymbol::allSessions, allSessions);
}

// The new value is stored before loading because LoadKind reads the interval and flag from
// m_current; a refusal restores the old one. Outside the built-in kinds the value changes without
// any load.
bool CSymbolFlow::ChangeLoaded(int32_t CurrentSymbol::*setting, int32_t value) {
    if (value == m_current.*setting) return true;
    const int32_t old = std::exchange(m_current.*setting, value);
    if (IsBuiltInKind() && !LoadKind(m_kind)) {
        m_current.*setting = old;
        return false;
    }
    return true;
}

bool CSymbolFlow::MarkShown() {
    if (m_current.symbol.empty()) return false;
    // With A shown and B current, B becomes shown and A previous; marking B again leaves A in
    // place.
    if (m_current.symbol != m_shownSymbol)
        m_previousSymbol = std::exchange(m_shownSymbol, m_current.symbol);
    return true;
}

bool CSymbolFlow::ForgetUnknown(const std::string& symbol) {
    // Two unknown symbols in a row: the first was never shown either.
    if (m_previousSymbol == symbol) m_previousSymbol.clear();
    if (symbol != m_current.symbol || m_previousSymbol.empty()) return false;
    m_current.symbol = m_previousSymbol;
    return true;
}
