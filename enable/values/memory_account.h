#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace enable {

// The bytes of strings and arrays one script holds, against its bound. Storage made while a run
// of the script executes on a thread (see ChargeScope) is charged to the script's account and
// credited back when freed, on whatever thread, even after the script is gone. The account also
// takes the work of the running script's statements on their data (ChargeWork) to its statement
// budget.
class MemoryAccount {
public:
    explicit MemoryAccount(std::size_t limit) : m_limit(limit) {}

    void SetLimit(std::size_t limit) { m_limit.store(limit, std::memory_order_relaxed); }
    std::size_t Limit() const { return m_limit.load(std::memory_order_relaxed); }
    std::size_t Used() const { return m_used.load(std::memory_order_relaxed); }

    // Where the running script counts down to its next budget check, and the statements of its
    // budget left after that check: a charge past the bound sets the countdown to 1, so the
    // script learns of it at its next statement; so does work past the countdown, which that
    // check then takes (TakeWorkOwed). Null: nobody is told, and work is charged nowhere.
    void SetAlarm(std::uint64_t* countdown, const std::uint64_t* rest) {
        m_alarm = countdown;
        m_rest = rest;
    }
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

    // Spends statements of the running script's budget on work: from the countdown while it
    // lasts, the rest owed to the next check. False once the run must end (RunMustEnd). Only the
    // thread running the script calls it.
    bool SpendWork(std::uint64_t statements);
    // The work owed past the countdown since the last call, which clears it.
    std::uint64_t TakeWorkOwed() { return std::exchange(m_owed, 0); }
    // Whether the running script must end at once, its next budget check failing: it passed the
    // memory bound, or work spent the whole budget.
    bool RunMustEnd() const {
        return m_exceeded.load(std::memory_order_relaxed) ||
               (m_owed != 0 && m_rest && m_owed >= *m_rest);
    }

private:
    std::atomic<std::size_t> m_limit;
    std::atomic<std::size_t> m_used{0};
    std::atomic<bool> m_exceeded{false};
    std::uint64_t* m_alarm = nullptr;
    const std::uint64_t* m_rest = nullptr;
    std::uint64_t m_owed = 0;
};

// Charges the storage of script values made on this thread, and the work ChargeWork is told of,
// to an account while it lives; scopes nest (the innermost counts) and an empty one charges
// nothing. The account's holder must outlive the scope (a run's scope costs no count of the
// account's references).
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

// What a statement's work on its data costs: one statement of the budget for so many bytes made,
// copied, filled or read. Work that grows with the data (an array's elements, a text's
// characters) would otherwise count as one statement however long it takes: a loop of ReDims of
// the largest array ran for minutes where the budget's light statements take under a second. At
// this rate a loop of the heaviest statements ends within a few times the light statements'
// time, while as many arrays as the default memory bound holds, made once, take two thirds of the
// default budget.
inline constexpr std::size_t kWorkBytesPerStatement = 8;

// Charges work on bytes of data to the statement budget of the run executing on this thread (see
// ChargeScope): an array's elements count their storage, sizeof(Variant) each; a text its
// characters. Work on a few bytes costs nothing beyond its statement. False once the run must end
// (its budget spent, or its memory bound passed): work that could go on long within one statement
// stops then, and its statement ends with the error the budget check gives. Nothing is charged
// outside a run.
bool ChargeWork(std::size_t bytes);

}  // namespace enable
