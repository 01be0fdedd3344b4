/*
 * Keeps a series' title and quote handle under one small lock and passes its events to the client.
 * Release sets its flag under that lock, so a quote handle arriving later is turned away and one
 * already stored is handed out.
 */
#include "zeb/bars/bar_series.h"

#include <utility>

namespace zeb {

// Members initialise in declaration order: m_expression copies symbol before m_title moves from
// it.
CZebBarSeries::CZebBarSeries(std::string symbol, int interval, SessionWindow session,
                             std::int32_t barCount, ZEBDataCallback callback, std::uint32_t user)
    : m_expression(symbol),
      m_calendar{interval, session},
      m_barCount(barCount),
      m_callback(callback),
      m_user(user),
      m_title(std::move(symbol)) {}

std::string CZebBarSeries::Title() const {
    std::lock_guard lock(m_fieldsMutex);
    return m_title;
}

bool CZebBarSeries::TakeName(const std::string& name) {
    std::lock_guard lock(m_fieldsMutex);
    if (name.empty()) return false;
    // The first name counts as a change even when it equals the expression.
    const bool changed = !m_named || name != m_title;
    m_named = true;
    m_title = name;
    return changed;
}

bool CZebBarSeries::Named() const {
    std::lock_guard lock(m_fieldsMutex);
    return m_named;
}

void CZebBarSeries::Notify(std::int32_t reason) const {
    if (!Released() && m_callback != nullptr) m_callback(m_id, reason, m_user);
}

bool CZebBarSeries::SetQuoteHandle(std::shared_ptr<CZebClientHandle> handle) {
    std::lock_guard lock(m_fieldsMutex);
    if (Released()) return false;
    m_quoteHandle = std::move(handle);
    return true;
}

std::shared_ptr<CZebClientHandle> CZebBarSeries::Release() {
    std::lock_guard lock(m_fieldsMutex);
    m_released.store(true);
    return std::move(m_quoteHandle);
}

}  // namespace zeb
