#pragma once

#include <cstdint>
#include <shared_mutex>

class CQuoteSheetWnd;

// The quote sheets that quote callbacks may reach. A callback carries a
// sheet's id as its user value, never its address: the feed thread looks
// the sheet up and keeps it registered while it works on it, so a sheet
// being deleted waits for a callback in progress and is then found no more.
class QuoteSheetRegistry {
public:
    // A new id (never 0) for the sheet.
    static uint32_t Add(CQuoteSheetWnd& sheet);
    // Waits until no callback works on the sheet; afterwards none finds it.
    static void Remove(uint32_t id);

    // The sheet of an id, kept registered while the lookup lives; null when
    // there is none. Never held while waiting for Remove on the same thread.
    class Lookup {
    public:
        explicit Lookup(uint32_t id);
        CQuoteSheetWnd* Get() const { return m_sheet; }

    private:
        std::shared_lock<std::shared_mutex> m_guard;
        CQuoteSheetWnd* m_sheet = nullptr;
    };
};
