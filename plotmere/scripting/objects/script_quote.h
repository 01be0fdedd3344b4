#pragma once

#include <cstdint>

#include "enable/automation/dispatch.h"
#include "plotmere/feed/quote.h"

// A live quote of the data feed as scripts see it (interface IScriptQuote,
// coclass ScriptQuote): GetValue(Field) reads one quote field by its QFIELD_
// number. The script context keeps these in its quote list and releases them
// with it; a script still holding one afterwards reads INVALID. Every call
// belongs to the interface thread; the feed writes the quote on its own
// thread, so each read takes the quote's lock.
class CScriptQuote final : public enable::Dispatch {
public:
    static const enable::ClassInfo& AutomationClass();

    // No quote yet, owning whatever handle it is given: a new object of the
    // class.
    CScriptQuote() : CScriptQuote(0, true) {}
    // Over a quote handle of the feed (0 none). An owned handle is released
    // by Release or, at the latest, with the object; a borrowed one (a quote
    // sheet row's own quote) never.
    CScriptQuote(std::uint32_t handle, bool owned);

    // The field's value; INVALID without a handle, for a quote that isn't
    // complete and for a field the feed has no value for.
    double GetValue(std::int32_t field) const;
    // Lets the handle go (released when owned); later reads give INVALID.
    void Release();
    // True while a handle's quote has not arrived completely.
    bool IsStillLoading() const;

    std::uint32_t GetHandle() const { return m_handle; }
    bool OwnsHandle() const { return m_owned; }

private:
    ~CScriptQuote() override;

    std::uint32_t m_handle;
    bool m_owned;
    feed::Quote m_quote;  // the handle, when owned
};
