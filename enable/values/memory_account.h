#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace enable {

// The bytes of strings and arrays one script holds, against its bound. Storage made while a run
// of the script executes on a thread (see ChargeScope) is charged to the script's account and
// credited back when freed, on whatever thread, even after the script is gone.
class MemoryAccount {
public:
    explicit MemoryAccount(std::size_t limit) : m_limit(limit) {}

    void SetLimit(std::size_t limit) { m_limit.store(limit, std::memory_order_relaxed); }
    std::size_t Limit() const { return m_limit.load(std::memory_order_relaxed); }
    std::size_t Used() const { return m_used.load(std::memory_order_relaxed); }

    // Where the running script counts down to its next budget check: a charge past the bound
    // sets it to 1, so the script learns of it at its next statement. Null: nobody is told.
    void SetAlarm(std::uint64_t* countdown) { m_alarm = countdown; }
    // Whether the bound was passed since the last call, which clears it.
    bool TakeExceeded() {
        return m_exceeded.load(std::memory_order_relaxed) &&
               m_exceeded.exchange(false, std::memory_order_relaxed);
    }

    // Takes bytes unless that passes the bound (false, nothing taken): for storage that can be
    // refused before it is made.
    bool Reserve(std::size_t bytes);
    // Takes bytes come what may: for storage already made. Past the bound the alarm goes off.
    void Charge(std::size_t bytes);
    void Credit(std::size_t bytes) { m_used.fetch_sub(bytes, std::memory_order_relaxed); }

private:
    std::atomic<std::size_t> m_limit;
    std::atomic<std::size_t> m_used{0};
    std::atomic<bool> m_exceeded{false};
    std::uint64_t* m_alarm = nullptr;
};

// Charges the storage of script values made on this thread to an account while it lives; scopes
// nest (the innermost counts) and an empty one charges nothing. The account's holder must outlive
// the scope (a run's scope costs no count of the account's references).
class ChargeScope {
public:
    explicit ChargeScope(const std::shared_ptr<MemoryAccount>& account);
    ~ChargeScope();
    ChargeScope(const ChargeScope&) = delete;
    ChargeScope& operator=(const ChargeScope&) = delete;

private:
    const std::shared_ptr<MemoryAccount>* m_outer;
};

// The bytes one piece of storage holds against the account that was charged when it was made
// (none outside a ChargeScope); given back when it dies. Moves carry the charge along.
class MemoryCharge {
public:
    MemoryCharge() = default;
    ~MemoryCharge() { Resize(0); }
    MemoryCharge(MemoryCharge&& other) noexcept;
    MemoryCharge& operator=(MemoryCharge&& other) noexcept;
    MemoryCharge(const MemoryCharge&) = delete;
    MemoryCharge& operator=(const MemoryCharge&) = delete;

    // A charge of bytes taken from the current account come what may.
    static MemoryCharge Take(std::size_t bytes);
    // Changes the charge to bytes (binding it to the current account if it has none); false,
    // changing nothing, when growing would pass the account's bound.
    bool TryResize(std::size_t bytes);

private:
    void Resize(std::size_t bytes);

    std::shared_ptr<MemoryAccount> m_account;
    std::size_t m_bytes = 0;
};

}  // namespace enable
