#include "plotmere/scripting/objects/script_quote.h"

#include "enable/automation/class_builder.h"
#include "plotmere/core/series/no_value.h"
#include "zeb/zeb.h"

const enable::ClassInfo& CScriptQuote::AutomationClass() {
    static const enable::ClassInfo info =
        enable::ClassBuilder<CScriptQuote>("ScriptQuote", "IScriptQuote")
            .Method<&CScriptQuote::GetValue>("GetValue", {"Field"}, "GetValue(QFIELD_LAST)")
            .Build();
    return info;
}

CScriptQuote::CScriptQuote(std::uint32_t handle, bool owned)
    : Dispatch(AutomationClass()), m_handle(handle), m_owned(owned) {}

CScriptQuote::~CScriptQuote() {
    Release();
}

double CScriptQuote::GetValue(std::int32_t field) const {
    if (!m_handle) return kNoValue;
    double value = kNoValue;
    ZEBQLock(m_handle);
    const bool read = ZEBQGetFieldDouble(m_handle, field, &value) != 0;
    ZEBQUnlock(m_handle);
    return read ? value : kNoValue;
}

void CScriptQuote::Release() {
    if (m_handle && m_owned) ZEBQRelease(m_handle);
    m_handle = 0;
}

bool CScriptQuote::IsStillLoading() const {
    return m_handle && !ZEBQIsComplete(m_handle);
}
