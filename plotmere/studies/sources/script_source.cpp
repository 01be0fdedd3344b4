#include "plotmere/studies/sources/script_source.h"

#include <algorithm>

namespace {

// Spare slots each field grows by, so a new bar rarely reallocates.
constexpr int32_t kFieldGrowth = 64;

}  // namespace

CScriptSource::~CScriptSource() = default;

const CSeries* CScriptSource::FindField(std::string_view name) const {
    return m_fields.GetAt(m_fields.Find(name));
}

const CSeries* CScriptSource::GetDefaultField() const {
    for (int32_t i = 0; i < m_fields.GetSize(); ++i) {
        const CSeries* field = m_fields.GetAt(i);
        if (field->GetFlags() & kDefaultField) return field;
    }
    return m_fields.GetAt(0);
}

const CSeries* CScriptSource::GetSeriesAt(int32_t index) const {
    return m_fields.GetAt(index);
}

void CScriptSource::AddDependent(CScriptSource* source) {
    if (!source ||
        std::find(m_dependents.begin(), m_dependents.end(), source) != m_dependents.end())
        return;
    m_dependents.push_back(source);
}

int32_t CScriptSource::OnSeriesLoaded(int32_t) {
    return 0;
}

int32_t CScriptSource::OnSeriesUpdated(int32_t) {
    return 0;
}

void CScriptSource::ResetCalculation() {
    m_lastComputedBar = 0;
    m_fields.SetCountAll(0);
    for (CScriptSource* dependent : m_dependents) dependent->ResetCalculation();
}

int32_t CScriptSource::AddField(std::string name, int32_t flags) {
    return m_fields.Add(std::move(name), flags);
}

int32_t CScriptSource::AddComputedField(std::string name, int32_t flags, const CSeriesView* view) {
    return m_fields.AddLinked(std::move(name), flags, view);
}

void CScriptSource::ReserveFields(int32_t size, int32_t first) {
    m_fields.ReserveAll(std::max(size, 0), kFieldGrowth, true, first);
}

void CScriptSource::RecalculateDependents() {
    for (CScriptSource* dependent : m_dependents) dependent->Recalculate();
}
