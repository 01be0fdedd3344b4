/*
 * Keeps the fields of a source and its links to other sources. Each field is held under one index
 * both as a series in m_fields and as a script object in m_fieldObjects. Bar placement, resets and
 * recalculation run down the dependents, while GetPriceSource climbs the input sources. The
 * virtual notices and queries defined here answer for a source without a series of its own.
 */
#include "plotmere/studies/sources/script_source.h"

#include <algorithm>

namespace {

// Spare slots each field grows by, so a new bar rarely reallocates.
constexpr int32_t kFieldGrowth = 64;

}  // namespace

CScriptSource::~CScriptSource() {
    // The face goes first, while the fields and links are still whole.
    m_face.reset();
    if (m_inputSource) std::erase(m_inputSource->m_dependents, this);
    for (CScriptSource* dependent : m_dependents) {
        // A null input source alone could also mean one never linked, so m_lostInput tells the two
        // apart.
        dependent->m_inputSource = nullptr;
        dependent->m_lostInput = true;
    }
}

const CSeries* CScriptSource::FindField(std::string_view name) const {
    return m_fields.GetAt(m_fields.Find(name));
}

const CSeries* CScriptSource::GetDefaultField() const {
    const CSeries* field = FindSeriesByFlags(kDefaultField);
    return field ? field : m_fields.GetAt(0);
}

const CSeries* CScriptSource::GetSeriesAt(int32_t index) const {
    return m_fields.GetAt(index);
}

const CSeries* CScriptSource::FindSeriesByFlags(int32_t mask) const {
    for (int32_t i = 0; i < m_fields.GetSize(); ++i) {
        const CSeries* field = m_fields.GetAt(i);
        if (field->GetFlags() & mask) return field;
    }
    return nullptr;
}

// The source must have at least one field, as the default is dereferenced. Asked for "High", a
// source with only an "RSI" field gives the RSI.
const CSeriesView& CScriptSource::FieldOrDefault(std::string_view name) const {
    const CSeries* field = FindField(name);
    return field ? *field : *GetDefaultField();
}

CScriptField* CScriptSource::GetScriptField(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(m_fieldObjects.size())) return nullptr;
    return m_fieldObjects[static_cast<size_t>(index)].get();
}

CScriptField* CScriptSource::FindScriptField(std::string_view name) const {
    return GetScriptField(m_fields.Find(name));
}

CScriptField* CScriptSource::GetDefaultScriptField() const {
    for (const auto& field : m_fieldObjects) {
        if (field->GetSeries()->GetFlags() & kDefaultField) return field.get();
    }
    return GetScriptField(0);
}

// A null or already linked source changes nothing, not even its bar.
void CScriptSource::AddDependent(CScriptSource* source) {
    if (!source ||
        std::find(m_dependents.begin(), m_dependents.end(), source) != m_dependents.end())
        return;
    m_dependents.push_back(source);
    source->m_inputSource = this;
    // A source a script makes in the middle of a run is read at once.
    source->PlaceOnBar(m_currentBar);
}

const CScriptPriceSource* CScriptSource::GetPriceSource() const {
    return m_inputSource ? m_inputSource->GetPriceSource() : nullptr;
}

void CScriptSource::SetCurrentBar(int32_t) {}

void CScriptSource::PlaceOnBar(int32_t bar) {
    m_currentBar = bar;
    for (CScriptSource* dependent : m_dependents) dependent->PlaceOnBar(bar);
}

int32_t CScriptSource::OnSeriesLoaded(int32_t) {
    return 0;
}

int32_t CScriptSource::OnSeriesUpdated(int32_t) {
    return 0;
}

int32_t CScriptSource::OnSeriesReloaded(int32_t) {
    return 0;
}

bool CScriptSource::IsStillLoading() const {
    return false;
}

int32_t CScriptSource::GetSubscriptionId() const {
    return -1;
}

bool CScriptSource::Matches(std::string_view, int32_t) const {
    return false;
}

// The start bar and the counts are cleared together, so no old value is left in front of the bars
// computed next. Dependents follow because their values came from these fields.
void CScriptSource::ResetCalculation() {
    m_lastComputedBar = 0;
    m_fields.SetCountAll(0);
    for (CScriptSource* dependent : m_dependents) dependent->ResetCalculation();
}

int32_t CScriptSource::AddField(std::string name, int32_t flags) {
    return WrapField(m_fields.Add(std::move(name), flags));
}

int32_t CScriptSource::AddComputedField(std::string name, int32_t flags, const CSeriesView* view) {
    return WrapField(m_fields.AddLinked(std::move(name), flags, view));
}

// Each added series must pass through here at once, or the indices of m_fields and m_fieldObjects
// drift apart. A field added in mid-run takes the current bar straight away.
int32_t CScriptSource::WrapField(int32_t index) {
    auto field = std::make_unique<CScriptField>(m_fields.GetAt(index), -1, this);
    field->FollowBar(m_currentBar);
    m_fieldObjects.push_back(std::move(field));
    return index;
}

void CScriptSource::ReserveFields(int32_t size, int32_t first) {
    m_fields.ReserveAll(std::max(size, 0), kFieldGrowth, true, first);
}

// Dependents run in the order they were added.
void CScriptSource::RecalculateDependents() {
    for (CScriptSource* dependent : m_dependents) dependent->Recalculate();
}
