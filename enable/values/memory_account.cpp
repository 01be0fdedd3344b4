/*
 * Counts the bytes and the work of running scripts against their bounds. A scope names the
 * thread's current account, charges made meanwhile bind to it, and each charge credits its bytes
 * to that same account later.
 */
#include "enable/values/memory_account.h"

#include <utility>

namespace enable {

namespace {

// Points at the scope holder's own shared_ptr, not at a copy, so that pointer must outlive the
// scope.
thread_local const std::shared_ptr<MemoryAccount>* t_current = nullptr;

}  // namespace

bool MemoryAccount::Reserve(std::size_t bytes) {
    std::size_t used = m_used.load(std::memory_order_relaxed);
    do {
        // Subtracting from the limit avoids a sum that could overflow. When the exchange fails, it
        // reloads used and the test runs again.
        if (bytes > Limit() || used > Limit() - bytes) return false;
    } while (!m_used.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
    return true;
}

void MemoryAccount::Charge(std::size_t bytes) {
    const std::size_t used = m_used.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    if (used > Limit()) {
        m_exceeded.store(true, std::memory_order_relaxed);
        if (m_alarm) *m_alarm = 1;
    }
}

bool MemoryAccount::SpendWork(std::uint64_t statements) {
    if (!m_alarm) return true;
    std::uint64_t& countdown = *m_alarm;
    if (statements < countdown) {
        countdown -= statements;
        return true;
    }
    // The countdown stops at 1, so the next statement's check takes what is owed.
    m_owed += statements - (countdown - 1);
    countdown = 1;
    return !RunMustEnd();
}

bool ChargeWork(std::size_t bytes) {
    const std::size_t statements = bytes / kWorkBytesPerStatement;
    if (statements == 0 || !t_current || !*t_current) return true;
    return (*t_current)->SpendWork(statements);
}

ChargeScope::ChargeScope(const std::shared_ptr<MemoryAccount>& account) : m_outer(t_current) {
    t_current = &account;
}

ChargeScope::~ChargeScope() {
    t_current = m_outer;
}

MemoryCharge::MemoryCharge(MemoryCharge&& other) noexcept
    : m_account(std::move(other.m_account)), m_bytes(std::exchange(other.m_bytes, 0)) {}

MemoryCharge& MemoryCharge::operator=(MemoryCharge&& other) noexcept {
    if (this != &other) {
        // Credits the bytes held so far to the old account before it is replaced.
        Resize(0);
        m_account = std::move(other.m_account);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

MemoryCharge MemoryCharge::Take(std::size_t bytes) {
    MemoryCharge charge;
    if (t_current && *t_current && bytes != 0) {
        charge.m_account = *t_current;
        charge.m_account->Charge(bytes);
        charge.m_bytes = bytes;
    }
    return charge;
}

bool MemoryCharge::TryResize(std::size_t bytes) {
    if (!m_account && t_current) m_account = *t_current;
    if (!m_account) return true;
    if (bytes > m_bytes && !m_account->Reserve(bytes - m_bytes)) return false;
    // Growth was already reserved above, so Resize only records it; shrinking is credited there.
    Resize(bytes);
    return true;
}

void MemoryCharge::Resize(std::size_t bytes) {
    if (!m_account) return;
    if (bytes < m_bytes) m_account->Credit(m_bytes - bytes);
    m_bytes = bytes;
}

}  // namespace enable
