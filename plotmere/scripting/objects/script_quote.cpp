/*
 * Reads a feed quote through its handle. m_handle is what reads use, owned or borrowed; m_quote
 * holds it only when owned, so resetting m_quote leaves a borrowed handle alone.
 */
#include "plotmere/scripting/objects/script_quote.h"

#include "enable/automation/class_builder.h"
#include "plotmere/core/series/no_value.h"

const enable::ClassInfo& CScriptQuote::AutomationClass() {
    static const enable::ClassInfo info =
        enable::ClassBuilder<CScriptQuote>("ScriptQuote", "IScriptQuote")
            .Method<&CScriptQuote::GetValue>("GetValue", {"Field"}, "GetValue(QFIELD_LAST)")
            .Build();
    return info;
}

CScriptQuote::CScriptQuote(std::uint32_t handle, bool owned)
    : Dispatch(AutomationClass()), m_handle(handle), m_owned(owned), m_quote(owned ? handle : 0) {}

CScriptQuote::~CScriptQuote() {
    Release();
}

double CScriptQuote::GetValue(std::int32_t field) const {
    if (!m_handle) return kNoValue;
    double value = kNoValue;
    // Held until the function returns, so the feed can't change the quote during the read.
    const feed::QuoteLock lock(m_handle);
    const bool read = feed::QuoteFields(m_handle).Read(field, value);
    return read ? value : kNoValue;
}

void CScriptQuote::Release() {
    m_quote.Reset();
    // Cleared for borrowed handles too, which makes later reads stop at their first test.
    m_handle = 0;
}

bool CScriptQuote::IsStillLoading() const {
    return m_handle && !feed::QuoteFields(m_handle).IsComplete();
}
